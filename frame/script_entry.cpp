#include "script_entry.h"

#include "moa_ids.h"
#include "moa_utils.h"
#include "module.h"

namespace xtra {

MoaError __stdcall CScript_IMoaMmXScript::Call(MoaMmCallInfo* call) {
  const MoaLong kNewHandler = 0;
  if (call->methodSelector != kNewHandler) return kMoaErr_NoErr;

  // Making this interface runs the script object's set-up.
  IMoaMmXValue* value = nullptr;
  Owner()->self()->QueryInterface(&IID_IMoaMmXValue, reinterpret_cast<void**>(&value));
  MoaUtils* utils = reinterpret_cast<ScriptInstance*>(Owner())->utils;
  utils->ObjectToValue(value, &call->resultValue);

  MoaMmValue me = call->pArgs[0];
  utils->ReleaseValue(&me);
  value->Release();
  return kMoaErr_NoErr;
}

}  // namespace xtra
