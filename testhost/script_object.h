// What a host script does with a script object: call its methods, read and
// write its properties, with host values that release themselves.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "test_host.h"

namespace testhost {

// A host value that the holder owns one reference to.
class Value {
 public:
  Value() = default;
  Value(TestHost& host, MoaMmValue v) : host_(&host), v_(v) {}
  ~Value() { Reset(); }
  Value(Value&& other) noexcept : host_(other.host_), v_(other.v_) { other.host_ = nullptr; }
  Value& operator=(Value&& other) noexcept;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;

  const MoaMmValue& Raw() const { return v_; }
  MoaMmValue* Out() { return &v_; }
  ValueType Type() const { return ValueStore::TypeOf(v_); }
  MoaLong Int() const { return ValueStore::IntegerOf(v_); }
  double Float() const { return ValueStore::FloatOf(v_); }
  std::string Str() const;          // a string's bytes, or ""
  std::vector<std::string> Strings() const;  // a list of strings
  std::vector<std::pair<std::string, std::string>> Props() const;  // symbol keys, string items
  std::string Format() const { return host_ ? host_->values.Format(v_) : "<Void>"; }
  void Reset();

 private:
  TestHost* host_ = nullptr;
  MoaMmValue v_ = ValueStore::Void();
};

// An argument as a host script writes it: an integer, a string, or a value.
struct Arg {
  Arg(int i) : kind(kInt), i(i) {}
  Arg(const char* s) : kind(kText), s(s) {}
  Arg(const std::string& s) : kind(kText), s(s) {}
  Arg(const MoaMmValue& v) : kind(kRaw), raw(v) {}
  enum Kind { kInt, kText, kRaw } kind;
  int i = 0;
  std::string s;
  MoaMmValue raw = {};
};

struct Answer {
  MoaError status;
  Value value;
};

class ScriptObject {
 public:
  // Takes over the reference held by an object value, such as New()'s result.
  ScriptObject(TestHost& host, MoaMmValue object);
  ~ScriptObject();
  ScriptObject(const ScriptObject&) = delete;
  ScriptObject& operator=(const ScriptObject&) = delete;

  explicit operator bool() const { return object_ != nullptr; }
  IMoaMmXValue* XValue() const { return object_; }
  TestHost& Host() { return host_; }

  Answer Call(const std::string& method, std::initializer_list<Arg> args = {});
  // For arguments whose number is known only at run time (a script's call).
  Answer Call(const std::string& method, const std::vector<Arg>& args);
  Answer Get(const std::string& prop, std::initializer_list<Arg> index = {});
  MoaError Set(const std::string& prop, const Arg& value, std::initializer_list<Arg> index = {});

 private:
  struct Args;
  Answer Call(const std::string& method, const Arg* args, size_t count);
  TestHost& host_;
  Value value_;
  IMoaMmXValue* object_ = nullptr;
};

}  // namespace testhost
