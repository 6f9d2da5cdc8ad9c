// Texts that cannot be converted whole are never acted on and never handed
// out cut: a name whose conversion stops early would otherwise act on the
// name made of what came before, which can be another existing file.
#include <functional>

#include "file_fixture.h"

using namespace testhost;
using namespace file_xtra_test;
using namespace xtra_test;

namespace {

const char* const kFourEmptyParts = "[#drive: \"\", #dir: \"\", #fname: \"\", #ext: \"\"]";

class TextCut : public FileXtraTest {
 protected:
  std::wstring CurrentFolder() {
    wchar_t here[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, here);
    return here;
  }

  // A volume name that has a mount path, as FindVolume lists it.
  std::string MountedVolume() {
    for (const std::string& name : file->Call("FindVolume").value.Strings())
      if (!file->Call("GetVolumePathNamesForVolumeName", {name}).value.Str().empty()) return name;
    return "";
  }
};

// Bytes that stop the conversion from each host encoding: E9 before "." is
// an invalid UTF-8 sequence; 81 has no character in code page 1252.
struct Encoding {
  const char* name;
  const char* stop;
};
const Encoding kEncodings[] = {{"UTF-8", "\xE9"}, {"CP1252", "\x81"}};

TEST_F(TextCut, ArgumentsThatStopEarlyAreNotActedOn) {
  for (const Encoding& encoding : kEncodings) {
    SCOPED_TRACE(encoding.name);
    ASSERT_EQ(file->Set("DirectorCode", encoding.name), 0);
    WriteBytes(L"ab", "keep");
    WriteBytes(L"src", "source");
    CreateDirectoryW(WidePath(L"fo").c_str(), nullptr);
    WriteBytes(L"fo\\in.txt", "inner");
    CreateDirectoryW(WidePath(L"em").c_str(), nullptr);
    // Each name's conversion stops right after the name of an existing
    // entry (or of "new", which does not exist).
    auto cut = [&](const std::string& name) { return Path(name) + encoding.stop + ".txt"; };
    const std::string data = std::string("new") + encoding.stop;
    std::string volume = MountedVolume();
    ASSERT_FALSE(volume.empty());

    struct Case {
      const char* member;
      std::vector<Arg> args;
      std::string answer;  // host notation
    } cases[] = {
        {"FileExist", {cut("ab")}, "0"},
        {"FolderExist", {cut("fo")}, "0"},
        {"FileFind", {cut("ab")}, "[]"},
        {"FolderFind", {cut("fo")}, "[]"},
        {"FileWriteCText", {cut("ab"), "new"}, "0"},
        {"FileWriteWText", {cut("ab"), "new"}, "0"},
        {"FileWriteCText", {Path("ab"), data}, "0"},
        {"FileWriteWText", {Path("ab"), data}, "0"},
        {"FileWriteCText", {Path("fresh"), data}, "0"},
        {"FileWriteWText", {Path("fresh"), data}, "0"},
        {"ReadFileCText", {cut("ab")}, "\"\""},
        {"ReadFileWText", {cut("ab")}, "\"\""},
        {"FileDelete", {cut("ab")}, "0"},
        {"FolderMake", {cut("new")}, "0"},
        {"FolderDelete", {cut("em")}, "0"},
        {"FolderChange", {cut("fo")}, "0"},
        {"FileCopy", {cut("src"), Path("copy")}, "0"},
        {"FileCopy", {Path("src"), cut("ab")}, "0"},
        {"Rename", {cut("src"), Path("moved")}, "-1"},
        {"Rename", {Path("src"), cut("ab")}, "-1"},
        {"_splitpath", {cut("ab")}, kFourEmptyParts},
        {"GetVolumePathNamesForVolumeName", {volume + encoding.stop}, "\"\""},
    };
    const auto before = Disk();
    const std::wstring here = CurrentFolder();
    for (const Case& c : cases) {
      Answer answer = file->Call(c.member, c.args);
      EXPECT_EQ(answer.status, 0) << c.member;
      EXPECT_EQ(answer.value.Format(), c.answer) << c.member << "(" << c.args[0].s << ")";
      EXPECT_EQ(Disk(), before) << c.member << "(" << c.args[0].s << ") touched the disk";
      EXPECT_EQ(CurrentFolder(), here) << c.member;
    }
  }
}

TEST_F(TextCut, ResultsThatStopEarlyAreNotHandedOut) {
  // "ab" followed by U+4E2D, which code page 1252 has no form for: cut, the
  // name would be that of the file beside it.
  WriteBytes(L"ab", "");
  WriteBytes(L"ab\u4E2D.txt", "");
  CreateDirectoryW(WidePath(L"fo").c_str(), nullptr);
  CreateDirectoryW(WidePath(L"fo\u4E2D").c_str(), nullptr);
  WriteBytes(L"wide.txt", std::string("a\0b\0\x2D\x4E", 6));
  WriteBytes(L"narrow.txt", "caf\xE9");  // code page 1252, the narrow set here

  struct Case {
    const char* encoding;
    const char* member;
    std::string arg;
    std::function<void(const Value&)> check;
  } cases[] = {
      {"CP1252", "FileFind", Path("ab*"),
       [&](const Value& v) { EXPECT_EQ(v.Strings(), std::vector<std::string>{Path("ab")}); }},
      {"CP1252", "FolderFind", Path("fo*"),
       [&](const Value& v) { EXPECT_EQ(v.Strings(), std::vector<std::string>{Path("fo\\")}); }},
      {"CP1252", "ReadFileWText", Path("wide.txt"),
       [](const Value& v) { EXPECT_EQ(v.Format(), "\"\""); }},
      {"ASCII", "ReadFileCText", Path("narrow.txt"),
       [](const Value& v) { EXPECT_EQ(v.Format(), "\"\""); }},
      // The same entries and texts where they convert whole.
      {"UTF-8", "FileFind", Path("ab*"),
       [&](const Value& v) {
         EXPECT_EQ(Sorted(v.Strings()),
                   (std::vector<std::string>{Path("ab"), Path("ab\xE4\xB8\xAD.txt")}));
       }},
      {"UTF-8", "ReadFileWText", Path("wide.txt"),
       [](const Value& v) { EXPECT_EQ(v.Str(), "ab\xE4\xB8\xAD"); }},
      {"UTF-8", "ReadFileCText", Path("narrow.txt"),
       [](const Value& v) { EXPECT_EQ(v.Str(), "caf\xC3\xA9"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.encoding) + " " + c.member);
    ASSERT_EQ(file->Set("DirectorCode", c.encoding), 0);
    Answer answer = file->Call(c.member, {c.arg});
    EXPECT_EQ(answer.status, 0);
    c.check(answer.value);
  }
}

}  // namespace
