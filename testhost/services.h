// The host services that Director offers to an Xtra, at their positions: the
// host callback, the allocator, value services, object values, list services,
// the registration cache and its registry entries. Every interface is
// reference counted so that tests can see references an Xtra keeps.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "moa_errors.h"
#include "moa_ids.h"
#include "moa_interfaces.h"
#include "values.h"

namespace testhost {

class TestHost;

// Positions 0 to 2 of a host interface; queries go to the host callback.
template <class Interface>
class HostInterface : public Interface {
 public:
  explicit HostInterface(TestHost& host) : host_(host) {}
  MoaError __stdcall QueryInterface(const MoaID* iid, void** out) override;
  MoaUlong __stdcall AddRef() override { return InterlockedIncrement(&refs_); }
  MoaUlong __stdcall Release() override { return InterlockedDecrement(&refs_); }
  LONG ExtraRefs() const { return refs_ - 1; }

 protected:
  TestHost& host_;
  volatile LONG refs_ = 1;  // the host's own
};

#define HOST_RESERVED(pos) \
  MoaError __stdcall Reserved##pos() override { return kMoaMmErr_NotSupported; }

class HostCallback : public HostInterface<IMoaCallback> {
 public:
  using HostInterface::HostInterface;
  MoaError __stdcall QueryInterface(const MoaID* iid, void** out) override;
  MoaError __stdcall MoaCreateInstance(const MoaID* classId, const MoaID* iid, void** out) override;
};

class HostAllocator : public HostInterface<IMoaCalloc> {
 public:
  using HostInterface::HostInterface;
  ~HostAllocator();
  void* __stdcall NRAlloc(MoaUlong size) override;
  void __stdcall NRFree(void* block) override;

  long LiveBlocks() const { return live_; }
  // The next `count` requests give null (-1: all of them from now on).
  void FailNext(int count) { failures_ = count; }
  const std::vector<MoaUlong>& Requests() const { return requests_; }
  // Blocks from then on lie above 2 GB (the program must be large address
  // aware), as they may on a host with a large address space.
  bool PlaceHigh();

 private:
  long live_ = 0;
  char* high_ = nullptr;
  size_t highUsed_ = 0;
  int failures_ = 0;
  std::vector<MoaUlong> requests_;
};

class HostValueServices : public HostInterface<IMoaMmValue> {
 public:
  using HostInterface::HostInterface;
  MoaError __stdcall StringToSymbol(const char* text, MoaMmSymbol* out) override;
  HOST_RESERVED(4)
  MoaError __stdcall ValueType(const MoaMmValue* value, MoaLong* out) override;
  HOST_RESERVED(6)
  MoaError __stdcall ValueRelease(MoaMmValue* value) override;
  MoaError __stdcall ValueToInteger(const MoaMmValue* value, MoaLong* out) override;
  MoaError __stdcall ValueToSymbol(const MoaMmValue* value, MoaMmSymbol* out) override;
  HOST_RESERVED(10)
  MoaError __stdcall ValueStringLength(const MoaMmValue* value, MoaLong* out) override;
  HOST_RESERVED(12)
  MoaError __stdcall StringLock(const MoaMmValue* value, const char** out) override;
  MoaError __stdcall StringUnlock(const MoaMmValue* value) override;
  HOST_RESERVED(15)
  HOST_RESERVED(16)
  MoaError __stdcall IntegerToValue(MoaLong integer, MoaMmValue* out) override;
  MoaError __stdcall SymbolToValue(MoaMmSymbol symbol, MoaMmValue* out) override;
  MoaError __stdcall FloatToValue(double number, MoaMmValue* out) override;
  MoaError __stdcall StringToValue(const char* text, MoaMmValue* out) override;

  long OpenStringAccesses() const { return openAccesses_; }

 private:
  long openAccesses_ = 0;
};

class HostObjectValues : public HostInterface<IMoaMmObjectValue> {
 public:
  using HostInterface::HostInterface;
  MoaError __stdcall ValueToObject(const MoaMmValue* value, IMoaMmXValue** out) override;
  MoaError __stdcall ObjectToValue(IMoaMmXValue* object, MoaMmValue* out) override;
};

class HostListServices : public HostInterface<IMoaMmList> {
 public:
  using HostInterface::HostInterface;
  MoaError __stdcall NewListValue(MoaMmValue* out) override;
  MoaError __stdcall AppendValueToList(MoaMmValue* list, const MoaMmValue* item) override;
  MoaError __stdcall CountElements(const MoaMmValue* list, MoaLong* out) override;
  MoaError __stdcall GetValueByIndex(const MoaMmValue* list, MoaLong index,
                                     MoaMmValue* out) override;
  HOST_RESERVED(7)
  MoaError __stdcall NewPropListValue(MoaMmValue* out) override;
  MoaError __stdcall AppendValueToPropList(MoaMmValue* list, const MoaMmValue* key,
                                           const MoaMmValue* item) override;
  MoaError __stdcall GetValueByProperty(const MoaMmValue* list, const MoaMmValue* key,
                                        MoaMmValue* out) override;
};

// One registry entry: what an Xtra stored under each key.
class HostRegistryEntry final : public HostInterface<IMoaDict> {
 public:
  HostRegistryEntry(TestHost& host, const MoaID& classId, const MoaID& iid)
      : HostInterface(host), classId(classId), iid(iid) {}
  HOST_RESERVED(3)
  HOST_RESERVED(4)
  HOST_RESERVED(5)
  MoaError __stdcall Put(MoaLong type, const void* data, MoaLong size, const char* key) override;

  struct Stored {
    MoaLong type;
    std::string text;
    MoaLong size;
  };
  MoaID classId;
  MoaID iid;
  std::map<std::string, Stored> stored;
};

class HostRegistrationCache : public HostInterface<IMoaCache> {
 public:
  using HostInterface::HostInterface;
  ~HostRegistrationCache();
  HOST_RESERVED(3)
  HOST_RESERVED(4)
  HOST_RESERVED(5)
  HOST_RESERVED(6)
  MoaError __stdcall AddRegistryEntry(void* context, const MoaID* classId, const MoaID* iid,
                                      IMoaDict** out) override;

  // Status that AddRegistryEntry answers with; nonzero makes no entry.
  MoaError failWith = kMoaErr_NoErr;
  std::vector<void*> contexts;
  std::vector<HostRegistryEntry*> entries;
};

}  // namespace testhost
