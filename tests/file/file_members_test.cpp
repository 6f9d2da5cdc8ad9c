// The File Xtra's members as a host script calls them: arguments read through
// the host encoding, results made as host values, failures in the result.
#include "file_fixture.h"

using namespace testhost;
using namespace file_xtra_test;
using namespace xtra_test;

namespace {

// Calls the File object's members by name, as a script would, and checks both the returned host
// value and the files on disk. Most tests prepare files through the fixture, make a call with
// UTF-8 paths, then read the files back without going through the object. An answer carries a
// status for the call itself and a value for the outcome, so an operation that fails on disk still
// has status 0 and reports the failure in its value. Tables of cases share one folder or file, so
// their rows can build on earlier ones.
class FileMembers : public FileXtraTest {};

TEST_F(FileMembers, FileAndFolderOperationsReportTheirOutcome) {
  WriteBytes(L"a.txt", "alpha");
  CreateDirectoryW(WidePath(L"full").c_str(), nullptr);
  WriteBytes(L"full\\inner.txt", "x");
  // The rows run in order on one folder: new is made and then deleted, and a.txt becomes c.txt
  // before that is deleted. Rename reports 0 for success and -1 for failure, while the other
  // members here use 1 and 0. FileExist also accepts a folder, and FolderExist accepts a wildcard.
  struct Case {
    const char* member;
    std::string a, b;
    MoaLong expected;
  } cases[] = {
      {"FileExist", Path("a.txt"), "", 1},
      {"FileExist", Path("full"), "", 1},
      {"FileExist", Path("missing"), "", 0},
      {"FolderExist", Path("full"), "", 1},
      {"FolderExist", Path("a.txt"), "", 0},
      {"FolderExist", Path("fu*"), "", 1},
      {"FolderExist", Path("missing"), "", 0},
      {"FileDelete", Path("full"), "", 0},
      {"FolderDelete", Path("full"), "", 0},
      {"FolderMake", Path("no\\such\\parent"), "", 0},
      {"FolderMake", Path("new"), "", 1},
      {"FolderDelete", Path("new"), "", 1},
      {"FileCopy", Path("missing"), Path("b.txt"), 0},
      {"Rename", Path("missing"), Path("c.txt"), -1},
      {"Rename", Path("a.txt"), Path("c.txt"), 0},
      {"FileDelete", Path("c.txt"), "", 1},
  };
  for (const Case& c : cases) {
    // An empty b stands for a member that takes one argument, so it is left out of the call.
    Answer answer = c.b.empty() ? file->Call(c.member, {c.a}) : file->Call(c.member, {c.a, c.b});
    EXPECT_EQ(answer.status, 0) << c.member;
    EXPECT_EQ(answer.value.Type(), kInteger) << c.member;
    EXPECT_EQ(answer.value.Int(), c.expected) << c.member << "(" << c.a << ")";
  }
  // The refused FileDelete and FolderDelete on the folder must have left its content alone.
  EXPECT_TRUE(Exists(L"full\\inner.txt"));
  EXPECT_FALSE(Exists(L"new"));
}

TEST_F(FileMembers, FileCopyReplacesTheTargetAndIgnoresExtraArguments) {
  WriteBytes(L"src.txt", "new content");
  WriteBytes(L"dst.txt", "old");
  Answer answer = file->Call("FileCopy", {Path("src.txt"), Path("dst.txt"), Path("third")});
  // Only a nonzero answer is required here, not exactly 1.
  EXPECT_NE(answer.value.Int(), 0);
  EXPECT_EQ(ReadBytes(L"dst.txt"), "new content");
  EXPECT_FALSE(Exists(L"third"));
}

TEST_F(FileMembers, MissingOrNonStringArgumentsAreEmptyTexts) {
  for (bool integerArgument : {false, true}) {
    SCOPED_TRACE(integerArgument);
    // Calls the member with no argument or with the integer 7. Both must give the same answers as
    // an empty text, including the empty list and the four empty parts.
    auto call = [&](const char* member) {
      return integerArgument ? file->Call(member, {7}) : file->Call(member);
    };
    EXPECT_EQ(call("FileExist").value.Int(), 0);
    EXPECT_EQ(call("FolderMake").value.Int(), 0);
    EXPECT_EQ(call("Rename").value.Int(), -1);
    EXPECT_EQ(call("ReadFileCText").value.Format(), "\"\"");
    EXPECT_EQ(call("FileFind").value.Format(), "[]");
    EXPECT_EQ(call("_splitpath").value.Format(),
              "[#drive: \"\", #dir: \"\", #fname: \"\", #ext: \"\"]");
    EXPECT_EQ(call("FileWriteCText").value.Int(), 0);
  }
}

TEST_F(FileMembers, TextFilesAreWrittenWithTheirLineEnds) {
  // The C text member writes single bytes and turns a line feed into CR LF. The W member writes
  // the bytes FF FE, then two bytes per unit, low byte first, so AB takes 6 bytes. Literals
  // holding zero bytes need an explicit length. The empty text follows a row that wrote something
  // to the same file, so it also shows that the file is emptied.
  struct Case {
    const char* member;
    std::string text;   // UTF-8, as the host hands it
    std::string bytes;  // on disk
  } cases[] = {
      {"FileWriteCText", "a\nb", "a\r\nb"},
      {"FileWriteCText", "", ""},
      {"FileWriteCText", "caf\xC3\xA9", "caf\xE9"},  // code page 1252
      {"FileWriteWText", "AB", std::string("\xFF\xFE" "A\0B\0", 6)},
      {"FileWriteWText", "\xC3\xA9\n", std::string("\xFF\xFE\xE9\0\r\0\n\0", 8)},
  };
  for (const Case& c : cases) {
    Answer answer = file->Call(c.member, {Path("out.txt"), c.text});
    EXPECT_EQ(answer.value.Int(), 1) << c.member;
    EXPECT_EQ(ReadBytes(L"out.txt"), c.bytes) << c.member << " " << c.text;
  }
  // Without data the file stays as it was.
  WriteBytes(L"out.txt", "something");
  // A missing data argument differs from an empty one: it answers 0 and does not truncate the
  // file.
  EXPECT_EQ(file->Call("FileWriteCText", {Path("out.txt")}).value.Int(), 0);
  EXPECT_EQ(ReadBytes(L"out.txt"), "something");
  // Into a folder that does not exist nothing is made.
  EXPECT_EQ(file->Call("FileWriteCText", {Path("none\\out.txt"), "x"}).value.Int(), 0);
  EXPECT_FALSE(Exists(L"none"));
}

TEST_F(FileMembers, TextFilesAreReadBackInTheHostEncoding) {
  // CR LF comes back as a line feed, and a zero unit ends the text. Byte 1A ends a C text, but in
  // a wide text the unit 011A merely contains that byte and is kept. The leading FF FE is optional
  // and not part of the result. The literal before cd is split because c and d would otherwise
  // extend the hex escape.
  struct Case {
    const char* member;
    std::string bytes;
    std::string text;  // UTF-8
  } cases[] = {
      {"ReadFileCText", "one\r\ntwo\r\n", "one\ntwo\n"},
      {"ReadFileCText", "caf\xE9", "caf\xC3\xA9"},
      {"ReadFileCText", std::string("ab\0cd", 5), "ab"},
      {"ReadFileCText", "ab\x1A" "cd", "ab"},
      {"ReadFileCText", "", ""},
      {"ReadFileWText", std::string("A\0B\0", 4), "AB"},
      {"ReadFileWText", "\xFF\xFE" "A", "A"},  // odd length: last unit 0041
      {"ReadFileWText", std::string("A\0\0\0B\0", 6), "A"},
      {"ReadFileWText", std::string("A\0\x1A\x01", 4), "A\xC4\x9A"},  // U+011A
  };
  for (const Case& c : cases) {
    WriteBytes(L"in.txt", c.bytes);
    Answer answer = file->Call(c.member, {Path("in.txt")});
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.value.Str(), c.text) << c.member;
  }
  // A missing file gives the same empty text as an empty file.
  EXPECT_EQ(file->Call("ReadFileCText", {Path("missing.txt")}).value.Format(), "\"\"");
}

TEST_F(FileMembers, WideTextRoundTripsThroughAFile) {
  std::string text = "line one\nzweite Zeile \xC3\xA4\n\xE4\xB8\xAD\xE6\x96\x87";
  // The line feeds become CR LF on disk and must be turned back on reading; the text also holds
  // characters outside code page 1252.
  EXPECT_EQ(file->Call("FileWriteWText", {Path("round.txt"), text}).value.Int(), 1);
  EXPECT_EQ(file->Call("ReadFileWText", {Path("round.txt")}).value.Str(), text);
}

TEST_F(FileMembers, HostEncodingAppliesToArgumentsAndResults) {
  ASSERT_EQ(file->Set("DirectorCode", "CP936"), 0);
  // "ni" (U+4F60) in code page 936, as a file name and as wide content.
  const std::string ni = "\xC4\xE3";
  std::string folder = Path();  // ASCII, the same bytes in both encodings
  // The two bytes C4 E3 are decoded once for the file name and once for the content, so the file
  // holds FF FE and then 60 4F.
  EXPECT_EQ(file->Call("FileWriteWText", {folder + ni + ".txt", ni}).value.Int(), 1);
  EXPECT_EQ(ReadBytes(L"\u4F60.txt"), std::string("\xFF\xFE\x60\x4F", 4));
  EXPECT_EQ(file->Call("FileFind", {folder + "*.txt"}).value.Strings(),
            std::vector<std::string>{folder + ni + ".txt"});
  EXPECT_EQ(file->Call("ReadFileWText", {folder + ni + ".txt"}).value.Str(), ni);
}

TEST_F(FileMembers, SearchesListFilesAndFoldersWithThePatternsPrefix) {
  WriteBytes(L"a.txt", "");
  WriteBytes(L"b.txt", "");
  WriteBytes(L"c.dat", "");
  WriteBytes(L"hidden.txt", "");
  SetFileAttributesW(WidePath(L"hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
  CreateDirectoryW(WidePath(L"sub").c_str(), nullptr);
  CreateDirectoryW(WidePath(L"sub.txt").c_str(), nullptr);

  // Hidden files are listed, but the folder sub.txt is not, although its name matches.
  EXPECT_EQ(Sorted(file->Call("FileFind", {Path("*.txt")}).value.Strings()),
            (std::vector<std::string>{Path("a.txt"), Path("b.txt"), Path("hidden.txt")}));
  // Folders come back with a closing backslash and without the . and .. entries. The dot sorts
  // before the backslash, so sub.txt is first.
  EXPECT_EQ(Sorted(file->Call("FolderFind", {Path("*")}).value.Strings()),
            (std::vector<std::string>{Path("sub.txt\\"), Path("sub\\")}));
  EXPECT_EQ(file->Call("FolderFind", {Path("sub")}).value.Strings(),
            std::vector<std::string>{Path("sub\\")});
  // A pattern without wildcards that names a folder finds no file.
  EXPECT_EQ(file->Call("FileFind", {Path("sub")}).value.Format(), "[]");
  EXPECT_EQ(file->Call("FileFind", {Path("*.none")}).value.Format(), "[]");

  // Forward slashes stay as the pattern wrote them.
  std::string slashed = Path();
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  EXPECT_EQ(file->Call("FileFind", {slashed + "c.*"}).value.Strings(),
            std::vector<std::string>{slashed + "c.dat"});
}

TEST_F(FileMembers, FolderChangeMovesRelativePaths) {
  WriteBytes(L"here.txt", "");
  // Relative names follow the process's current directory, which is not the test folder until
  // FolderChange succeeds. TearDown puts it back.
  EXPECT_EQ(file->Call("FileExist", {"here.txt"}).value.Int(), 0);
  EXPECT_EQ(file->Call("FolderChange", {Path()}).value.Int(), 1);
  EXPECT_EQ(file->Call("FileExist", {"here.txt"}).value.Int(), 1);
  // The pattern has no folder part, so the result has none either.
  EXPECT_EQ(file->Call("FileFind", {"*.txt"}).value.Strings(),
            std::vector<std::string>{"here.txt"});
  EXPECT_EQ(file->Call("FolderChange", {Path("missing")}).value.Int(), 0);
}

TEST_F(FileMembers, SplitPathGivesFourPartsInOrder) {
  // Only the last dot starts the extension, so name.tar.gz gives name.tar and .gz. The dir part
  // keeps both its backslashes.
  EXPECT_EQ(file->Call("_splitpath", {"C:\\dir\\sub\\name.tar.gz"}).value.Format(),
            "[#drive: \"C:\", #dir: \"\\dir\\sub\\\", #fname: \"name.tar\", #ext: \".gz\"]");
  EXPECT_EQ(file->Call("_splitpath", {"readme"}).value.Format(),
            "[#drive: \"\", #dir: \"\", #fname: \"readme\", #ext: \"\"]");
  // A path too long for the part buffers is not split at all.
  EXPECT_EQ(file->Call("_splitpath", {"C:\\" + std::string(300, 'n') + ".ext"}).value.Format(),
            "[#drive: \"\", #dir: \"\", #fname: \"\", #ext: \"\"]");
}

TEST_F(FileMembers, VolumeIsTheVolumeList) {
  // The arguments are ignored; the property read below must give the same list.
  Answer volumes = file->Call("FindVolume", {"ignored", 5});
  std::vector<std::string> names = volumes.value.Strings();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    // Searching backwards from position 0 can match only there, so this tests that the name starts
    // with the prefix.
    EXPECT_EQ(name.rfind("\\\\?\\Volume{", 0), 0u) << name;
    EXPECT_EQ(name.back(), '\\');
  }
  EXPECT_EQ(file->Get("Volume").value.Strings(), names);
  EXPECT_EQ(file->Set("Volume", "x"), kMoaMmErr_PropertyNotFound);
  // The delegated read has room for two index values.
  EXPECT_EQ(file->Get("Volume", {1, 2}).value.Strings(), names);
  EXPECT_EQ(file->Get("Volume", {1, 2, 3}).status, kMoaMmErr_PropertyNotFound);
  // The delegated write of DirectorCode has room for one.
  EXPECT_EQ(file->Set("DirectorCode", "UTF-8", {1, 2}), kMoaMmErr_PropertyNotFound);
}

TEST_F(FileMembers, VolumePathNamesAnswerForVolumesOnly) {
  std::vector<std::string> names = file->Call("FindVolume").value.Strings();
  ASSERT_FALSE(names.empty());
  // A volume may have no mount path and answer with an empty text, so the test requires only one
  // that has a path.
  bool anyMounted = false;
  for (const std::string& name : names) {
    Answer paths = file->Call("GetVolumePathNamesForVolumeName", {name});
    EXPECT_EQ(paths.status, 0);
    EXPECT_EQ(paths.value.Type(), kString);
    std::string text = paths.value.Str();
    if (!text.empty()) {
      anyMounted = true;
      EXPECT_EQ(text[1], ':') << text;
      EXPECT_EQ(text.find('\0'), std::string::npos);
    }
  }
  EXPECT_TRUE(anyMounted) << "Wine mounts its volumes on drive letters";
  // A drive path is not a volume name and gives an empty text, as does a missing argument.
  EXPECT_EQ(file->Call("GetVolumePathNamesForVolumeName", {"C:\\"}).value.Str(), "");
  EXPECT_EQ(file->Call("GetVolumePathNamesForVolumeName").value.Str(), "");
}

TEST_F(FileMembers, UnknownNamesGiveTheirStatus) {
  EXPECT_EQ(file->Call("FileMove", {"a", "b"}).status, kMoaMmErr_FunctionNotFound);
  // A method's name is not a property, so reading it fails with the property status.
  EXPECT_EQ(file->Get("FileExist").status, kMoaMmErr_PropertyNotFound);
}

}  // namespace
