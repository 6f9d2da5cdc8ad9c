/*
 * Cuts one line of the message window into tokens for the parser. Tokenize moves a single index
 * along the line; the character there picks a branch, and the branch moves the index past what it
 * took. The order of the branches is part of the syntax, since the comment test has to come before
 * the number test. The helpers above it classify characters and keep no state. Errors leave as
 * SyntaxError, so a caller gets either a full list closed by an End token or nothing.
 */
#include "script_tokenizer.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace xtrahost {
namespace {

// The cast matters: the <cctype> functions are undefined for negative values, which a plain char
// can hold for bytes above 127.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The operators of two characters, longest first.
struct Operator {
  const char* text;
  TokenKind kind;
};
// OperatorAt takes the first match, so each two-character operator must stand before its
// one-character prefix. With "<" first, "<=" would come out as Less and then Equals.
const Operator kOperators[] = {
    {"<>", TokenKind::NotEqual},     {"<=", TokenKind::LessEqual},
    {">=", TokenKind::GreaterEqual}, {"&&", TokenKind::DoubleAmpersand},
    {"<", TokenKind::Less},          {">", TokenKind::Greater},
    {"&", TokenKind::Ampersand},
};

// End doubles as the answer "not punctuation", which Tokenize tests for before it gives up on a
// character.
TokenKind Punctuation(char c) {
  switch (c) {
    case '(': return TokenKind::LeftParen;
    case ')': return TokenKind::RightParen;
    case '[': return TokenKind::LeftBracket;
    case ']': return TokenKind::RightBracket;
    case ',': return TokenKind::Comma;
    case '.': return TokenKind::Dot;
    case '=': return TokenKind::Equals;
    default: return TokenKind::End;
  }
}

const Operator* OperatorAt(const std::string& line, size_t i) {
  // compare() stops at the end of the line, so a "<" in last place is compared as one character,
  // fails against "<>" and "<=", and matches "<".
  for (const Operator& op : kOperators)
    if (line.compare(i, strlen(op.text), op.text) == 0) return &op;
  return nullptr;
}

// Host integers are 32-bit signed.
long IntegerValue(const std::string& digits) {
  long long value = 0;
  size_t i = digits[0] == '-' ? 1 : 0;
  for (; i < digits.size(); ++i) {
    value = value * 10 + (digits[i] - '0');
    // Stops as soon as the value is past 2^31, so a long run of digits cannot overflow the 64-bit
    // sum; the range check below then refuses it. The limit is INT_MAX + 1 because "-2147483648"
    // reaches 2147483648 before its sign is applied, and is valid.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (digits[0] == '-') value = -value;
  if (value < INT_MIN || value > INT_MAX)
    throw SyntaxError("integer " + digits + " does not fit in 32 bits");
  return static_cast<long>(value);
}

}  // namespace

std::vector<Token> Tokenize(const std::string& line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (line.compare(i, 2, "--") == 0) {
      // This comes before the number branch, so "--5" is a comment and not a minus sign with a
      // number. A "--" inside a string never gets here, because the string branch jumps past the
      // closing quote.
      break;
    } else if (c == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) throw SyntaxError("the string has no closing quote");
      // The token holds the bytes between the quotes, so "" gives a String token with empty text.
      tokens.push_back({TokenKind::String, line.substr(i + 1, close - i - 1)});
      i = close + 1;
    } else if (c == '#') {
      size_t end = i + 1;
      if (end == line.size() || !IsNameStart(line[end]))
        throw SyntaxError("a name must follow \"#\"");
      while (end < line.size() && IsNamePart(line[end])) ++end;
      tokens.push_back({TokenKind::Symbol, line.substr(i + 1, end - i - 1)});
      i = end;
    } else if (IsDigit(c) || (c == '-' && i + 1 < line.size() && IsDigit(line[i + 1]))) {
      // The minus sign belongs to the number, as there is no subtraction: "5-3" gives the integers
      // 5 and -3. A "-" without a digit after it falls through to the unexpected-character error.
      size_t end = i + 1;
      while (end < line.size() && IsDigit(line[end])) ++end;
      // Without this check "12ab" would split into 12 and the name ab. The message quotes up to
      // the first wrong character, here "12a".
      if (end < line.size() && IsNameStart(line[end]))
        throw SyntaxError("\"" + line.substr(i, end + 1 - i) + "\" is not a number");
      Token token{TokenKind::Integer, line.substr(i, end - i)};
      token.integer = IntegerValue(token.text);
      tokens.push_back(token);
      i = end;
    } else if (IsNameStart(c)) {
      size_t end = i + 1;
      while (end < line.size() && IsNamePart(line[end])) ++end;
      tokens.push_back({TokenKind::Name, line.substr(i, end - i)});
      i = end;
    } else if (const Operator* op = OperatorAt(line, i)) {
      tokens.push_back({op->kind, op->text});
      i += strlen(op->text);
    } else if (Punctuation(c) != TokenKind::End) {
      tokens.push_back({Punctuation(c), std::string(1, c)});
      ++i;
    } else {
      throw SyntaxError(std::string("unexpected character \"") + c + "\"");
    }
  }
  // Added even for a blank line or a pure comment, so the list is never empty and a reader can
  // stop at End without checking the size.
  tokens.push_back({TokenKind::End, ""});
  return tokens;
}

std::string Describe(TokenKind kind) {
  switch (kind) {
    case TokenKind::Name: return "a name";
    case TokenKind::Integer: return "an integer";
    case TokenKind::String: return "a string";
    case TokenKind::Symbol: return "a symbol";
    case TokenKind::LeftParen: return "\"(\"";
    case TokenKind::RightParen: return "\")\"";
    case TokenKind::LeftBracket: return "\"[\"";
    case TokenKind::RightBracket: return "\"]\"";
    case TokenKind::Comma: return "\",\"";
    case TokenKind::Dot: return "\".\"";
    case TokenKind::Equals: return "\"=\"";
    case TokenKind::NotEqual: return "\"<>\"";
    case TokenKind::Less: return "\"<\"";
    case TokenKind::LessEqual: return "\"<=\"";
    case TokenKind::Greater: return "\">\"";
    case TokenKind::GreaterEqual: return "\">=\"";
    case TokenKind::Ampersand: return "\"&\"";
    case TokenKind::DoubleAmpersand: return "\"&&\"";
    case TokenKind::End: return "the end of the line";
  }
  // Reached only by a value outside the enumeration, since the switch names every kind.
  return "?";
}

}  // namespace xtrahost
