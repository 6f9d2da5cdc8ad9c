// Splits one statement of the message window into tokens. The language is a
// small part of the host's scripting language: names, integers, strings in
// double quotes (a backslash is a plain character, there are no escapes),
// symbols (#name), the punctuation ( ) [ ] , . = < > <= >= <> & && and
// comments from "--" to the end of the line.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace xtrahost {

enum class TokenKind {
  Name,
  Integer,
  String,
  Symbol,
  LeftParen,
  RightParen,
  LeftBracket,
  RightBracket,
  Comma,
  Dot,
  Equals,
  NotEqual,      // <>
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  Ampersand,     // &
  DoubleAmpersand,  // &&
  End,
};

struct Token {
  TokenKind kind;
  std::string text;   // a name, a string's bytes, a symbol's name
  long integer = 0;   // an integer's value
};

// A statement that does not follow the syntax; the message says why.
class SyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The tokens of one line, ended by an End token. Throws SyntaxError.
std::vector<Token> Tokenize(const std::string& line);

// How a token kind is named in messages: "name", "\")\"", ...
std::string Describe(TokenKind kind);

}  // namespace xtrahost
