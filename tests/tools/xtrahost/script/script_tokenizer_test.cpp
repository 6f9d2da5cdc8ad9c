// The message window's tokenizer on single lines: the tokens of each kind,
// what ends a line early, and the lines it refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script_tokenizer.h"

using namespace xtrahost;

namespace {

using ::testing::HasSubstr;

// A token as "kind:text" ("integer:-5" shows the value read).
std::string Shown(const Token& token) {
  // Integers are shown by their value, not their text, so the conversion is tested along with the
  // splitting.
  if (token.kind == TokenKind::Integer) return "integer:" + std::to_string(token.integer);
  return Describe(token.kind) + ":" + token.text;
}

// Applies the overload above to each token in turn, so that a failed comparison prints readable
// texts.
std::vector<std::string> Shown(const std::vector<Token>& tokens) {
  std::vector<std::string> shown;
  for (const Token& token : tokens) shown.push_back(Shown(token));
  return shown;
}

TEST(ScriptTokenizer, SplitsALineIntoTokensEndedByEnd) {
  struct Case {
    std::string line;
    std::vector<std::string> tokens;
  };
  // Nothing follows the colon because the end token has no text. It closes the tokens of an empty
  // or comment-only line as well.
  const std::string end = "the end of the line:";
  // The longest sign wins: "1&&&" gives "&&" and then "&". A minus right before digits belongs to
  // the number, so "x<-1" is a comparison with -1. Within quotes a backslash is an ordinary
  // character and "--" starts no comment.
  const Case cases[] = {
      {"", {end}},
      {"   \t ", {end}},
      {"-- only a comment", {end}},
      {"put 5 -- and a comment", {"a name:put", "integer:5", end}},
      {"x = -12", {"a name:x", "\"=\":=", "integer:-12", end}},
      {"put 2147483647", {"a name:put", "integer:2147483647", end}},
      {"put -2147483648", {"a name:put", "integer:-2147483648", end}},
      {"f.FileFind(\"C:\\w\\*.ini\")",
       {"a name:f", "\".\":.", "a name:FileFind", "\"(\":(", "a string:C:\\w\\*.ini",
        "\")\":)", end}},
      {"[#sym, \"\", 0]",
       {"\"[\":[", "a symbol:sym", "\",\":,", "a string:", "\",\":,", "integer:0", "\"]\":]",
        end}},
      {"\"-- not a comment\"", {"a string:-- not a comment", end}},
      {"_a1 B_2", {"a name:_a1", "a name:B_2", end}},
      {"put \"\xC3\xA9t\xC3\xA9\"", {"a name:put", "a string:\xC3\xA9t\xC3\xA9", end}},
      {"a<>b<=c>=d<e>f", {"a name:a", "\"<>\":<>", "a name:b", "\"<=\":<=", "a name:c",
                          "\">=\":>=", "a name:d", "\"<\":<", "a name:e", "\">\":>",
                          "a name:f", end}},
      {"\"a\"&\"b\" && 1&&&", {"a string:a", "\"&\":&", "a string:b", "\"&&\":&&",
                                  "integer:1", "\"&&\":&&", "\"&\":&", end}},
      {"x<-1", {"a name:x", "\"<\":<", "integer:-1", end}},
      {"l[2]", {"a name:l", "\"[\":[", "integer:2", "\"]\":]", end}},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(Tokenize(c.line)), c.tokens) << c.line;
}

TEST(ScriptTokenizer, RefusesWhatIsNoToken) {
  struct Case {
    std::string line;
    std::string message;
  };
  // The two integers of ten digits lie one past either end of the 32-bit range, whose ends
  // themselves are accepted above. The longest one does not fit in 64 bits either, so reading into
  // a wider type is not enough to refuse it. "12ab" is quoted only up to its first wrong
  // character.
  const Case cases[] = {
      {"put \"open", "the string has no closing quote"},
      {"put #", "a name must follow \"#\""},
      {"put #1", "a name must follow \"#\""},
      {"put 12ab", "\"12a\" is not a number"},
      {"put 2147483648", "integer 2147483648 does not fit in 32 bits"},
      {"put -2147483649", "integer -2147483649 does not fit in 32 bits"},
      {"put 99999999999999999999999", "does not fit in 32 bits"},
      {"put 1 ; 2", "unexpected character \";\""},
      {"put \x01", "unexpected character"},
  };
  for (const Case& c : cases) {
    try {
      Tokenize(c.line);
      // Reached only if the line was split without an error.
      ADD_FAILURE() << "no error for " << c.line;
    } catch (const SyntaxError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.line;
    }
  }
}

}  // namespace
