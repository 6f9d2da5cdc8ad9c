// A recursive-descent parser for one statement of the message window:
//
//   statement  := "put" expression | name "=" expression
//              |  expression "." name "=" expression | call
//   expression := primary { "." name [ "(" arguments ")" ] }
//   primary    := integer | string | symbol | "[" arguments "]"
//              |  "xtra" string | "xtra" "(" string ")"
//              |  name "(" arguments ")" | name | "(" expression ")"
//   arguments  := [ expression { "," expression } ]
//
// Keywords and variable names are compared without regard to case, as the
// host's language does; member names go to the Xtra as they are written.
#pragma once

#include <string>

#include "script_syntax.h"
#include "script_tokenizer.h"

namespace xtrahost {

// The statement of one line, or null for a line with nothing but blanks and a
// comment. Throws SyntaxError.
std::unique_ptr<Statement> ParseStatement(const std::string& line);

// Lower-case form of a name, for keywords and variables.
std::string FoldCase(const std::string& name);

}  // namespace xtrahost
