// The five module exports through which the host learns the module's classes
// and has it make interface objects.
#include <objbase.h>

#include <cstring>

#include "class_table.h"
#include "moa_errors.h"
#include "moa_ids.h"
#include "module_objects.h"

using namespace xtra;

namespace {

struct FormReader : ClassCallback {
  MoaLong* size;
  MoaInstanceCreateProc* create;
  MoaInstanceDestroyProc* destroy;
  bool seen = false;
  MoaError OnClass(const MoaID&, MoaUlong, MoaLong instanceSize, MoaInstanceCreateProc c,
                   MoaInstanceDestroyProc d) override {
    *size = instanceSize;
    *create = c;
    *destroy = d;
    seen = true;
    return 1;
  }
};

struct InterfaceFinder : ClassCallback {
  const MoaID* wanted;
  InterfaceCreateProc found = nullptr;
  MoaError OnInterface(const MoaID&, MoaUlong, const MoaID& iid, MoaUlong,
                       InterfaceCreateProc create) override {
    if (!MoaIdEqual(iid, *wanted)) return 0;
    found = create;
    return 1;
  }
};

// Counts the records on a first pass, fills them on a second.
struct InfoWriter : ClassCallback {
  MoaClassInfoRecord* records = nullptr;
  size_t count = 0;
  void Add(const MoaID& classId, MoaUlong classWord, const MoaID& iid, MoaUlong ifaceWord) {
    if (records) records[count] = {classId, classWord, iid, ifaceWord};
    ++count;
  }
  MoaError OnClass(const MoaID& classId, MoaUlong classWord, MoaLong, MoaInstanceCreateProc,
                   MoaInstanceDestroyProc) override {
    Add(classId, classWord, IID_IMoaClassRecord, 1);
    return 0;
  }
  MoaError OnInterface(const MoaID& classId, MoaUlong classWord, const MoaID& iid,
                       MoaUlong ifaceWord, InterfaceCreateProc) override {
    Add(classId, classWord, iid, ifaceWord);
    return 0;
  }
};

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

MoaError __stdcall DllGetClassForm(const MoaID* classId, MoaLong* size,
                                   MoaInstanceCreateProc* create,
                                   MoaInstanceDestroyProc* destroy) {
  FormReader reader;
  reader.size = size;
  reader.create = create;
  reader.destroy = destroy;
  EnumerateClasses(classId, reader, true, false);
  return reader.seen ? kMoaErr_NoErr : kMoaErr_ClassNotOffered;
}

MoaError __stdcall DllGetClassInfo(IMoaCalloc* calloc, void** table) {
  InfoWriter writer;
  EnumerateClasses(nullptr, writer, true, true);
  size_t count = writer.count;
  void* block = calloc->NRAlloc(static_cast<MoaUlong>((count + 1) * sizeof(MoaClassInfoRecord)));
  *table = block;
  if (!block) return kMoaErr_OutOfMem;
  writer.records = static_cast<MoaClassInfoRecord*>(block);
  writer.count = 0;
  EnumerateClasses(nullptr, writer, true, true);
  // The terminator: zero IDs, its two words left as allocated.
  MoaClassInfoRecord& end = writer.records[writer.count];
  memset(&end.classId, 0, sizeof end.classId);
  memset(&end.iid, 0, sizeof end.iid);
  return kMoaErr_NoErr;
}

MoaError __stdcall DllGetInterface(void* instance, const MoaID* classId, const MoaID* iid,
                                   void** out) {
  InterfaceFinder finder;
  finder.wanted = iid;
  EnumerateClasses(classId, finder, false, true);
  if (!finder.found) return kMoaErr_NoSuchInterface;
  return finder.found(static_cast<MoaInstanceHeader*>(instance), out);
}

STDAPI DllGetClassObject(REFCLSID, REFIID, LPVOID*) { return kMoaErr_ClassNotOffered; }

STDAPI DllCanUnloadNow() {
  return ModuleObjectCount() == 0 ? kMoaErr_NoErr : kMoaErr_ObjectsAlive;
}

}  // extern "C"
