#include "class_table.h"

#include "moa_ids.h"
#include "module.h"
#include "registration.h"
#include "script_entry.h"
#include "script_value.h"

namespace xtra {
namespace {

// An instance's fields are set up when its script object interface is made,
// not when the host makes the instance.
MoaError __stdcall CreateInstance(void*) { return 0; }
void __stdcall DestroyInstance(void*) {}

struct InterfaceEntry {
  const MoaID* iid;
  InterfaceCreateProc create;
};

struct ClassEntry {
  const MoaID* classId;
  MoaLong instanceSize;
  const InterfaceEntry* interfaces;
  size_t interfaceCount;
};

const InterfaceEntry kRegistrationInterfaces[] = {
    {&IID_IMoaRegister, &CRegister_IMoaRegister::CreateProc},
};
const InterfaceEntry kScriptInterfaces[] = {
    {&IID_IMoaMmXScript, &CScript_IMoaMmXScript::CreateProc},
    {&IID_IMoaMmXValue, &CScript_IMoaMmXValue::CreateProc},
};
const ClassEntry kClasses[] = {
    {&kModule.registrationClassId, sizeof(MoaInstanceHeader), kRegistrationInterfaces, 1},
    {&kModule.scriptClassId, sizeof(ScriptInstance), kScriptInterfaces, 2},
};

}  // namespace

MoaError EnumerateClasses(const MoaID* filter, ClassCallback& callback, bool classes,
                          bool interfaces) {
  for (const ClassEntry& entry : kClasses) {
    const MoaID& classId = *entry.classId;
    if (filter && !MoaIdEqual(*filter, classId)) continue;
    if (classes) {
      MoaError stop = callback.OnClass(classId, kMoaClassWord, entry.instanceSize,
                                       &CreateInstance, &DestroyInstance);
      if (stop) return stop;
    }
    if (interfaces) {
      for (size_t i = 0; i < entry.interfaceCount; ++i) {
        const InterfaceEntry& iface = entry.interfaces[i];
        MoaError stop = callback.OnInterface(classId, kMoaClassWord, *iface.iid,
                                             kMoaInterfaceWord, iface.create);
        if (stop) return stop;
      }
    }
  }
  return 0;
}

}  // namespace xtra
