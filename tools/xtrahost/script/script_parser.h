// A recursive-descent parser for the statements of the message window. A
// statement is one line, except the blocks, which run to their closing line:
//
//   statement  := "put" expression | name "=" expression
//              |  postfix "." name "=" expression | call
//              |  "if" expression "then" simple [ "else" simple ]
//              |  "if" expression "then" NEWLINE block
//                   { "else if" expression "then" NEWLINE block }
//                   [ "else" NEWLINE block ] "end if"
//              |  "repeat while" expression NEWLINE block "end repeat"
//              |  "repeat with" name "=" expression "to" expression NEWLINE
//                   block "end repeat"
//              |  "repeat with" name "in" expression NEWLINE block "end repeat"
//              |  "exit repeat"
//   expression := conjunct { "or" conjunct }
//   conjunct   := negation { "and" negation }
//   negation   := "not" negation | comparison
//   comparison := joined [ ( "=" | "<>" | "<" | "<=" | ">" | ">=" ) joined ]
//   joined     := postfix { ( "&" | "&&" ) postfix }
//   postfix    := primary { "." name [ "(" arguments ")" ] | "[" expression "]" }
//   primary    := integer | string | symbol | "[" arguments "]"
//              |  "xtra" string | "xtra" "(" string ")"
//              |  name "(" arguments ")" | name | "(" expression ")"
//   arguments  := [ expression { "," expression } ]
//
// In a statement "a = b" gives a its value; in an expression "=" compares.
// Keywords and variable names are compared without regard to case, as the
// host's language does; member names go to the Xtra as they are written.
#pragma once

#include <string>

#include "script_syntax.h"
#include "script_tokenizer.h"

namespace xtrahost {

// The lines after the first line of a statement, for blocks to read on.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end, and its number; false at the end.
  virtual bool Next(std::string* line, int* number) = 0;
};

// A block that does not parse: the first of its lines that failed, and why.
class BlockSyntaxError : public SyntaxError {
 public:
  BlockSyntaxError(const SyntaxError& error, int lineNumber, std::string line)
      : SyntaxError(error.what()), lineNumber(lineNumber), line(std::move(line)) {}
  int lineNumber;
  std::string line;
};

// The statement that starts with `line`, reading a block's further lines
// from `more`; null for a line with nothing but blanks and a comment.
// Throws SyntaxError for the first line, BlockSyntaxError for a later one;
// a block that fails is read to its end all the same.
StatementPtr ParseStatement(const std::string& line, LineSource& more);
// A statement of one line (a block has no lines to read on).
StatementPtr ParseStatement(const std::string& line);

// Lower-case form of a name, for keywords and variables.
std::string FoldCase(const std::string& name);

}  // namespace xtrahost
