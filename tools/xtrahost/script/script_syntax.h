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
  };
  Kind kind;
  long integer = 0;
  std::string name;  // a string's bytes, or the name that the kind names
  ExpressionPtr target;
  std::vector<ExpressionPtr> items;
};

struct Statement {
  enum Kind {
    Put,          // put value
    Assign,       // name = value
    SetProperty,  // target.name = value
    Evaluate,     // a call whose result is dropped
  };
  Kind kind;
  std::string name;       // the variable or the property
  ExpressionPtr target;   // the object of SetProperty
  ExpressionPtr value;
};

}  // namespace xtrahost
