// Runs the message window's statements against the session's Xtras. Values
// are host values (integers, strings, symbols, lists, objects) owned by the
// interpreter's variables; an Xtra itself (xtra "File") is a value only for
// new. put prints a value in the host's notation, with a string's carriage
// returns shown as line breaks, as the message window shows them.
// Conditions are integers, true when not 0; comparisons give 1 or 0 and
// compare strings without regard to case, as the host's language does.
#pragma once

#include <cstdio>
#include <functional>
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

  // Runs one statement, a block with all it holds. A failure is printed as
  // "-- Error: ..." and gives false; a failure inside a block ends the whole
  // statement. The interpreter stays usable.
  bool Run(const Statement& statement);
  // Gives the variable `name` the value, as an assignment would.
  void Bind(const std::string& name, testhost::Value value);
  // Called after every method call that succeeded, with its object and the
  // method's name as the statement spelled it.
  using MethodObserver = std::function<void(IMoaMmXValue* object, const std::string& method)>;
  void ObserveMethods(MethodObserver observer) { methodObserver_ = std::move(observer); }

 private:
  struct Datum;
  // Why a block stops early: exit repeat.
  enum class Flow { Next, ExitRepeat };
  Flow Execute(const Statement& statement);
  Flow ExecuteBlock(const Block& block);
  void Repeat(const Statement& loop);
  bool IsTrue(const Expression& condition);
  Datum Evaluate(const Expression& expression);
  Datum Integer(long value);
  Datum BinaryOperation(const Expression& operation);
  Datum Element(const Expression& index);
  Datum CountOf(const Expression& call);
  Datum Wait(const Expression& call);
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
  MethodObserver methodObserver_;
};

}  // namespace xtrahost
