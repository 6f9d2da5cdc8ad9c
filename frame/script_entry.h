// The script class's IMoaMmXScript: calls of the message table's handlers.
// The only handler, new (index 0), hands the host the script object.
#pragma once

#include "interface_object.h"

namespace xtra {

class CScript_IMoaMmXScript : public InterfaceObject<CScript_IMoaMmXScript, IMoaMmXScript> {
 public:
  MoaError __stdcall Call(MoaMmCallInfo* call) override;

  static MoaError __stdcall CreateProc(MoaInstanceHeader* owner, void** out) {
    return Create(owner, out);
  }
};
static_assert(sizeof(CScript_IMoaMmXScript) == 12, "interface objects are 12 bytes");

}  // namespace xtra
