#include "script_entry.h"

#include "entry_guard.h"
#include "moa_ids.h"
#include "moa_utils.h"
#include "module.h"

namespace xtra {

// new hands the host the script object and releases its copy of me. The
// wrapper here is its own: the instance's fields exist only once the script
// object has been made, which can fail.
MoaError __stdcall CScript_IMoaMmXScript::Call(MoaMmCallInfo* call) {
  const MoaLong kNewHandler = 0;
  if (!call || call->methodSelector != kNewHandler) return kMoaErr_NoErr;
  return Guarded([&] {
    MoaUtils utils;
    utils.SetHost(Owner()->callback, Owner()->calloc);
    // Making this interface runs the script object's set-up.
    IMoaMmXValue* value = nullptr;
    MoaError status =
        Owner()->self()->QueryInterface(&IID_IMoaMmXValue, reinterpret_cast<void**>(&value));
    if (value) {
      utils.ObjectToValue(value, &call->resultValue);
      value->Release();
    } else if (status == kMoaErr_NoErr) {
      status = kMoaErr_OutOfMem;
    }
    if (call->nargs >= 1 && call->pArgs) {
      MoaMmValue me = call->pArgs[0];
      utils.ReleaseValue(&me);
    }
    return value ? kMoaErr_NoErr : status;
  });
}

}  // namespace xtra
