// The five module exports through which the host learns the module's classes
// and has it make interface objects.
#include <objbase.h>

#include <cstring>

#include "class_table.h"
#include "entry_guard.h"
#include "moa_errors.h"
#include "moa_ids.h"
#include "module_objects.h"

using namespace xtra;

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

MoaError __stdcall DllGetClassForm(const MoaID* classId, MoaLong* size,
                                   MoaInstanceCreateProc* create,
                                   MoaInstanceDestroyProc* destroy) {
  for (const ClassEntry& entry : kClasses) {
    if (!entry.SelectedBy(classId)) continue;
    *size = entry.instanceSize;
    *create = entry.createInstance;
    *destroy = entry.destroyInstance;
    return kMoaErr_NoErr;
  }
  return kMoaErr_ClassNotOffered;
}

// One record for each class, then one for each of its interfaces; then a
// terminator whose IDs are zero and whose two words are left as allocated.
MoaError __stdcall DllGetClassInfo(IMoaCalloc* calloc, void** table) {
  size_t count = 0;
  for (const ClassEntry& entry : kClasses) count += 1 + entry.interfaceCount;
  void* block = calloc->NRAlloc(static_cast<MoaUlong>((count + 1) * sizeof(MoaClassInfoRecord)));
  *table = block;
  if (!block) return kMoaErr_OutOfMem;
  MoaClassInfoRecord* record = static_cast<MoaClassInfoRecord*>(block);
  for (const ClassEntry& entry : kClasses) {
    *record++ = {*entry.classId, kMoaClassWord, IID_IMoaClassRecord, 1};
    for (const InterfaceEntry& iface : entry)
      *record++ = {*entry.classId, kMoaClassWord, *iface.iid, kMoaInterfaceWord};
  }
  memset(&record->classId, 0, sizeof record->classId);
  memset(&record->iid, 0, sizeof record->iid);
  return kMoaErr_NoErr;
}

MoaError __stdcall DllGetInterface(void* instance, const MoaID* classId, const MoaID* iid,
                                   void** out) {
  for (const ClassEntry& entry : kClasses) {
    if (!entry.SelectedBy(classId)) continue;
    for (const InterfaceEntry& iface : entry)
      if (MoaIdEqual(*iface.iid, *iid))
        return Guarded([&] { return iface.create(static_cast<MoaInstanceHeader*>(instance), out); });
  }
  return kMoaErr_NoSuchInterface;
}

STDAPI DllGetClassObject(REFCLSID, REFIID, LPVOID*) { return kMoaErr_ClassNotOffered; }

STDAPI DllCanUnloadNow() {
  return ModuleObjectCount() == 0 ? kMoaErr_NoErr : kMoaErr_ObjectsAlive;
}

}  // extern "C"
