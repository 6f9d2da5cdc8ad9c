/*
 * Answers the calls an Xtra makes on its host: finding services, making objects, allocating
 * memory, handling values and lists, and storing registry entries. A query on any service goes to
 * the host callback, which asks TestHost for the interface. Value and list calls work on the one
 * ValueStore in TestHost and are tallied by table position. Heap-held values are handed out with a
 * reference that the caller gives back through ValueRelease.
 */
#include "services.h"

#include <cstdlib>
#include <cstring>

#include "test_host.h"

namespace testhost {

static const size_t kHighBytes = 1 << 20;

// Defined here because it needs the complete TestHost, which services.h only declares.
// HostCallback overrides it, so a forwarded query ends there instead of coming round again.
template <class Interface>
MoaError __stdcall HostInterface<Interface>::QueryInterface(const MoaID* iid, void** out) {
  return host_.callback.QueryInterface(iid, out);
}

template class HostInterface<IMoaCallback>;
template class HostInterface<IMoaCalloc>;
template class HostInterface<IMoaMmValue>;
template class HostInterface<IMoaMmObjectValue>;
template class HostInterface<IMoaMmList>;
template class HostInterface<IMoaDict>;
template class HostInterface<IMoaCache>;

// FindService has already added the reference that the caller receives. An unknown ID stores null
// in out.
MoaError __stdcall HostCallback::QueryInterface(const MoaID* iid, void** out) {
  IMoaUnknown* service = host_.FindService(*iid);
  *out = service;
  return service ? kMoaErr_NoErr : kMoaErr_NoSuchInterface;
}

// The object comes with the one reference its factory gave it. An unregistered class and a factory
// that returns null end in the same error.
MoaError __stdcall HostCallback::MoaCreateInstance(const MoaID* classId, const MoaID* iid,
                                                   void** out) {
  *out = host_.MakeObject(*classId, *iid);
  return *out ? kMoaErr_NoErr : kMoaErr_ClassNotOffered;
}

void* __stdcall HostAllocator::NRAlloc(MoaUlong size) {
  requests_.push_back(size);
  if (failures_ != 0) {
    // A positive count runs down, so FailNext(2) refuses two requests; -1 is never changed and
    // refuses all later ones.
    if (failures_ > 0) --failures_;
    return nullptr;
  }
  ++live_;
  if (high_) {
    // Rounds up to a multiple of 16 to keep blocks aligned: 20 bytes take (20 + 15) & ~15 = 32.
    // Room is never reused and VirtualAlloc pages start zeroed, so these blocks are zeroed like
    // those from calloc.
    size_t rounded = (size + 15) & ~size_t(15);
    if (highUsed_ + rounded > kHighBytes) return nullptr;
    void* block = high_ + highUsed_;
    highUsed_ += rounded;
    return block;
  }
  // calloc may answer null for zero bytes, which would look like a failure.
  return calloc(1, size ? size : 1);
}

void __stdcall HostAllocator::NRFree(void* block) {
  if (!block) return;
  --live_;
  // Blocks cut from the high region are not heap blocks, so free() must not see them. Blocks made
  // before PlaceHigh came from calloc and still go to free().
  if (high_ && block >= high_ && block < high_ + kHighBytes) return;
  free(block);
}

HostAllocator::~HostAllocator() {
  if (high_) VirtualFree(high_, 0, MEM_RELEASE);
}

// Tries up to 96 addresses, 16 MB apart, since VirtualAlloc gives null where a range is taken. A
// second call finds high_ set and keeps the region.
bool HostAllocator::PlaceHigh() {
  for (uintptr_t at = 0x90000000u; at < 0xF0000000u && !high_; at += 0x01000000u)
    high_ = static_cast<char*>(VirtualAlloc(reinterpret_cast<void*>(at), kHighBytes,
                                            MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  return high_ != nullptr;
}

// The number must be the method's position in the interface table, because CallsOf looks calls up
// by it.
#define COUNT(pos) host_.CountCall(TestHost::kValueServices, pos)

MoaError __stdcall HostValueServices::StringToSymbol(const char* text, MoaMmSymbol* out) {
  COUNT(3);
  *out = host_.values.Symbol(text);
  return kMoaErr_NoErr;
}

MoaError __stdcall HostValueServices::ValueType(const MoaMmValue* value, MoaLong* out) {
  COUNT(5);
  *out = ValueStore::TypeOf(*value);
  return kMoaErr_NoErr;
}

MoaError __stdcall HostValueServices::ValueRelease(MoaMmValue* value) {
  COUNT(7);
  // Overwriting the variable with Void drops the stale pointer, so releasing it again does
  // nothing.
  host_.values.Release(*value);
  *value = ValueStore::Void();
  return kMoaErr_NoErr;
}

MoaError __stdcall HostValueServices::ValueToInteger(const MoaMmValue* value, MoaLong* out) {
  COUNT(8);
  if (ValueStore::TypeOf(*value) != kInteger) return kMoaMmErr_NotSupported;
  *out = ValueStore::IntegerOf(*value);
  return kMoaErr_NoErr;
}

// A string is interned on the way, which adds a new symbol when no known name matches it.
MoaError __stdcall HostValueServices::ValueToSymbol(const MoaMmValue* value, MoaMmSymbol* out) {
  COUNT(9);
  switch (ValueStore::TypeOf(*value)) {
    case kString:
      *out = host_.values.Symbol(ValueStore::Heap(*value)->text);
      return kMoaErr_NoErr;
    case kSymbol:
      *out = value->word[1];
      return kMoaErr_NoErr;
    default:
      return kMoaMmErr_NotSupported;
  }
}

MoaError __stdcall HostValueServices::ValueStringLength(const MoaMmValue* value, MoaLong* out) {
  COUNT(11);
  if (ValueStore::TypeOf(*value) != kString) return kMoaMmErr_NotSupported;
  *out = static_cast<MoaLong>(ValueStore::Heap(*value)->text.size());
  return kMoaErr_NoErr;
}

// The pointer leads into the value's own text, so it holds only while the value stays referenced
// and unchanged. openAccesses_ just counts, and is back at 0 once each lock has its unlock.
MoaError __stdcall HostValueServices::StringLock(const MoaMmValue* value, const char** out) {
  COUNT(13);
  if (ValueStore::TypeOf(*value) != kString) return kMoaMmErr_NotSupported;
  ++openAccesses_;
  *out = ValueStore::Heap(*value)->text.c_str();
  return kMoaErr_NoErr;
}

MoaError __stdcall HostValueServices::StringUnlock(const MoaMmValue* value) {
  COUNT(14);
  if (ValueStore::TypeOf(*value) != kString) return kMoaMmErr_NotSupported;
  --openAccesses_;
  return kMoaErr_NoErr;
}

MoaError __stdcall HostValueServices::IntegerToValue(MoaLong integer, MoaMmValue* out) {
  COUNT(17);
  *out = ValueStore::Integer(integer);
  return kMoaErr_NoErr;
}

MoaError __stdcall HostValueServices::SymbolToValue(MoaMmSymbol symbol, MoaMmValue* out) {
  COUNT(18);
  *out = ValueStore::SymbolValue(symbol);
  return kMoaErr_NoErr;
}

MoaError __stdcall HostValueServices::FloatToValue(double number, MoaMmValue* out) {
  COUNT(19);
  *out = host_.values.Float(number);
  return kMoaErr_NoErr;
}

MoaError __stdcall HostValueServices::StringToValue(const char* text, MoaMmValue* out) {
  COUNT(20);
  *out = host_.values.String(text);
  return kMoaErr_NoErr;
}

// On success the object gains a reference that the caller must release, apart from the value's
// own. Any other value leaves null in out.
MoaError __stdcall HostObjectValues::ValueToObject(const MoaMmValue* value, IMoaMmXValue** out) {
  host_.CountCall(TestHost::kObjectValues, 3);
  const HeapValue* heap = ValueStore::TypeOf(*value) == kObject ? ValueStore::Heap(*value) : nullptr;
  *out = heap ? heap->object : nullptr;
  if (!*out) return kMoaMmErr_NotSupported;
  (*out)->AddRef();
  return kMoaErr_NoErr;
}

MoaError __stdcall HostObjectValues::ObjectToValue(IMoaMmXValue* object, MoaMmValue* out) {
  host_.CountCall(TestHost::kObjectValues, 4);
  *out = host_.values.Object(object);
  return kMoaErr_NoErr;
}

MoaError __stdcall HostListServices::NewListValue(MoaMmValue* out) {
  host_.CountCall(TestHost::kListServices, 3);
  *out = host_.values.List();
  return kMoaErr_NoErr;
}

MoaError __stdcall HostListServices::AppendValueToList(MoaMmValue* list, const MoaMmValue* item) {
  host_.CountCall(TestHost::kListServices, 4);
  if (ValueStore::TypeOf(*list) != kList) return kMoaMmErr_NotSupported;
  // The list keeps its own reference, given back when the list dies; the caller still owns the one
  // it came with.
  host_.values.AddRef(*item);
  ValueStore::Heap(*list)->items.push_back(*item);
  return kMoaErr_NoErr;
}

MoaError __stdcall HostListServices::CountElements(const MoaMmValue* list, MoaLong* out) {
  host_.CountCall(TestHost::kListServices, 5);
  const ValueType type = ValueStore::TypeOf(*list);
  if (type != kList && type != kPropList) return kMoaMmErr_NotSupported;
  const HeapValue* heap = ValueStore::Heap(*list);
  *out = static_cast<MoaLong>(type == kList ? heap->items.size() : heap->props.size());
  return kMoaErr_NoErr;
}

MoaError __stdcall HostListServices::GetValueByIndex(const MoaMmValue* list, MoaLong index,
                                                     MoaMmValue* out) {
  host_.CountCall(TestHost::kListServices, 6);
  MoaLong count = 0;
  // Indexes start at 1: in a list of three, 3 reads items[2], while 0 and 4 are refused.
  // CountElements also turns away values that are not lists, so the Heap result below is not null.
  if (CountElements(list, &count) != kMoaErr_NoErr || index < 1 || index > count)
    return kMoaMmErr_NotSupported;
  const HeapValue* heap = ValueStore::Heap(*list);
  *out = ValueStore::TypeOf(*list) == kList ? heap->items[index - 1] : heap->props[index - 1].second;
  host_.values.AddRef(*out);
  return kMoaErr_NoErr;
}

MoaError __stdcall HostListServices::NewPropListValue(MoaMmValue* out) {
  host_.CountCall(TestHost::kListServices, 8);
  *out = host_.values.PropList();
  return kMoaErr_NoErr;
}

MoaError __stdcall HostListServices::AppendValueToPropList(MoaMmValue* list, const MoaMmValue* key,
                                                           const MoaMmValue* item) {
  host_.CountCall(TestHost::kListServices, 9);
  if (ValueStore::TypeOf(*list) != kPropList) return kMoaMmErr_NotSupported;
  host_.values.AddRef(*key);
  host_.values.AddRef(*item);
  // The key is not looked up first, so a repeated key is stored twice and GetValueByProperty finds
  // the earlier pair.
  ValueStore::Heap(*list)->props.push_back({*key, *item});
  return kMoaErr_NoErr;
}

MoaError __stdcall HostListServices::GetValueByProperty(const MoaMmValue* list,
                                                        const MoaMmValue* key, MoaMmValue* out) {
  host_.CountCall(TestHost::kListServices, 10);
  if (ValueStore::TypeOf(*list) != kPropList) return kMoaMmErr_NotSupported;
  for (const auto& pair : ValueStore::Heap(*list)->props) {
    // Compares type and second word, not contents: symbols match by number, but strings match only
    // if both values share one HeapValue.
    if (ValueStore::TypeOf(pair.first) == ValueStore::TypeOf(*key) &&
        pair.first.word[1] == key->word[1]) {
      *out = pair.second;
      host_.values.AddRef(*out);
      return kMoaErr_NoErr;
    }
  }
  return kMoaMmErr_NotSupported;
}

// Text is read from data up to its terminating zero; for other types only the type and size are
// kept. A key stored again replaces its earlier entry.
MoaError __stdcall HostRegistryEntry::Put(MoaLong type, const void* data, MoaLong size,
                                          const char* key) {
  const char* text = static_cast<const char*>(data);
  stored[key] = Stored{type, type == kMoaDictType_Text ? std::string(text) : std::string(), size};
  return kMoaErr_NoErr;
}

HostRegistrationCache::~HostRegistrationCache() {
  for (HostRegistryEntry* entry : entries) delete entry;
}

MoaError __stdcall HostRegistrationCache::AddRegistryEntry(void* context, const MoaID* classId,
                                                           const MoaID* iid, IMoaDict** out) {
  // Noted even when failWith makes the call fail; out is then left untouched.
  contexts.push_back(context);
  if (failWith != kMoaErr_NoErr) return failWith;
  HostRegistryEntry* entry = new HostRegistryEntry(host_, *classId, *iid);
  // The cache owns the entry and deletes it in its destructor; Release on an entry only lowers the
  // count.
  entries.push_back(entry);
  *out = entry;
  return kMoaErr_NoErr;
}

}  // namespace testhost
