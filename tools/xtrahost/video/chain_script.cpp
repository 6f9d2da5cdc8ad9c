/*
 * Drives the script object through testhost's by-name Set, Get and Call, and turns a failed status
 * or an answer of the wrong type into an exception. The constructor makes object_, which the
 * members that reach the script use without a null check, so after Release() only Is() and
 * Release() itself may still be called. HandOutFilter() keeps the script's filter object in
 * handedTo_, while its caller gets a separate reference to the filter.
 */
#include "chain_script.h"

#include <cstdint>
#include <stdexcept>

#include "text.h"

namespace xtrahost {

ChainScript::ChainScript(HostSession& session) : session_(session) {
  testhost::XtraModule* xtra = session.FindXtra("FrameSieveChain");
  if (!xtra) throw std::runtime_error("no FrameSieveChain Xtra was loaded");
  object_ = std::make_unique<testhost::ScriptObject>(session.Host(), xtra->New());
  if (!*object_) throw std::runtime_error("new(xtra \"FrameSieveChain\") made no object");
}

ChainScript::~ChainScript() { Release(); }

void ChainScript::SetProperty(const std::string& name, int value) {
  MoaError status = object_->Set(name, value);
  if (status != kMoaErr_NoErr)
    throw std::runtime_error("FrameSieveChain." + name + " = " + std::to_string(value) +
                             " failed with status " + Hex(status));
}

int ChainScript::Property(const std::string& name) {
  testhost::Answer answer = object_->Get(name);
  // The type is checked besides the status, so a property that holds something other than an
  // integer also throws.
  if (answer.status != kMoaErr_NoErr || answer.value.Type() != testhost::kInteger)
    throw std::runtime_error("FrameSieveChain." + name + " gives no integer (status " +
                             Hex(answer.status) + ")");
  return answer.value.Int();
}

void ChainScript::Append(void* element) {
  // Addresses travel as the pointer-sized integers that Pointer reports.
  const int address = static_cast<int>(reinterpret_cast<intptr_t>(element));
  testhost::Answer answer = object_->Call("AppendFilter", {address});
  if (answer.status != kMoaErr_NoErr)
    throw std::runtime_error("FrameSieveChain.AppendFilter() failed with status " +
                             Hex(answer.status));
}

testhost::Value ChainScript::ObjectValue() {
  testhost::TestHost& host = session_.Host();
  return testhost::Value(host, host.values.Object(object_->XValue()));
}

// Another module takes the filter from the object as a player's AddFilter
// does: its Pointer is the filter's IBaseFilter interface.
Microsoft::WRL::ComPtr<IBaseFilter> ChainScript::HandOutFilter() {
  testhost::Answer answer = object_->Call("IBaseFilter");
  if (answer.status != kMoaErr_NoErr)
    throw std::runtime_error("FrameSieveChain.IBaseFilter() failed with status " +
                             Hex(answer.status));
  if (answer.value.Type() != testhost::kObject)
    throw std::runtime_error("FrameSieveChain.IBaseFilter() handed out no filter");
  testhost::TestHost& host = session_.Host();
  // The temporary ScriptObject takes over the reference it is given, as the constructor's does
  // with New()'s result. This extra one leaves answer its own.
  host.values.AddRef(answer.value.Raw());
  testhost::Answer pointer = testhost::ScriptObject(host, answer.value.Raw()).Get("Pointer");
  // An answer that is no integer becomes 0, so it ends in the same null check as a zero address.
  auto* filter = reinterpret_cast<IBaseFilter*>(
      static_cast<intptr_t>(pointer.value.Type() == testhost::kInteger ? pointer.value.Int() : 0));
  if (!filter) throw std::runtime_error("FrameSieveChain.IBaseFilter() handed out no filter");
  // Moved, not dropped, so the handing object is still held when the ComPtr below adds the
  // caller's reference.
  handedTo_ = std::move(answer.value);
  return Microsoft::WRL::ComPtr<IBaseFilter>(filter);
}

// The destructor runs this again after an explicit call. The handed-out object goes before the
// chain object it came from.
void ChainScript::Release() {
  handedTo_.Reset();
  object_.reset();
}

}  // namespace xtrahost
