// The module's class table and its enumeration, on which four of the module
// exports rest. Every module offers the same two classes: a registration
// class and a script class, with the module's own class IDs.
#pragma once

#include "moa_interfaces.h"

namespace xtra {

typedef MoaError(__stdcall* InterfaceCreateProc)(MoaInstanceHeader* owner, void** out);

struct ClassCallback {
  virtual ~ClassCallback() = default;
  // A nonzero return ends the enumeration with that value.
  virtual MoaError OnClass(const MoaID& classId, MoaUlong classWord, MoaLong instanceSize,
                           MoaInstanceCreateProc create, MoaInstanceDestroyProc destroy) {
    return 0;
  }
  virtual MoaError OnInterface(const MoaID& classId, MoaUlong classWord, const MoaID& iid,
                               MoaUlong interfaceWord, InterfaceCreateProc create) {
    return 0;
  }
};

// Visits each class that the filter (if any) selects, in table order, and
// each of its interfaces.
MoaError EnumerateClasses(const MoaID* filter, ClassCallback& callback, bool classes,
                          bool interfaces);

}  // namespace xtra
