#include "text_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "scratch_folder.h"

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

TEST_F(TextFileTest, ReadTranslatesAndEndsWithZeros) {
  struct Case {
    const wchar_t* name;
    std::string stored;
    std::string narrow;
    std::wstring wide;
  };
  const Case cases[] = {
      {L"crlf.txt", "a\r\nb\r\n", "a\nb\n", L"\u0A61\u0A62"},
      {L"lone_cr.txt", "a\rb", "a\rb", L"\u0D61\u0062"},
      {L"eof.txt", "ab\x1A" "cd", "ab", L"\u6261"},
      {L"zero_byte.txt", std::string("ab\0cd", 5), "ab", L"\u6261\u6300\u0064"},
      {L"wide_zero.txt", std::string("A\0\0\0B\0", 6), "A", L"A"},
      {L"mark.txt", std::string("\xFF\xFE" "A\0", 4), "\xFF\xFE" "A", L"\uFEFF" L"A"},
      {L"odd.txt", std::string("A\0B", 3), "A", L"AB"},
      {L"wide_eof.txt", std::string("A\0\x1A\x01" "B\0", 6), "A", L"A"},
      {L"wide_lf.txt", std::string("A\0\r\n\0", 5), "A", L"A\n"},
      {L"empty.txt", "", "", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    WriteBytes(c.name, c.stored);
    TextBuffer content;
    ASSERT_EQ(ReadTextFile(Path(c.name).c_str(), content), 1);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(NarrowView(content), c.narrow);
    EXPECT_EQ(WideView(content), c.wide);
  }
}

TEST_F(TextFileTest, WrittenTextReadsBackUnlessAByteIs0x1A) {
  struct Case {
    std::wstring written;
    std::wstring read;
  };
  const Case cases[] = {
      {L"line one\nline two\n", L"line one\nline two\n"},
      {L"\u0A0A\u4E2D\n", L"\u0A0A\u4E2D\n"},
      {L"A\u011AB", L"A"},  // U+011A stores the byte 0x1A, which ends the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.written));
    const std::wstring name = Path(L"round.txt");
    ASSERT_EQ(WriteTextFile(name.c_str(), c.written.data(), 2 * c.written.size()), 1);
    TextBuffer content;
    ASSERT_EQ(ReadTextFile(name.c_str(), content), 1);
    EXPECT_EQ(WideView(content), c.read);
  }
}

TEST_F(TextFileTest, ReadFailsWhenTheFileCannotBeOpened) {
  MakeFolder(L"folder");
  const std::wstring names[] = {Path(L"missing.txt"), Path(L"missing\\a.txt"), Path(L"folder"),
                                L""};
  for (const std::wstring& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    TextBuffer content(static_cast<char*>(calloc(4, 1)));
    EXPECT_EQ(ReadTextFile(name.c_str(), content), 0);
    EXPECT_EQ(content, nullptr);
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
    TextBuffer content(static_cast<char*>(calloc(4, 1)));
    EXPECT_EQ(ReadTextFile(Path(L"big.txt").c_str(), content), 0);
    EXPECT_EQ(content, nullptr);
  }
}

}  // namespace
}  // namespace file_xtra
