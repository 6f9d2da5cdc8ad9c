// The File Xtra's text files and paths where the C runtime's own conventions
// would lose data or give wrong names: wide text with 0x1A bytes, failing
// writes, trailing separators and roots, long dir parts, and a process-wide
// binary default. Each case works in a folder of its own.
#include <fcntl.h>

#include <cstdlib>

#include "file_fixture.h"

using namespace testhost;
using namespace file_xtra_test;
using namespace xtra_test;

namespace {

// UTF-8 host texts whose wide form holds a byte 0x1A: 企业X, Кот, Ě….
const std::string kEnterpriseX = "\xE4\xBC\x81\xE4\xB8\x9A" "X";
const std::string kCat = "\xD0\x9A\xD0\xBE\xD1\x82";
const std::string kCaronEllipsis = "\xC4\x9A\xE2\x80\xA6";

const wchar_t kFullDevice[] = L"Z:\\dev\\full";

class FileTextAndPathRules : public FileXtraTest {
 protected:
  // A new folder for one case of a table, as a name relative to the test's.
  std::wstring CaseFolder() {
    const std::wstring name = L"case" + std::to_wstring(++cases_) + L"\\";
    EXPECT_TRUE(CreateDirectoryW(WidePath(name).c_str(), nullptr));
    return name;
  }

  // FileExist's and FolderExist's answers for each path of a table.
  struct Existence {
    std::string path;
    MoaLong fileExist, folderExist;
  };
  void ExpectExistence(const std::vector<Existence>& cases) {
    for (const Existence& c : cases) {
      SCOPED_TRACE(c.path);
      EXPECT_EQ(file->Call("FileExist", {c.path}).value.Int(), c.fileExist);
      EXPECT_EQ(file->Call("FolderExist", {c.path}).value.Int(), c.folderExist);
    }
  }

  static std::wstring Wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, &out[0], n);
    out.resize(n - 1);
    return out;
  }

  // The bytes stored for a wide text: a byte-order mark, then its units,
  // little-endian, with a CR unit before every line feed.
  static std::string StoredWide(const std::wstring& text) {
    std::string stored;
    if (text.empty()) return stored;
    auto put = [&](wchar_t unit) {
      stored += static_cast<char>(unit & 0xFF);
      stored += static_cast<char>(unit >> 8);
    };
    put(0xFEFF);
    for (wchar_t unit : text) {
      if (unit == L'\n') put(L'\r');
      put(unit);
    }
    return stored;
  }

  // The bytes a write of a wide text's units in the runtime's text mode
  // stores: its units, little-endian, with CR before every byte 0x0A.
  static std::string StoredInTextMode(const std::wstring& text) {
    std::string stored;
    for (wchar_t unit : text) {
      for (char byte : {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)}) {
        if (byte == '\n') stored += '\r';
        stored += byte;
      }
    }
    return stored;
  }

 private:
  int cases_ = 0;
};

TEST_F(FileTextAndPathRules, WideTextRoundTripsWhateverItsBytes) {
  const std::string texts[] = {
      kEnterpriseX,
      kCat,
      kCaronEllipsis,
      kEnterpriseX + "\n" + kCat + "\n" + kCaronEllipsis + "\n",
      "\n" + kCat + "\r\n" + kEnterpriseX + "\n\n",
      "\xE0\xA8\x8A\n",  // U+0A0A: both bytes are line feeds
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::wstring name = CaseFolder() + L"w.txt";
    ASSERT_EQ(file->Call("FileWriteWText", {Path(Utf8(name)), text}).value.Int(), 1);
    EXPECT_EQ(ReadBytes(name), StoredWide(Wide(text)));
    EXPECT_EQ(file->Call("ReadFileWText", {Path(Utf8(name))}).value.Str(), text);
  }
}

// A file of every character of the basic plane, surrogates aside, in the
// text-mode form, and the same text as FileWriteWText stores it.
TEST_F(FileTextAndPathRules, FileOfEveryUnitReadsBackWhole) {
  std::wstring units;
  for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
    if (unit < 0xD800 || unit > 0xDFFF) units += static_cast<wchar_t>(unit);
  }
  WriteBytes(L"marked.txt", StoredWide(units));
  const std::string marked = file->Call("ReadFileWText", {Path("marked.txt")}).value.Str();
  EXPECT_EQ(marked.size(), Utf8(units).size());
  EXPECT_TRUE(marked == Utf8(units));
  WriteBytes(L"units.txt", StoredInTextMode(units));
  const std::string text = file->Call("ReadFileWText", {Path("units.txt")}).value.Str();
  EXPECT_EQ(text.size(), Utf8(units).size());
  EXPECT_TRUE(text == Utf8(units));
}

// The narrow file keeps text mode's end at a byte 0x1A.
TEST_F(FileTextAndPathRules, NarrowTextEndsAtByte1A) {
  ASSERT_EQ(file->Call("FileWriteCText", {Path("c.txt"), "ab\x1A" "cd\n"}).value.Int(), 1);
  EXPECT_EQ(ReadBytes(L"c.txt"), "ab\x1A" "cd\r\n");
  EXPECT_EQ(file->Call("ReadFileCText", {Path("c.txt")}).value.Str(), "ab");
}

// Under Wine, Z:\dev\full is the machine's full device: every write fails as
// on a full disk. A short text fails at the flush, a long one in the write.
TEST_F(FileTextAndPathRules, WritesThatDoNotReachTheDiskAnswerZero) {
  const std::string device = Utf8(kFullDevice);
  const std::string longText(100000, 'y');
  const struct {
    const char* member;
    std::string text;
  } cases[] = {
      {"FileWriteCText", "x"}, {"FileWriteCText", longText},
      {"FileWriteWText", kCat}, {"FileWriteWText", longText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " of " + std::to_string(c.text.size()) + " bytes");
    Answer answer = file->Call(c.member, {device, c.text});
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.value.Int(), 0);
  }
}

TEST_F(FileTextAndPathRules, TrailingSeparatorsAndRootsAnswerAsThePathItself) {
  const std::wstring here = CaseFolder();
  CreateDirectoryW(WidePath(here + L"sub").c_str(), nullptr);
  WriteBytes(here + L"f.txt", "x");
  const std::string at = Path(Utf8(here));
  ExpectExistence({
      {at + "sub", 1, 1},        {at + "sub\\", 1, 1},       {at + "sub/", 1, 1},
      {at + "sub\\\\", 1, 1},    {at + "f.txt", 1, 0},       {at + "f.txt\\", 1, 0},
      {at + "missing\\", 0, 0},  {at + "su*\\", 0, 1},       {"C:\\", 1, 1},
      {"C:/", 1, 1},             {"Z:\\", 1, 1},             {"\\", 1, 1},
      {"Q:\\", 0, 0},
  });
}

// Paths through "." and ".." answer for the folder they lead to, roots too.
TEST_F(FileTextAndPathRules, PathsThroughDotsAnswerForWhereTheyLead) {
  const std::wstring here = CaseFolder();
  CreateDirectoryW(WidePath(here + L"sub").c_str(), nullptr);
  CreateDirectoryW(WidePath(here + L"empty").c_str(), nullptr);
  WriteBytes(here + L"sub\\f.txt", "x");
  const std::string at = Path(Utf8(here));
  ExpectExistence({
      {"C:\\windows\\..", 1, 1},        {"C:\\windows\\..\\", 1, 1},
      {"Z:\\tmp\\..", 1, 1},            {"C:\\windows\\.", 1, 1},
      {at + "sub\\..", 1, 1},             {at + "sub\\.", 1, 1},
      {at + "sub\\..\\sub\\", 1, 1},     {at + "sub\\f.txt\\..\\..", 1, 1},
      {at + "sub\\..\\sub\\f.txt", 1, 0}, {at + "missing\\..\\missing", 0, 0},
      // A pattern's first match in an empty folder is the folder's own ".".
      {at + "empty\\*", 0, 1},            {at + "empty\\*.txt", 0, 0},
  });
}

// Relative names, two characters long, from inside their parent folder:
// "ab\" is the folder ab, not a drive or a root.
TEST_F(FileTextAndPathRules, ShortRelativeNamesAnswerFromTheCurrentFolder) {
  const std::wstring here = CaseFolder();
  CreateDirectoryW(WidePath(here + L"ab").c_str(), nullptr);
  WriteBytes(here + L"cd", "x");
  ASSERT_EQ(file->Call("FolderChange", {Path(Utf8(here))}).value.Int(), 1);
  ExpectExistence({
      {"ab\\", 1, 1}, {"ab/", 1, 1}, {"ab", 1, 1},   {".\\ab\\", 1, 1},
      {"cd\\", 1, 0}, {"cd", 1, 0},  {"xy\\", 0, 0}, {"a\\", 0, 0},
  });
}

TEST_F(FileTextAndPathRules, EveryFolderFindEntryExists) {
  const std::wstring here = CaseFolder();
  for (const wchar_t* name : {L"a", L"b c", L"d.e", L"\u4F01\u4E1A"}) {
    CreateDirectoryW(WidePath(here + name).c_str(), nullptr);
  }
  WriteBytes(here + L"file.txt", "x");
  const std::string patterns[] = {Path(Utf8(here)) + "*", Path(Utf8(here)) + "a", "C:\\*"};
  for (const std::string& pattern : patterns) {
    SCOPED_TRACE(pattern);
    const std::vector<std::string> folders = file->Call("FolderFind", {pattern}).value.Strings();
    EXPECT_FALSE(folders.empty());
    for (const std::string& folder : folders) {
      EXPECT_EQ(file->Call("FolderExist", {folder}).value.Int(), 1) << folder;
    }
  }
}

// A pattern just under 260 characters whose dir part is over 255, which the
// runtime's own split empties: its entries still name their files when the
// current folder is another one. The pattern has no drive, so that its dir
// part can be that long with room for names; the current folder is on the
// same drive.
TEST_F(FileTextAndPathRules, LongDirPartsKeepTheirEntries) {
  const std::wstring here = CaseFolder();
  WriteBytes(here + L"x", "x");
  WriteBytes(here + L"y", "y");
  CreateDirectoryW(WidePath(here + L"s").c_str(), nullptr);
  std::string dir = Path(Utf8(here)).substr(2);
  while (dir.size() < 256) dir += ".\\";
  const std::string pattern = dir + "?";
  ASSERT_LT(pattern.size(), 260u);

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  ASSERT_TRUE(SetCurrentDirectoryW(temp));
  EXPECT_EQ(Sorted(file->Call("FileFind", {pattern}).value.Strings()),
            (std::vector<std::string>{dir + "x", dir + "y"}));
  EXPECT_EQ(file->Call("FolderFind", {pattern}).value.Strings(),
            std::vector<std::string>{dir + "s\\"});
  for (const char* name : {"x", "y"}) {
    EXPECT_EQ(file->Call("FileExist", {dir + name}).value.Int(), 1) << name;
    EXPECT_EQ(file->Call("FolderExist", {dir + name}).value.Int(), 0) << name;
  }
  EXPECT_EQ(file->Call("FolderExist", {dir + "s\\"}).value.Int(), 1);
  EXPECT_EQ(file->Call("_splitpath", {pattern}).value.Props(),
            (std::vector<std::pair<std::string, std::string>>{
                {"drive", ""}, {"dir", dir}, {"fname", "?"}, {"ext", ""}}));
}

// Another user of the same C runtime in the host process may switch its
// default open mode to binary; the text files keep their line ends.
TEST_F(FileTextAndPathRules, TextModeHoldsUnderABinaryRuntimeDefault) {
  WriteBytes(L"in-c.txt", "a\r\nb");
  WriteBytes(L"in-w.txt", std::string("a\0\r\n\0", 5));
  const int savedMode = _fmode;
  _fmode = _O_BINARY;
  const MoaLong wroteNarrow = file->Call("FileWriteCText", {Path("out-c.txt"), "a\nb"}).value.Int();
  const MoaLong wroteWide = file->Call("FileWriteWText", {Path("out-w.txt"), "a\n"}).value.Int();
  const std::string readNarrow = file->Call("ReadFileCText", {Path("in-c.txt")}).value.Str();
  const std::string readWide = file->Call("ReadFileWText", {Path("in-w.txt")}).value.Str();
  _fmode = savedMode;

  EXPECT_EQ(wroteNarrow, 1);
  EXPECT_EQ(wroteWide, 1);
  EXPECT_EQ(ReadBytes(L"out-c.txt"), "a\r\nb");
  EXPECT_EQ(ReadBytes(L"out-w.txt"), std::string("\xFF\xFE" "a\0\r\0\n\0", 8));
  EXPECT_EQ(readNarrow, "a\nb");
  EXPECT_EQ(readWide, "a\n");
}

}  // namespace
