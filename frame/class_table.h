// The module's class table, on which four of the module exports rest. Every
// module offers the same two classes: a registration class and a script
// class, with the module's own class IDs.
#pragma once

#include <cstddef>

#include "moa_interfaces.h"

namespace xtra {

typedef MoaError(__stdcall* InterfaceCreateProc)(MoaInstanceHeader* owner, void** out);

struct InterfaceEntry {
  const MoaID* iid;
  InterfaceCreateProc create;
};

struct ClassEntry {
  const MoaID* classId;
  MoaLong instanceSize;
  MoaInstanceCreateProc createInstance;
  MoaInstanceDestroyProc destroyInstance;
  const InterfaceEntry* interfaces;
  size_t interfaceCount;

  const InterfaceEntry* begin() const { return interfaces; }
  const InterfaceEntry* end() const { return interfaces + interfaceCount; }
  // A null filter selects every class.
  bool SelectedBy(const MoaID* filter) const;
};

// The classes in table order: the registration class, then the script class.
inline constexpr size_t kClassCount = 2;
extern const ClassEntry kClasses[kClassCount];

}  // namespace xtra
