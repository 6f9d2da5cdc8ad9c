// The statements and expressions of the message window, as the parser builds
// them and the interpreter runs them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace xtrahost {

struct Expression;
using ExpressionPtr = std::unique_ptr<Expression>;

struct Expression {
  enum Kind {
    Integer,   // 5
    String,    // "text"
    Symbol,    // #name           (name)
    List,      // [a, b]          (items)
    Variable,  // f               (name)
    Xtra,      // xtra "File"     (name)
    Function,  // new(...)        (name, items: the arguments)
    Property,  // f.Volume        (target, name)
    Method,    // f.FileFind(...) (target, name, items: the arguments)
    Index,     // list[i]         (target, items: the index)
    Binary,    // a = b, a & b, a and b (name: the operator, items: both sides)
    Not,       // not a           (target)
  };
  Kind kind;
  long integer = 0;
  std::string name;  // a string's bytes, or the name that the kind names
  ExpressionPtr target;
  std::vector<ExpressionPtr> items;
};

struct Statement;
using StatementPtr = std::unique_ptr<Statement>;
using Block = std::vector<StatementPtr>;

struct Statement {
  enum Kind {
    Put,          // put value
    Assign,       // name = value
    SetProperty,  // target.name = value
    Evaluate,     // a call whose result is dropped
    If,           // if value then body [else otherwise] end if
    RepeatWhile,  // repeat while value: body end repeat
    RepeatRange,  // repeat with name = value to limit: body end repeat
    RepeatIn,     // repeat with name in value: body end repeat
    ExitRepeat,   // exit repeat
  };
  Kind kind;
  std::string name;       // the variable or the property
  ExpressionPtr target;   // the object of SetProperty
  ExpressionPtr value;    // what is put or given; the condition; the start; the list
  ExpressionPtr limit;    // the end of a RepeatRange
  Block body;
  Block otherwise;        // the else branch of If
};

}  // namespace xtrahost
