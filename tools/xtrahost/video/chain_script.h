// A FrameSieveChain object driven as a host script drives it: made with new,
// its properties written and its members called by name, and its filter
// handed out through IBaseFilter() to an object of the IBaseFilter class,
// whose Pointer gives it to the graph. Every failure throws
// std::runtime_error saying which member failed and how.
#pragma once

#include <windows.h>
#include <strmif.h>
#include <wrl/client.h>

#include <memory>
#include <string>

#include "host_session.h"
#include "script_object.h"

namespace xtrahost {

class ChainScript {
 public:
  explicit ChainScript(HostSession& session);
  ~ChainScript();

  // c.Alignment = 4, c.Show = 0, ...
  void SetProperty(const std::string& name, int value);
  // put c.Alignment, ...: an integer property's value.
  int Property(const std::string& name);
  // c.AppendFilter(address)
  void Append(void* element);
  // The object as a script's variable holds it, with a reference of its own.
  testhost::Value ObjectValue();
  // Whether `object` is this one.
  bool Is(const IMoaMmXValue* object) const { return object_ && object_->XValue() == object; }
  // c.IBaseFilter(): the filter, with a reference of the caller's own.
  Microsoft::WRL::ComPtr<IBaseFilter> HandOutFilter();
  // Lets the script object and the object it handed the filter to go; a
  // graph that holds the filter keeps it working.
  void Release();

 private:
  HostSession& session_;
  std::unique_ptr<testhost::ScriptObject> object_;
  testhost::Value handedTo_;  // what IBaseFilter() gave
};

}  // namespace xtrahost
