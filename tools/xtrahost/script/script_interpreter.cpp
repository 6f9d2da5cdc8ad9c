/*
 * Runs parsed statements against the loaded Xtras. Run takes one top-level statement; Execute acts
 * on its kind and Evaluate turns expressions into a Datum, both calling themselves for nested
 * parts. Variables live in variables_ from one Run to the next. A failure anywhere below is thrown
 * and ends in Run, which prints it and returns false, while exit repeat travels up as a Flow
 * result. A raw value borrowed from a variable or a list gets an AddRef before a new Value is made
 * from it, so that each holder has a reference of its own.
 */
#include "script_interpreter.h"

#include <optional>
#include <stdexcept>

#include "message_pump.h"
#include "moa_errors.h"
#include "script_object.h"
#include "script_parser.h"

namespace xtrahost {
namespace {

using testhost::ValueStore;

// A statement that cannot run; the message says why.
class RunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Three common codes are put into words with the number in parentheses; any other status shows its
// number alone. The number has eight digits, so with "0x" and the closing null it takes 11 of the
// 16 bytes.
std::string StatusText(MoaError status) {
  char hex[16];
  snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(status));
  switch (status) {
    case kMoaMmErr_PropertyNotFound: return std::string("no such property (") + hex + ")";
    case kMoaMmErr_FunctionNotFound: return std::string("no such method (") + hex + ")";
    case kMoaMmErr_NotSupported: return std::string("not supported (") + hex + ")";
    default: return std::string("status ") + hex;
  }
}

// The message window ends lines of a string at its carriage returns.
std::string AsMessageWindowText(std::string text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // In "a\r\nb" the return is erased and the line feed moves into its place, which the loop then
    // steps over; in "a\rb" the return itself becomes the line feed. Either way one line end is
    // left.
    if (text[i] != '\r') continue;
    if (i + 1 < text.size() && text[i + 1] == '\n')
      text.erase(i, 1);
    else
      text[i] = '\n';
  }
  return text;
}

// The object of a member access, as a script object of its own reference.
std::unique_ptr<testhost::ScriptObject> Target(testhost::TestHost& host, const MoaMmValue& value) {
  // The script object gets a reference besides the one that the caller's Datum holds, so the two
  // can go in either order.
  host.values.AddRef(value);
  return std::make_unique<testhost::ScriptObject>(host, value);
}

}  // namespace

// A host value, or an Xtra (then `xtra` is set and the value is void).
struct Interpreter::Datum {
  testhost::Value value;
  testhost::XtraModule* xtra = nullptr;
  // The name as the script wrote it, which may differ in case from the registered one; put and the
  // error messages show it.
  std::string xtraName;

  bool IsObject() const { return !xtra && value.Type() == testhost::kObject; }
};

Interpreter::Interpreter(HostSession& session, ExampleElements& elements, FILE* out)
    : session_(session), elements_(elements), out_(out) {}

// The objects go while their modules are still loaded.
Interpreter::~Interpreter() { variables_.clear(); }

// True if the statement ran to its end. An ExitRepeat that gets this far met no loop on its way
// up, so it is reported like any other error. Output is flushed on both paths before returning.
bool Interpreter::Run(const Statement& statement) {
  try {
    if (Execute(statement) == Flow::ExitRepeat) throw RunError("exit repeat outside a repeat");
    fflush(out_);
    return true;
  } catch (const std::exception& error) {
    fprintf(out_, "-- Error: %s\n", error.what());
    fflush(out_);
    return false;
  }
}

// The result tells the enclosing block whether to go on. Only an exit repeat, or an if whose block
// ran into one, gives ExitRepeat; a loop uses up its own and gives Next.
Interpreter::Flow Interpreter::Execute(const Statement& statement) {
  switch (statement.kind) {
    case Statement::Put: {
      Datum value = Evaluate(*statement.value);
      std::string text = value.xtra ? "<Xtra \"" + value.xtraName + "\">" : value.value.Format();
      fprintf(out_, "%s\n", AsMessageWindowText(text).c_str());
      fflush(out_);
      break;
    }
    case Statement::Assign:
      // The right side is evaluated before the variable is looked up (C++17 order), so an
      // expression that throws neither creates the variable nor changes its old value.
      variables_[statement.name] = Evaluate(*statement.value);
      break;
    case Statement::SetProperty:
      WriteProperty(statement);
      break;
    case Statement::Evaluate:
      Evaluate(*statement.value);
      break;
    case Statement::If:
      // The block's flow is passed on, so that an exit repeat inside an if reaches the loop around
      // it.
      return ExecuteBlock(IsTrue(*statement.value) ? statement.body : statement.otherwise);
    case Statement::RepeatWhile:
    case Statement::RepeatRange:
    case Statement::RepeatIn:
      Repeat(statement);
      break;
    case Statement::ExitRepeat:
      return Flow::ExitRepeat;
  }
  return Flow::Next;
}

Interpreter::Flow Interpreter::ExecuteBlock(const Block& block) {
  for (const StatementPtr& statement : block)
    if (Execute(*statement) == Flow::ExitRepeat) return Flow::ExitRepeat;
  return Flow::Next;
}

// The loop's messages are handled on every round, so that a loop that waits
// for a player keeps the stage answering.
void Interpreter::Repeat(const Statement& loop) {
  switch (loop.kind) {
    case Statement::RepeatWhile:
      while (IsTrue(*loop.value)) {
        if (ExecuteBlock(loop.body) == Flow::ExitRepeat) return;
        PumpPendingMessages();
      }
      return;
    case Statement::RepeatRange: {
      // Both ends are evaluated once, before the first round, so changes that the body makes to
      // their variables do not move the limit.
      Datum from = Evaluate(*loop.value), to = Evaluate(*loop.limit);
      if (from.xtra || to.xtra || from.value.Type() != testhost::kInteger ||
          to.value.Type() != testhost::kInteger)
        throw RunError("repeat with " + loop.name + " = a to b counts from one integer to another");
      // Counted in 64 bits, so that a limit of the largest integer ends.
      for (long long i = from.value.Int(); i <= to.value.Int(); ++i) {
        // The count is kept in i, so the body may assign to the loop variable without changing the
        // number of rounds. From 1 to 3 the variable ends as 3; from 3 to 1 there is no round and
        // it is not set.
        variables_[loop.name] = Integer(static_cast<long>(i));
        if (ExecuteBlock(loop.body) == Flow::ExitRepeat) return;
        PumpPendingMessages();
      }
      return;
    }
    case Statement::RepeatIn: {
      Datum list = Evaluate(*loop.value);
      // An Xtra carries no list value, so it gets a null heap and shares the error below with
      // other values that are no list.
      const testhost::HeapValue* heap =
          list.xtra ? nullptr : ValueStore::Heap(list.value.Raw());
      if (!heap || (heap->type != testhost::kList && heap->type != testhost::kPropList))
        throw RunError("repeat with " + loop.name + " in a list: " +
                       (list.xtra ? "an Xtra" : list.value.Format()) + " is no list");
      // The list is held for the whole loop; the body may change the variable.
      const size_t count = heap->type == testhost::kList ? heap->items.size() : heap->props.size();
      for (size_t i = 0; i < count; ++i) {
        // A property list gives its values here, not its property names.
        const MoaMmValue& item = heap->type == testhost::kList ? heap->items[i] : heap->props[i].second;
        // The list keeps its own reference; this one belongs to the loop variable, which may
        // outlive the list.
        Host().values.AddRef(item);
        Datum element;
        element.value = testhost::Value(Host(), item);
        variables_[loop.name] = std::move(element);
        if (ExecuteBlock(loop.body) == Flow::ExitRepeat) return;
        PumpPendingMessages();
      }
      return;
    }
    default:
      return;
  }
}

// Any integer but 0 is true. Strings, objects, VOID and Xtras are errors and do not count as
// false.
bool Interpreter::IsTrue(const Expression& condition) {
  Datum value = Evaluate(condition);
  if (value.xtra || value.value.Type() != testhost::kInteger)
    throw RunError("a condition is an integer, not " +
                   (value.xtra ? "an Xtra" : value.value.Format()));
  return value.value.Int() != 0;
}

Interpreter::Datum Interpreter::Integer(long value) {
  Datum datum;
  datum.value = testhost::Value(Host(), ValueStore::Integer(value));
  return datum;
}

void Interpreter::Bind(const std::string& name, testhost::Value value) {
  Datum datum;
  datum.value = std::move(value);
  // Names in statements are looked up just as the parser gives them, so a name bound from outside
  // is folded here to match. An earlier value of the same name is replaced.
  variables_[FoldCase(name)] = std::move(datum);
}

// Gives a Datum of its own for every kind of expression, or throws. Operands are evaluated by
// recursion, so an error deep inside ends the whole statement.
Interpreter::Datum Interpreter::Evaluate(const Expression& e) {
  Datum datum;
  switch (e.kind) {
    case Expression::Integer:
      datum.value = testhost::Value(Host(), ValueStore::Integer(e.integer));
      break;
    case Expression::String:
      datum.value = testhost::Value(Host(), Host().values.String(e.name));
      break;
    case Expression::Symbol:
      datum.value =
          testhost::Value(Host(), ValueStore::SymbolValue(Host().values.Symbol(e.name)));
      break;
    case Expression::List: {
      // raw only borrows the values, so items has to keep the evaluated elements until the list
      // has been built.
      std::vector<Datum> items;
      std::vector<MoaMmValue> raw;
      for (const ExpressionPtr& item : e.items) {
        items.push_back(Evaluate(*item));
        // An Xtra's Datum has a void value, so without this check the list would quietly get VOID
        // in its place.
        if (items.back().xtra) throw RunError("an Xtra cannot stand in a list");
        raw.push_back(items.back().value.Raw());
      }
      datum.value = testhost::Value(Host(), Host().values.List(raw));
      break;
    }
    case Expression::Variable: {
      auto found = variables_.find(e.name);
      if (found == variables_.end()) throw RunError("variable " + e.name + " has no value");
      // The variable keeps its value; the expression works on a copy with its own reference.
      datum = Copy(found->second);
      break;
    }
    case Expression::Xtra:
      datum.xtra = session_.FindXtra(e.name);
      if (!datum.xtra) {
        // The message lists the loaded names, joined with commas, so that a misspelt name is easy
        // to spot.
        std::string loaded;
        for (const std::string& name : session_.XtraNames())
          loaded += (loaded.empty() ? "" : ", ") + name;
        throw RunError("no Xtra \"" + e.name + "\" (loaded: " +
                       (loaded.empty() ? "none" : loaded) + ")");
      }
      datum.xtraName = e.name;
      break;
    case Expression::Function:
      datum = CallFunction(e);
      break;
    case Expression::Property:
      datum = ReadProperty(e);
      break;
    case Expression::Method:
      datum = CallMethod(e);
      break;
    case Expression::Index:
      datum = Element(e);
      break;
    case Expression::Binary:
      datum = BinaryOperation(e);
      break;
    case Expression::Not:
      datum = Integer(IsTrue(*e.target) ? 0 : 1);
      break;
  }
  return datum;
}

namespace {

// A value as & joins it: a string's text, an integer in decimal, a symbol's
// name, anything else as put shows it.
std::string Joinable(testhost::TestHost& host, const testhost::Value& value) {
  switch (value.Type()) {
    case testhost::kString: return value.Str();
    case testhost::kSymbol: return host.values.SymbolName(ValueStore::IntegerOf(value.Raw()));
    default: return value.Format();
  }
}

// -1, 0 or 1 as a is before, the same as, or after b; nothing for values
// that have no order between them. Strings compare without regard to case.
std::optional<int> Order(const testhost::Value& a, const testhost::Value& b) {
  // Values of different types have no order, so 1 < "2" ends in an error and not in a guess;
  // nothing is converted.
  if (a.Type() != b.Type()) return std::nullopt;
  switch (a.Type()) {
    case testhost::kInteger: return a.Int() < b.Int() ? -1 : a.Int() > b.Int() ? 1 : 0;
    case testhost::kString: {
      // _stricmp promises only the sign of its result, which is brought down to -1, 0 or 1.
      int order = _stricmp(a.Str().c_str(), b.Str().c_str());
      return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    default: return std::nullopt;
  }
}

// Whether a and b are the same value: as ordered, or the same symbol, the
// same object, both VOID, lists of the same items.
bool Same(const testhost::Value& a, const testhost::Value& b) {
  // Integers and strings are settled here, so "ABC" equals "abc". For 1 and "1" there is no order,
  // and the type check below makes them different.
  if (std::optional<int> order = Order(a, b)) return *order == 0;
  if (a.Type() != b.Type()) return false;
  switch (a.Type()) {
    case testhost::kVoid: return true;
    case testhost::kSymbol: return a.Raw().word[1] == b.Raw().word[1];
    // Compares the objects themselves and not their heap records, so two values that refer to one
    // object are equal.
    case testhost::kObject: return ValueStore::Heap(a.Raw())->object == ValueStore::Heap(b.Raw())->object;
    // Lists are compared by the text that Format gives for each, not item by item through Order.
    default: return a.Format() == b.Format();
  }
}

}  // namespace

Interpreter::Datum Interpreter::BinaryOperation(const Expression& operation) {
  const std::string& op = operation.name;
  // The right side is evaluated only if the left has not settled the result, so a left condition
  // can guard a right one that would fail. "or" below works the same way.
  if (op == "and") return Integer(IsTrue(*operation.items[0]) && IsTrue(*operation.items[1]));
  if (op == "or") return Integer(IsTrue(*operation.items[0]) || IsTrue(*operation.items[1]));
  Datum left = Evaluate(*operation.items[0]);
  Datum right = Evaluate(*operation.items[1]);
  if (left.xtra || right.xtra) throw RunError("an Xtra has no value for \"" + op + "\"");
  // "a" & 1 gives "a1" and "a" && 1 gives "a 1".
  if (op == "&" || op == "&&") {
    std::string text = Joinable(Host(), left.value) + (op == "&&" ? " " : "") +
                       Joinable(Host(), right.value);
    Datum joined;
    joined.value = testhost::Value(Host(), Host().values.String(text));
    return joined;
  }
  // Equality comes before the order check because it has an answer for any two values, while the
  // comparisons below refuse values without an order.
  if (op == "=") return Integer(Same(left.value, right.value));
  if (op == "<>") return Integer(!Same(left.value, right.value));
  std::optional<int> order = Order(left.value, right.value);
  if (!order)
    throw RunError(left.value.Format() + " and " + right.value.Format() + " have no order");
  if (op == "<") return Integer(*order < 0);
  if (op == "<=") return Integer(*order <= 0);
  if (op == ">") return Integer(*order > 0);
  // Whatever operator is left is taken as ">=", so a new one has to be handled above this line.
  return Integer(*order >= 0);
}

// list[i], counted from 1; a property list gives its i-th value.
Interpreter::Datum Interpreter::Element(const Expression& index) {
  Datum list = Evaluate(*index.target);
  Datum position = Evaluate(*index.items[0]);
  const testhost::HeapValue* heap = list.xtra ? nullptr : ValueStore::Heap(list.value.Raw());
  if (!heap || (heap->type != testhost::kList && heap->type != testhost::kPropList))
    throw RunError((list.xtra ? "an Xtra" : list.value.Format()) + " is no list to index");
  if (position.xtra || position.value.Type() != testhost::kInteger)
    throw RunError("a list's index is an integer");
  const size_t count = heap->type == testhost::kList ? heap->items.size() : heap->props.size();
  const long i = position.value.Int();
  // i < 1 is tested first, so a negative index does not reach the cast to size_t. With 3 items, 1
  // to 3 pass and read places 0 to 2.
  if (i < 1 || static_cast<size_t>(i) > count)
    throw RunError("index " + std::to_string(i) + " is outside the list of " +
                   std::to_string(count));
  const MoaMmValue& item = heap->type == testhost::kList ? heap->items[i - 1] : heap->props[i - 1].second;
  // The list may be a temporary, as in [1, 2][1], and go when this returns, so the element needs a
  // reference of its own.
  Host().values.AddRef(item);
  Datum element;
  element.value = testhost::Value(Host(), item);
  return element;
}

Interpreter::Datum Interpreter::CountOf(const Expression& call) {
  Datum list;
  // With no argument or several, nothing is evaluated and heap stays null, which leads to the same
  // message as a value that is no list.
  if (call.items.size() == 1) list = Evaluate(*call.items[0]);
  const testhost::HeapValue* heap =
      call.items.size() == 1 && !list.xtra ? ValueStore::Heap(list.value.Raw()) : nullptr;
  if (!heap || (heap->type != testhost::kList && heap->type != testhost::kPropList))
    throw RunError("count takes a list, as in count([1, 2])");
  return Integer(static_cast<long>(heap->type == testhost::kList ? heap->items.size()
                                                                  : heap->props.size()));
}

// wait(ms): xtrahost's own pause, in which the thread's windows (the stage,
// a player's video window) go on handling their messages.
Interpreter::Datum Interpreter::Wait(const Expression& call) {
  Datum time;
  if (call.items.size() == 1) time = Evaluate(*call.items[0]);
  // A negative time must be refused before the cast to DWORD, where -1 would turn into 4294967295
  // milliseconds. 0 is allowed: it handles the waiting messages once and returns.
  if (call.items.size() != 1 || time.xtra || time.value.Type() != testhost::kInteger ||
      time.value.Int() < 0)
    throw RunError("wait takes the milliseconds to wait, as in wait(500)");
  PumpMessagesFor(static_cast<DWORD>(time.value.Int()));
  return Datum();
}

Interpreter::Datum Interpreter::Copy(const Datum& datum) {
  Datum copy;
  copy.xtra = datum.xtra;
  copy.xtraName = datum.xtraName;
  // Both Datums end up with the same raw value, so the copy takes a reference before it is
  // wrapped.
  Host().values.AddRef(datum.value.Raw());
  copy.value = testhost::Value(Host(), datum.value.Raw());
  return copy;
}

Interpreter::Datum Interpreter::New(const Datum& xtra) {
  if (!xtra.xtra) throw RunError("new needs an Xtra, as in new(xtra \"File\")");
  Datum object;
  object.value = testhost::Value(Host(), xtra.xtra->New());
  // A failed creation shows itself only by a result that is not an object, so that is what is
  // tested.
  if (!object.IsObject()) throw RunError("new(xtra \"" + xtra.xtraName + "\") made no object");
  return object;
}

Interpreter::Datum Interpreter::CallFunction(const Expression& call) {
  if (call.name == "new") {
    if (call.items.size() != 1) throw RunError("new takes one Xtra, as in new(xtra \"File\")");
    return New(Evaluate(*call.items[0]));
  }
  if (call.name == "imagefilter") return MakeExampleElement(call);
  if (call.name == "count") return CountOf(call);
  if (call.name == "wait") return Wait(call);
  throw RunError("there is no function " + call.name + "()");
}

// imagefilter("edges"): the address of a new example element, as Pointer
// gives addresses.
Interpreter::Datum Interpreter::MakeExampleElement(const Expression& call) {
  Datum kind;
  if (call.items.size() == 1) kind = Evaluate(*call.items[0]);
  // kind is still void unless there was exactly one argument, so this one check also catches a
  // wrong number of them.
  if (kind.xtra || kind.value.Type() != testhost::kString)
    throw RunError("imagefilter takes the name of a filter, as in imagefilter(\"invert\")");
  // The script gets nothing but the address as an integer. elements_ stays the owner, so the
  // element lives on when the variable holding the number changes or goes.
  void* element = elements_.Make(kind.value.Str());
  Datum address;
  address.value = testhost::Value(
      Host(), ValueStore::Integer(static_cast<MoaLong>(reinterpret_cast<intptr_t>(element))));
  return address;
}

// The Datum must hold an object, since its heap record is used unchecked; the callers test
// IsObject first. An object whose type has no name is called "the object".
std::string Interpreter::TypeNameOf(const Datum& object) {
  MoaMmSymbol type = 0;
  ValueStore::Heap(object.value.Raw())->object->GetTypeName(&type);
  std::string name = Host().values.SymbolName(type);
  return name.empty() ? "the object" : name;
}

Interpreter::Datum Interpreter::ReadProperty(const Expression& read) {
  Datum target = Evaluate(*read.target);
  if (!target.IsObject())
    throw RunError(target.value.Format() + " is not an object; it has no property " + read.name);
  testhost::Answer answer = Target(Host(), target.value.Raw())->Get(read.name);
  // A missing property gets a sentence with the type's name, as it is usually a spelling mistake;
  // other failures show the status.
  if (answer.status == kMoaMmErr_PropertyNotFound)
    throw RunError(TypeNameOf(target) + " has no property \"" + read.name + "\"");
  if (answer.status != kMoaErr_NoErr)
    throw RunError(TypeNameOf(target) + "." + read.name + ": " + StatusText(answer.status));
  Datum result;
  result.value = std::move(answer.value);
  return result;
}

Interpreter::Datum Interpreter::CallMethod(const Expression& call) {
  Datum target = Evaluate(*call.target);
  // xtra("File").new() does the same as new(xtra "File"). With arguments it is not taken here and
  // ends in the error below.
  if (target.xtra && _stricmp(call.name.c_str(), "new") == 0 && call.items.empty())
    return New(target);
  if (!target.IsObject())
    throw RunError((target.xtra ? "xtra \"" + target.xtraName + "\"" : target.value.Format()) +
                   " is not an object; it has no method " + call.name);
  // args holds raw values without references, so the Datums in arguments have to stay alive until
  // Call has returned.
  std::vector<Datum> arguments;
  std::vector<testhost::Arg> args;
  for (const ExpressionPtr& item : call.items) {
    arguments.push_back(Evaluate(*item));
    if (arguments.back().xtra) throw RunError("an Xtra cannot be handed to a method");
  }
  for (const Datum& argument : arguments) args.emplace_back(argument.value.Raw());
  std::unique_ptr<testhost::ScriptObject> object = Target(Host(), target.value.Raw());
  testhost::Answer answer = object->Call(call.name, args);
  if (answer.status == kMoaMmErr_FunctionNotFound)
    throw RunError(TypeNameOf(target) + " has no method \"" + call.name + "\"");
  if (answer.status != kMoaErr_NoErr)
    throw RunError(TypeNameOf(target) + "." + call.name + "(): " + StatusText(answer.status));
  // Told only of calls that succeeded, and while object still holds its reference, so the observer
  // can use the object during the call.
  if (methodObserver_) methodObserver_(object->XValue(), call.name);
  Datum result;
  result.value = std::move(answer.value);
  return result;
}

void Interpreter::WriteProperty(const Statement& write) {
  Datum target = Evaluate(*write.target);
  // The target is checked before the right side is evaluated, so in an assignment to something
  // that is no object the right side's calls do not run.
  if (!target.IsObject())
    throw RunError(target.value.Format() + " is not an object; it has no property " + write.name);
  Datum value = Evaluate(*write.value);
  if (value.xtra) throw RunError("an Xtra cannot be the value of a property");
  MoaError status = Target(Host(), target.value.Raw())->Set(write.name, value.value.Raw());
  if (status == kMoaMmErr_PropertyNotFound)
    throw RunError(TypeNameOf(target) + " has no property \"" + write.name + "\" to set");
  if (status != kMoaErr_NoErr)
    throw RunError(TypeNameOf(target) + "." + write.name + " = ...: " + StatusText(status));
}

}  // namespace xtrahost
