/*
 * Lets C++ code drive a script object as a script would: names become symbols, literals become
 * host values, and the object's handler or property entry is called directly. Each call builds its
 * argument list on the stack and releases the strings made for it on return. The status and the
 * result come back together, the result wrapped in a value tied to the host, whose readers copy
 * text, lists and property lists into standard containers.
 */
#include "script_object.h"

namespace testhost {

Value& Value::operator=(Value&& other) noexcept {
  // Self-assignment must be skipped, since Reset would release the very value about to be taken.
  if (this != &other) {
    Reset();
    host_ = other.host_;
    v_ = other.v_;
    // A null host marks a value that owns nothing, so the source's own Reset no longer releases
    // what moved here.
    other.host_ = nullptr;
  }
  return *this;
}

void Value::Reset() {
  if (host_) host_->values.Release(v_);
  host_ = nullptr;
  v_ = ValueStore::Void();
}

// Any value that is not a string gives an empty string, so the two look alike to the caller.
std::string Value::Str() const {
  HeapValue* heap = ValueStore::Heap(v_);
  return heap && heap->type == kString ? heap->text : std::string();
}

std::vector<std::string> Value::Strings() const {
  std::vector<std::string> out;
  HeapValue* heap = ValueStore::Heap(v_);
  if (!heap || heap->type != kList) return out;
  for (const MoaMmValue& item : heap->items) {
    HeapValue* s = ValueStore::Heap(item);
    // Strings are taken as they are; other items go through the host's formatter.
    out.push_back(s && s->type == kString ? s->text : host_->values.Format(item));
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> Value::Props() const {
  std::vector<std::pair<std::string, std::string>> out;
  HeapValue* heap = ValueStore::Heap(v_);
  if (!heap || heap->type != kPropList) return out;
  for (const auto& prop : heap->props) {
    HeapValue* s = ValueStore::Heap(prop.second);
    out.push_back({host_->values.SymbolName(prop.first.word[1]),
                   s && s->type == kString ? s->text : host_->values.Format(prop.second)});
  }
  return out;
}

// Host values for a call's arguments, made from the script's literals and
// released after the call.
struct ScriptObject::Args {
  // Slot 0 is the object itself, so the script's first argument is in slot 1. `owned` runs
  // parallel to `values` and marks only strings created here; raw values and the object stay the
  // caller's to release.
  Args(TestHost& host, const MoaMmValue& me, std::initializer_list<Arg> args)
      : Args(host, me, args.begin(), args.size()) {}
  Args(TestHost& host, const MoaMmValue& me, const Arg* args, size_t count) : host(host) {
    values.push_back(me);
    owned.push_back(false);
    for (const Arg* end = args + count; args != end; ++args) {
      const Arg& a = *args;
      switch (a.kind) {
        case Arg::kInt: values.push_back(ValueStore::Integer(a.i)); break;
        case Arg::kText: values.push_back(host.values.String(a.s)); break;
        case Arg::kRaw: values.push_back(a.raw); break;
      }
      owned.push_back(a.kind == Arg::kText);
    }
  }
  ~Args() {
    for (size_t i = 0; i < values.size(); ++i)
      if (owned[i]) host.values.Release(values[i]);
  }
  TestHost& host;
  std::vector<MoaMmValue> values;
  std::vector<bool> owned;
};

ScriptObject::ScriptObject(TestHost& host, MoaMmValue object) : host_(host), value_(host, object) {
  HeapValue* heap = ValueStore::Heap(object);
  if (heap && heap->type == kObject) object_ = heap->object;
}

ScriptObject::~ScriptObject() = default;

Answer ScriptObject::Call(const std::string& method, std::initializer_list<Arg> args) {
  return Call(method, args.begin(), args.size());
}

Answer ScriptObject::Call(const std::string& method, const std::vector<Arg>& args) {
  return Call(method, args.data(), args.size());
}

Answer ScriptObject::Call(const std::string& method, const Arg* args, size_t count) {
  Args list(host_, value_.Raw(), args, count);
  MoaMmCallInfo call = {};
  call.methodSelector = static_cast<MoaLong>(host_.values.Symbol(method));
  call.resultValue = ValueStore::Void();
  // The count includes the object: two script arguments make it 3.
  call.nargs = static_cast<MoaLong>(list.values.size());
  call.pArgs = list.values.data();
  MoaError status = object_->CallHandler(&call);
  return Answer{status, Value(host_, call.resultValue)};
}

Answer ScriptObject::Get(const std::string& prop, std::initializer_list<Arg> index) {
  Args list(host_, value_.Raw(), index);
  MoaMmValue result = ValueStore::Void();
  // Properties take the indexes alone, so slot 0 is skipped: one index gives two slots and a count
  // of 1.
  MoaError status = object_->GetProp(nullptr, host_.values.Symbol(prop),
                                     static_cast<MoaLong>(list.values.size() - 1),
                                     list.values.data() + 1, &result);
  return Answer{status, Value(host_, result)};
}

MoaError ScriptObject::Set(const std::string& prop, const Arg& value,
                           std::initializer_list<Arg> index) {
  Args list(host_, value_.Raw(), index);
  Args newValue(host_, value_.Raw(), {value});
  // Slot 1 holds the new value, after the object. Both lists outlive the call, as their
  // destructors run after it returns.
  return object_->SetProp(host_.values.Symbol(prop), static_cast<MoaLong>(list.values.size() - 1),
                          list.values.data() + 1, &newValue.values[1]);
}

}  // namespace testhost
