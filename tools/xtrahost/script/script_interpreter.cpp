#include "script_interpreter.h"

#include <stdexcept>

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
  host.values.AddRef(value);
  return std::make_unique<testhost::ScriptObject>(host, value);
}

}  // namespace

// A host value, or an Xtra (then `xtra` is set and the value is void).
struct Interpreter::Datum {
  testhost::Value value;
  testhost::XtraModule* xtra = nullptr;
  std::string xtraName;

  bool IsObject() const { return !xtra && value.Type() == testhost::kObject; }
};

Interpreter::Interpreter(HostSession& session, ExampleElements& elements, FILE* out)
    : session_(session), elements_(elements), out_(out) {}

// The objects go while their modules are still loaded.
Interpreter::~Interpreter() { variables_.clear(); }

bool Interpreter::Run(const Statement& statement) {
  try {
    switch (statement.kind) {
      case Statement::Put: {
        Datum value = Evaluate(*statement.value);
        std::string text = value.xtra ? "<Xtra \"" + value.xtraName + "\">" : value.value.Format();
        fprintf(out_, "%s\n", AsMessageWindowText(text).c_str());
        break;
      }
      case Statement::Assign:
        variables_[statement.name] = Evaluate(*statement.value);
        break;
      case Statement::SetProperty:
        WriteProperty(statement);
        break;
      case Statement::Evaluate:
        Evaluate(*statement.value);
        break;
    }
    fflush(out_);
    return true;
  } catch (const std::exception& error) {
    fprintf(out_, "-- Error: %s\n", error.what());
    fflush(out_);
    return false;
  }
}

void Interpreter::Bind(const std::string& name, testhost::Value value) {
  Datum datum;
  datum.value = std::move(value);
  variables_[FoldCase(name)] = std::move(datum);
}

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
      std::vector<Datum> items;
      std::vector<MoaMmValue> raw;
      for (const ExpressionPtr& item : e.items) {
        items.push_back(Evaluate(*item));
        if (items.back().xtra) throw RunError("an Xtra cannot stand in a list");
        raw.push_back(items.back().value.Raw());
      }
      datum.value = testhost::Value(Host(), Host().values.List(raw));
      break;
    }
    case Expression::Variable: {
      auto found = variables_.find(e.name);
      if (found == variables_.end()) throw RunError("variable " + e.name + " has no value");
      datum = Copy(found->second);
      break;
    }
    case Expression::Xtra:
      datum.xtra = session_.FindXtra(e.name);
      if (!datum.xtra) {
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
  }
  return datum;
}

Interpreter::Datum Interpreter::Copy(const Datum& datum) {
  Datum copy;
  copy.xtra = datum.xtra;
  copy.xtraName = datum.xtraName;
  Host().values.AddRef(datum.value.Raw());
  copy.value = testhost::Value(Host(), datum.value.Raw());
  return copy;
}

Interpreter::Datum Interpreter::New(const Datum& xtra) {
  if (!xtra.xtra) throw RunError("new needs an Xtra, as in new(xtra \"File\")");
  Datum object;
  object.value = testhost::Value(Host(), xtra.xtra->New());
  if (!object.IsObject()) throw RunError("new(xtra \"" + xtra.xtraName + "\") made no object");
  return object;
}

Interpreter::Datum Interpreter::CallFunction(const Expression& call) {
  if (call.name == "new") {
    if (call.items.size() != 1) throw RunError("new takes one Xtra, as in new(xtra \"File\")");
    return New(Evaluate(*call.items[0]));
  }
  if (call.name == "imagefilter") return MakeExampleElement(call);
  throw RunError("there is no function " + call.name + "()");
}

// imagefilter("edges"): the address of a new example element, as Pointer
// gives addresses.
Interpreter::Datum Interpreter::MakeExampleElement(const Expression& call) {
  Datum kind;
  if (call.items.size() == 1) kind = Evaluate(*call.items[0]);
  if (kind.xtra || kind.value.Type() != testhost::kString)
    throw RunError("imagefilter takes the name of a filter, as in imagefilter(\"invert\")");
  void* element = elements_.Make(kind.value.Str());
  Datum address;
  address.value = testhost::Value(
      Host(), ValueStore::Integer(static_cast<MoaLong>(reinterpret_cast<intptr_t>(element))));
  return address;
}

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
  if (target.xtra && _stricmp(call.name.c_str(), "new") == 0 && call.items.empty())
    return New(target);
  if (!target.IsObject())
    throw RunError((target.xtra ? "xtra \"" + target.xtraName + "\"" : target.value.Format()) +
                   " is not an object; it has no method " + call.name);
  std::vector<Datum> arguments;
  std::vector<testhost::Arg> args;
  for (const ExpressionPtr& item : call.items) {
    arguments.push_back(Evaluate(*item));
    if (arguments.back().xtra) throw RunError("an Xtra cannot be handed to a method");
  }
  for (const Datum& argument : arguments) args.emplace_back(argument.value.Raw());
  testhost::Answer answer = Target(Host(), target.value.Raw())->Call(call.name, args);
  if (answer.status == kMoaMmErr_FunctionNotFound)
    throw RunError(TypeNameOf(target) + " has no method \"" + call.name + "\"");
  if (answer.status != kMoaErr_NoErr)
    throw RunError(TypeNameOf(target) + "." + call.name + "(): " + StatusText(answer.status));
  Datum result;
  result.value = std::move(answer.value);
  return result;
}

void Interpreter::WriteProperty(const Statement& write) {
  Datum target = Evaluate(*write.target);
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
