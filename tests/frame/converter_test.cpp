// Text conversion over GNU libiconv as configured for Windows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "converter.h"

using xtra::Converter;

namespace {

std::string Bytes(const char* p, size_t n) { return std::string(p, n); }

TEST(Converter, LibraryIsConfiguredForWindows) {
  // The wide set is UTF-16 in little-endian order, without a byte-order mark.
  Converter wide("UTF-8", "wchar_t");
  wide.Convert(3, "AB");
  EXPECT_EQ(Bytes(wide.Output(), 6), Bytes("A\0B\0\0\0", 6));

  // "char" is the ANSI code page and opens, as does the empty name.
  for (const char* name : {"char", ""}) {
    Converter narrow(name, "UTF-8");
    narrow.Convert(4, "abc");
    EXPECT_STREQ(narrow.Output(), "abc") << "\"" << name << "\"";
  }

  // Surrogate pairs for characters outside the basic plane.
  Converter emoji("UTF-8", "wchar_t");
  emoji.Convert(5, "\xF0\x9F\x98\x80");
  EXPECT_EQ(Bytes(emoji.Output(), 6), Bytes("\x3D\xD8\x00\xDE\0\0", 6));
}

TEST(Converter, ZeroBytesConvertNothingAndOpenNothing) {
  Converter c("no-such-encoding", "UTF-8");
  EXPECT_EQ(c.Convert(0, "x"), 0u);
  EXPECT_EQ(c.Output(), Converter::kEmptyText);
  c.Free();
  c.Free();
  EXPECT_EQ(c.Output(), Converter::kEmptyText);
}

TEST(Converter, ConvertsWholeTextWithItsTerminator) {
  Converter c("char", "UTF-8");
  c.Convert(6, "UTF-8");
  EXPECT_EQ(c.OutputBytes(), 6u);
  EXPECT_EQ(Bytes(c.Output(), 6), Bytes("UTF-8\0", 6));
  // A second conversion replaces the first output.
  c.Convert(3, "\xE9t");
  EXPECT_STREQ(c.Output(), "\xC3\xA9t");
}

TEST(Converter, OutputIsTerminatedWhenConversionStopsEarly) {
  struct Case {
    const char* what;
    const char* source;
    const char* target;
    std::string input;  // counted without any terminator
    std::string converted;
  } cases[] = {
      {"invalid sequence", "UTF-8", "char", "ab\xFF" "cd", "ab"},
      {"sequence cut at the end", "UTF-8", "char", "ab\xC3", "ab"},
      {"unrepresentable character", "UTF-8", "char", "a\xE2\x82\xAC\xE4\xB8\xAD" "b",
       "a\x80"},
  };
  for (const Case& c : cases) {
    Converter conv(c.source, c.target);
    conv.Convert(c.input.size(), c.input.data());
    EXPECT_STREQ(conv.Output(), c.converted.c_str()) << c.what;
  }
}

TEST(Converter, EncodingThatCannotBeOpenedYieldsTheEmptyText) {
  Converter c("UTF-8", "no-such-encoding");
  c.Open();
  c.Convert(4, "abc");
  EXPECT_STREQ(c.Output(), "");
  c.Free();
}

TEST(Converter, NamesAreBoundedToTheirField) {
  std::string longName(400, 'x');
  Converter c(longName.c_str(), "UTF-8");
  c.Convert(2, "a");
  EXPECT_STREQ(c.Output(), "");
}

TEST(Converter, CodePagesOfTheHost) {
  // CP936 keeps 0x80 (the euro sign), which libiconv's GBK refuses.
  Converter cp936("CP936", "UTF-8");
  cp936.Convert(4, "\x80\xC4\xE3");
  EXPECT_STREQ(cp936.Output(), "\xE2\x82\xAC\xE4\xBD\xA0");
  Converter sjis("UTF-8", "SHIFT_JIS");
  sjis.Convert(4, "\xE3\x81\x82");
  EXPECT_STREQ(sjis.Output(), "\x82\xA0");
}

// A lone byte 0x5C or 0x2F is the separator in every encoding, both ways, and
// no other bytes become one: Shift_JIS is read as code page 932, and JOHAB,
// SHIFT_JISX0213 and ISO646-JP keep their characters with those two bytes
// as the separators.
TEST(Converter, SeparatorBytesAreSeparatorsInEveryEncoding) {
  const size_t kStopped = static_cast<size_t>(-1);
  struct Case {
    const char* source;
    const char* target;
    std::string input;      // its terminator counted
    std::string converted;  // with the target's terminator
    bool whole;
  } cases[] = {
      {"SHIFT_JIS", "UTF-8", std::string("a\\b/~\x95\x5C", 8), std::string("a\\b/~\xE8\xA1\xA8", 9), true},
      {"SJIS", "wchar_t", std::string("\\\x95\x5C", 4), std::string("\\\0\x68\x88\0\0", 6), true},
      {"UTF-8", "SHIFT_JIS", std::string("\\~\xE8\xA1\xA8", 6), std::string("\\~\x95\x5C", 5), true},
      {"UTF-8", "SHIFT_JIS", std::string("\xC2\xA5", 3), std::string("", 1), false},
      {"JOHAB", "wchar_t", std::string("a\\b/\x89\x5C", 7),
       std::string("a\0\\\0b\0/\0\xA6\xAC\0\0", 12), true},
      {"JOHAB", "char", std::string("a\\b", 4), std::string("a\\b", 4), true},
      {"UTF-8", "JOHAB", std::string("a\\b\xEA\xB2\xA6", 7), std::string("a\\b\x89\x5C", 6), true},
      {"UTF-8", "JOHAB", std::string("a\xE2\x82\xA9" "b", 6), std::string("a", 2), false},
      {"CP1361", "UTF-8", std::string("\\", 2), std::string("\\", 2), true},
      {"JOHAB", "UTF-8", std::string("\x89\x5C" "a", 4), std::string("\xEA\xB2\xA6" "a", 5), true},
      {"JOHAB", "UTF-8", std::string("a\xFF" "b", 4), std::string("a", 2), false},
      {"SHIFT_JISX0213", "UTF-8", std::string("\x95\x5C", 3), std::string("\xE8\xA1\xA8", 4), true},
      {"SHIFT_JISX0213", "UTF-8", std::string("c:\\x\x95\x5C", 7), std::string("c:\\x\xE8\xA1\xA8", 8), true},
      {"UTF-8", "SHIFT_JISX0213", std::string("\\\xC2\xA5", 4), std::string("\\", 2), false},
      {"ISO646-JP", "UTF-8", std::string("a\\b", 4), std::string("a\\b", 4), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " to " + c.target + ": " + c.input);
    Converter conv(c.source, c.target);
    const size_t result = conv.Convert(c.input.size(), c.input.data());
    EXPECT_EQ(result != kStopped, c.whole);
    EXPECT_EQ(Bytes(conv.Output(), c.converted.size()), c.converted);
    if (c.whole) EXPECT_EQ(conv.OutputBytes(), c.converted.size());
  }
}

}  // namespace
