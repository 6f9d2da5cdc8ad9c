// Runs the message window's statements against the session's Xtras. Values
// are host values (integers, strings, symbols, lists, objects) owned by the
// interpreter's variables; an Xtra itself (xtra "File") is a value only for
// new. put prints a value in the host's notation, with a string's carriage
// returns shown as line breaks, as the message window shows them.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "example_elements.h"
#include "host_session.h"
#include "script_object.h"
#include "script_syntax.h"

namespace xtrahost {

class Interpreter {
 public:
  Interpreter(HostSession& session, ExampleElements& elements, FILE* out);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Runs one statement. A failure is printed as "-- Error: ..." and gives
  // false; the interpreter stays usable.
  bool Run(const Statement& statement);
  // Gives the variable `name` the value, as an assignment would.
  void Bind(const std::string& name, testhost::Value value);

 private:
  struct Datum;
  Datum Evaluate(const Expression& expression);
  Datum Copy(const Datum& datum);
  Datum CallFunction(const Expression& call);
  Datum MakeExampleElement(const Expression& call);
  Datum ReadProperty(const Expression& read);
  Datum CallMethod(const Expression& call);
  void WriteProperty(const Statement& write);
  Datum New(const Datum& xtra);
  std::string TypeNameOf(const Datum& object);
  testhost::TestHost& Host() { return session_.Host(); }

  HostSession& session_;
  ExampleElements& elements_;
  FILE* out_;
  std::map<std::string, Datum> variables_;
};

}  // namespace xtrahost
