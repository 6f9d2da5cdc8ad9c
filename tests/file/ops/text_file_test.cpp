#include "text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "folder_names.h"
#include "scratch_folder.h"

using namespace file_xtra_test;

namespace file_xtra {
namespace {

using TextFileTest = ScratchFolderTest;

std::string Bytes(const std::wstring& wide) {
  return std::string(reinterpret_cast<const char*>(wide.data()), 2 * wide.size());
}

// What the readers' callers convert: the text up to the first NUL byte, and
// the wide text up to the first zero unit.
std::string NarrowView(const TextBuffer& content) { return content.get(); }
std::wstring WideView(const TextBuffer& content) {
  return reinterpret_cast<const wchar_t*>(content.get());
}

TEST_F(TextFileTest, WriteStoresTheBytesInTextMode) {
  struct Case {
    const wchar_t* name;
    std::string data;
    size_t count;
    std::string stored;
  };
  const Case cases[] = {
      {L"lf.txt", "a\nb", 3, "a\r\nb"},
      {L"cr.txt", "a\rb\r\nc", 6, "a\rb\r\r\nc"},  // only line feeds are translated
      {L"empty.txt", "", 0, ""},
      {L"count.txt", "abc", 2, "ab"},
      {L"wide.txt", Bytes(L"AB"), 4, std::string("A\0B\0", 4)},  // no mark, no terminator
      {L"wide_lf.txt", Bytes(L"\n"), 2, std::string("\r\n\0", 3)},
      {L"wide_0a0a.txt", Bytes(L"\u0A0A"), 2, "\r\n\r\n"},  // both halves are line feeds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    WriteBytes(c.name, "earlier content that must go");
    EXPECT_EQ(WriteTextFile(Path(c.name).c_str(), c.data.data(), c.count), 1);
    EXPECT_EQ(ReadBytes(c.name), c.stored);
  }
}

TEST_F(TextFileTest, WriteFailsWhenTheFileCannotBeOpened) {
  MakeFolder(L"folder");
  const std::wstring names[] = {Path(L"missing\\out.txt"), Path(L"folder"), L""};
  for (const std::wstring& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    EXPECT_EQ(WriteTextFile(name.c_str(), "x", 1), 0);
  }
  EXPECT_FALSE(Exists(L"missing"));
  EXPECT_TRUE(IsFolder(L"folder"));
}

// A file that another program holds open, letting it be written but not
// renamed, cannot be replaced by one built beside it: it is written in
// place, as it always was, and nothing is left beside it.
TEST_F(TextFileTest, AFileThatCannotBeReplacedIsWrittenInPlace) {
  WriteBytes(L"held.txt", "earlier content");
  HANDLE held = CreateFileW(Path(L"held.txt").c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(WriteTextFile(Path(L"held.txt").c_str(), "new\n", 4), 1);
  CloseHandle(held);
  EXPECT_EQ(ReadBytes(L"held.txt"), "new\r\n");
  EXPECT_EQ(NamesIn(Root()), std::vector<std::string>{"held.txt"});
}

TEST_F(TextFileTest, ReadTranslatesAndEndsWithZeros) {
  struct Case {
    const wchar_t* name;
    std::string stored;
    std::string narrow;  // ReadNarrowTextFile
    std::wstring wide;   // ReadWideTextFile
  };
  const Case cases[] = {
      {L"crlf.txt", "a\r\nb\r\n", "a\nb\n", L"\u0A61\u0A62"},
      {L"lone_cr.txt", "a\rb", "a\rb", L"\u0D61\u0062"},
      {L"cr_crlf.txt", "a\r\r\nb", "a\r\nb", L"\u0D61\u620A"},
      {L"last_cr.txt", "ab\r", "ab\r", L"\u6261\u000D"},
      // 0x1A ends the narrow text only.
      {L"eof.txt", "ab\x1A" "cd", "ab", L"\u6261\u631A\u0064"},
      {L"zero_byte.txt", std::string("ab\0cd", 5), "ab", L"\u6261\u6300\u0064"},
      {L"wide_zero.txt", std::string("A\0\0\0B\0", 6), "A", L"A"},
      {L"mark.txt", std::string("\xFF\xFE" "A\0", 4), "\xFF\xFE" "A", L"A"},
      {L"odd.txt", std::string("A\0B", 3), "A", L"AB"},
      {L"wide_eof.txt", std::string("A\0\x1A\x01" "B\0", 6), "A", L"A\u011AB"},
      {L"wide_lf.txt", std::string("A\0\r\n\0", 5), "A", L"A\n"},
      {L"empty.txt", "", "", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    WriteBytes(c.name, c.stored);
    TextBuffer narrow, wide;
    ASSERT_EQ(ReadNarrowTextFile(Path(c.name).c_str(), narrow), 1);
    ASSERT_EQ(ReadWideTextFile(Path(c.name).c_str(), wide), 1);
    ASSERT_NE(narrow, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(NarrowView(narrow), c.narrow);
    EXPECT_EQ(WideView(wide), c.wide);
  }
}

// The bytes text mode stores for the given ones: CR before every LF.
std::string StoredInTextMode(const std::string& bytes) {
  std::string stored;
  for (char b : bytes) {
    if (b == '\n') stored += '\r';
    stored += b;
  }
  return stored;
}

// Every unit but 0, lone surrogates included, in one text.
std::wstring EveryUnit() {
  std::wstring units;
  for (unsigned unit = 1; unit <= 0xFFFF; ++unit) units += static_cast<wchar_t>(unit);
  return units;
}

TEST_F(TextFileTest, WrittenWideTextReadsBackExactly) {
  const std::wstring cases[] = {
      L"line one\nline two\n",
      L"\u4F01\u4E1AX",            // 企业X: 业 holds the byte 0x1A
      L"\u041A\u043E\u0442",       // Кот
      L"\u011A\u2026",             // Ě…
      L"\u4F01\u4E1A\n\u041A\u043E\u0442\n\u011A\u2026\n",
      L"\u0A0A\u1A0D\u0D0A\r\n\u4E2D\n",  // line feed and CR bytes in either half
      L"\r\n\r",
      EveryUnit(),
  };
  for (const std::wstring& text : cases) {
    SCOPED_TRACE(testing::PrintToString(text.substr(0, 16)));
    const std::wstring name = Path(L"round.txt");
    ASSERT_EQ(WriteTextFile(name.c_str(), text.data(), 2 * text.size()), 1);
    EXPECT_EQ(ReadBytes(L"round.txt"), StoredInTextMode(Bytes(text)));
    TextBuffer content;
    ASSERT_EQ(ReadWideTextFile(name.c_str(), content), 1);
    EXPECT_TRUE(WideView(content) == text);
  }
}

// The narrow read keeps text mode's end of file.
TEST_F(TextFileTest, WrittenNarrowTextReadsBackUpToA0x1AByte) {
  const struct {
    std::string written, read;
  } cases[] = {
      {"line one\nline two\n", "line one\nline two\n"},
      {"a\r\nb", "a\r\nb"},
      {"ab\x1A" "cd", "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const std::wstring name = Path(L"round.txt");
    ASSERT_EQ(WriteTextFile(name.c_str(), c.written.data(), c.written.size()), 1);
    TextBuffer content;
    ASSERT_EQ(ReadNarrowTextFile(name.c_str(), content), 1);
    EXPECT_EQ(NarrowView(content), c.read);
  }
}

// Another user of the same C runtime may switch its default mode to binary;
// the files keep their text-mode line ends all the same.
TEST_F(TextFileTest, TextModeHoldsWhenTheRuntimeDefaultIsBinary) {
  WriteBytes(L"in.txt", "a\r\nb");
  WriteBytes(L"in-w.txt", std::string("a\0\r\0\n\0b\0", 8));
  const int savedMode = _fmode;
  _fmode = _O_BINARY;
  const int written = WriteTextFile(Path(L"out.txt").c_str(), "a\nb", 3);
  TextBuffer narrow, wide;
  const int narrowRead = ReadNarrowTextFile(Path(L"in.txt").c_str(), narrow);
  const int wideRead = ReadWideTextFile(Path(L"in-w.txt").c_str(), wide);
  _fmode = savedMode;

  EXPECT_EQ(written, 1);
  EXPECT_EQ(ReadBytes(L"out.txt"), "a\r\nb");
  ASSERT_EQ(narrowRead, 1);
  ASSERT_EQ(wideRead, 1);
  EXPECT_EQ(NarrowView(narrow), "a\nb");
  EXPECT_EQ(WideView(wide), L"a\nb");
}

// Wine gives a Windows program the machine's /dev/full as Z:\dev\full: every
// write to it fails as on a full disk. A short text fails only when the
// runtime's buffer is flushed, a long one already in fwrite.
TEST_F(TextFileTest, WriteToAFullDeviceAnswersZero) {
  const wchar_t kFullDevice[] = L"Z:\\dev\\full";
  HANDLE device = CreateFileW(kFullDevice, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(device, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_FALSE(WriteFile(device, "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  CloseHandle(device);
  const std::string texts[] = {"x", "a\nb", std::string(100000, 'y')};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    EXPECT_EQ(WriteTextFile(kFullDevice, text.data(), text.size()), 0);
  }
  // Nothing to store is stored in full.
  EXPECT_EQ(WriteTextFile(kFullDevice, "", 0), 1);
}

TEST_F(TextFileTest, ReadFailsWhenTheFileCannotBeOpened) {
  MakeFolder(L"folder");
  const std::wstring names[] = {Path(L"missing.txt"), Path(L"missing\\a.txt"), Path(L"folder"),
                                L""};
  for (const std::wstring& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    for (auto read : {ReadNarrowTextFile, ReadWideTextFile}) {
      TextBuffer content(static_cast<char*>(calloc(4, 1)));
      EXPECT_EQ(read(name.c_str(), content), 0);
      EXPECT_EQ(content, nullptr);
    }
  }
}

// Lengths that ftell cannot give (it answers in a 32-bit long and cuts larger
// positions) or whose buffer this 32-bit process cannot hold: never a part of
// the file passed off as the whole of it.
TEST_F(TextFileTest, ReadFailsWhenTheWholeFileCannotBeHeld) {
  const long long lengths[] = {
      (1LL << 32) + 2,  // a cut ftell would say 2
      (1LL << 31) + 5,  // past the largest long
      (1LL << 31) - 1,  // fits a long, but not the address space
  };
  for (long long length : lengths) {
    SCOPED_TRACE(length);
    MakeFileOfLength(L"big.txt", length);
    for (auto read : {ReadNarrowTextFile, ReadWideTextFile}) {
      TextBuffer content(static_cast<char*>(calloc(4, 1)));
      EXPECT_EQ(read(Path(L"big.txt").c_str(), content), 0);
      EXPECT_EQ(content, nullptr);
    }
  }
}

}  // namespace
}  // namespace file_xtra
