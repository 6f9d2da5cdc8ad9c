/*
 * Adds the script class's IMoaMmXScript entry to the host's cache and, only if that succeeds, puts
 * the message table's text into it.
 */
#include "registration.h"

#include "moa_ids.h"
#include "module.h"

namespace xtra {

MoaError __stdcall CRegister_IMoaRegister::Register(IMoaCache* cache, void* context) {
  IMoaDict* entry = nullptr;
  MoaError status =
      cache->AddRegistryEntry(context, &kModule.scriptClassId, &IID_IMoaMmXScript, &entry);
  if (status != kMoaErr_NoErr) return status;
  return entry->Put(kMoaDictType_Text, kModule.messageTable, 0, "msgTable");
}

}  // namespace xtra
