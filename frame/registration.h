// The registration class's IMoaRegister: tells the host once that the script
// class exists and which handlers its message table declares.
#pragma once

#include "interface_object.h"

namespace xtra {

class CRegister_IMoaRegister : public InterfaceObject<CRegister_IMoaRegister, IMoaRegister> {
 public:
  MoaError __stdcall Register(IMoaCache* cache, void* context) override;

  static MoaError __stdcall CreateProc(MoaInstanceHeader* owner, void** out) {
    return Create(owner, out);
  }
};
static_assert(sizeof(CRegister_IMoaRegister) == 12, "interface objects are 12 bytes");

}  // namespace xtra
