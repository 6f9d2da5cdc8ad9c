// The FrameSieveChain Xtra's own members and, at the end, its declaration to
// the frame: identity, texts, the filter as native object and member tables.
// Threads: every member runs on the host's script thread. The settings that
// they write (Alignment, Show, Mixed) are read by the filter's streaming
// thread while a graph runs; the chain edits take the chain lock against it.
#include <strmif.h>
#include <uuids.h>

#include "common_members.h"
#include "filter_access.h"
#include "frame_sieve_chain.h"
#include "fsc_interface_text.h"
#include "moa_errors.h"
#include "moa_ids.h"
#include "moa_utils.h"
#include "module.h"

using xtra::ScriptInstance;

namespace fsc_xtra {
namespace {

// A script object whose filter could not be made has none: it reads every
// setting as 0, gives no IBaseFilter object and changes nothing.
bool HasFilter(const ScriptInstance& self) { return self.native != nullptr; }
FilterAccess Filter(ScriptInstance& self) { return FilterAccess(self.native); }

MoaError IntegerProperty(ScriptInstance& self, MoaLong value, MoaMmValue* result) {
  self.utils->IntegerToValue(value, result);
  return kMoaErr_NoErr;
}

MoaError ReadBaseFilter(ScriptInstance& self, MoaLong indexCount, const MoaMmValue* indexValues,
                        MoaMmValue* result) {
  return xtra::DelegatedRead(self, "IBaseFilter", indexCount, indexValues, result);
}
MoaError ReadAlignment(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  return IntegerProperty(self, HasFilter(self) ? Filter(self).Alignment() : 0, result);
}
MoaError ReadShow(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  return IntegerProperty(self, HasFilter(self) && Filter(self).Show() ? 1 : 0, result);
}
MoaError ReadMixed(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  return IntegerProperty(self, HasFilter(self) && Filter(self).Mixed() ? 1 : 0, result);
}

template <const char* Setter>
MoaError WriteBySetter(ScriptInstance& self, MoaLong indexCount, const MoaMmValue* indexValues,
                       const MoaMmValue* newValue) {
  return xtra::DelegatedWrite(self, Setter, indexCount, indexValues, newValue);
}
constexpr char kSetAlignmentName[] = "SetAlignment";
constexpr char kSetShowName[] = "SetShow";
constexpr char kSetMixedName[] = "SetMixed";

// The one-argument members: an absent argument, or one that is not an
// integer, changes nothing. Every one of them gives no result.
template <void (*Apply)(const FilterAccess&, MoaLong)>
MoaError WithInteger(ScriptInstance& self, MoaMmCallInfo& call) {
  MoaLong value = 0;
  if (HasFilter(self) && xtra::IntegerArgument(self, call, 1, &value)) Apply(Filter(self), value);
  xtra::ReleaseResult(self, call);
  return kMoaErr_NoErr;
}

void* AsAddress(MoaLong value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }
void ApplyAlignment(const FilterAccess& f, MoaLong v) { f.SetAlignment(v); }
void ApplyAppend(const FilterAccess& f, MoaLong v) { f.AppendElement(AsAddress(v)); }
void ApplyRemove(const FilterAccess& f, MoaLong v) { f.RemoveElement(AsAddress(v)); }
void ApplyShow(const FilterAccess& f, MoaLong v) { f.SetShow(v != 0); }
void ApplyMixed(const FilterAccess& f, MoaLong v) { f.SetMixed(v != 0); }

MoaError ClearFilter(ScriptInstance& self, MoaMmCallInfo& call) {
  if (HasFilter(self)) Filter(self).ClearElements();
  xtra::ReleaseResult(self, call);
  return kMoaErr_NoErr;
}

MoaError GetAlignment(ScriptInstance& self, MoaMmCallInfo& call) {
  return ReadAlignment(self, 0, nullptr, &call.resultValue);
}
MoaError GetShow(ScriptInstance& self, MoaMmCallInfo& call) {
  return ReadShow(self, 0, nullptr, &call.resultValue);
}
MoaError GetMixed(ScriptInstance& self, MoaMmCallInfo& call) {
  return ReadMixed(self, 0, nullptr, &call.resultValue);
}

// Hands the filter to a new object of the Xtra registered under the
// IBaseFilter ID, which a host script passes on to a player's graph.
MoaError BaseFilter(ScriptInstance& self, MoaMmCallInfo& call) {
  if (!HasFilter(self)) {
    xtra::ReleaseResult(self, call);
    return kMoaErr_NoErr;
  }
  IBaseFilter* filter = Filter(self).BaseFilter();
  IMoaMmXValue* object = xtra::MakePeerObject(self, CLSID_BaseFilterXtra, filter);
  if (object) {
    self.utils->ObjectToValue(object, &call.resultValue);
    object->Release();
  } else {
    xtra::ReleaseResult(self, call);
  }
  if (filter) filter->Release();
  return kMoaErr_NoErr;
}

// Names are compared in table order. The spellings are FrameSieveChain's
// published ones and stay as they are: "interface" in lower case, "Pointer"
// and "PPointer" capitalised, where File has "Interface" and "pointer".
const xtra::Member<xtra::PropertyRead> kReads[] = {
    {"IID", xtra::ReadIID},
    {"IID_ptr", xtra::ReadIIDPtr},
    {"interface", xtra::ReadInterface},
    {"DirectorCode", xtra::ReadDirectorCode},
    {"Pointer", xtra::ReadPointer},
    {"PPointer", xtra::ReadPPointer},
    {"IBaseFilter", ReadBaseFilter},
    {"Alignment", ReadAlignment},
    {"Show", ReadShow},
    {"Mixed", ReadMixed},
};

const xtra::Member<xtra::PropertyWrite> kWrites[] = {
    {"DirectorCode", xtra::WriteDirectorCode},
    {"Alignment", WriteBySetter<kSetAlignmentName>},
    {"Show", WriteBySetter<kSetShowName>},
    {"Mixed", WriteBySetter<kSetMixedName>},
};

const xtra::Member<xtra::MethodCall> kMethods[] = {
    XTRA_COMMON_METHODS,
    {"IBaseFilter", BaseFilter},
    {"SetAlignment", WithInteger<ApplyAlignment>},
    {"AppendFilter", WithInteger<ApplyAppend>},
    {"RemoveFilter", WithInteger<ApplyRemove>},
    {"ClearFilter", ClearFilter},
    {"SetShow", WithInteger<ApplyShow>},
    {"SetMixed", WithInteger<ApplyMixed>},
    // Declared in the interface description; answered after every other name,
    // an order that scripts may rely on and that stays.
    {"GetAlignment", GetAlignment},
    {"GetShow", GetShow},
    {"GetMixed", GetMixed},
};

}  // namespace
}  // namespace fsc_xtra

const xtra::Module xtra::kModule = {
    .name = "FrameSieveChain",
    .registrationClassId =
        MOA_ID(0x865BA4AC, 0x5D4E, 0x4F84, 0xAE, 0x94, 0xE3, 0xAE, 0xCA, 0x26, 0xDB, 0x57),
    // The script class goes by the filter's own class ID.
    .scriptClassId = fsc_filter::CLSID_FrameSieveChain,
    .messageTable = "xtra FrameSieveChain\nnew object me\n",
    .printFormat = "< FrameSieveChain %d>",
    .interfaceText = fsc_xtra::kInterfaceText,
    .interfaceTextBytes = sizeof(fsc_xtra::kInterfaceText),
    .makeNative = fsc_xtra::FilterAccess::Make,
    .releaseNative = fsc_xtra::FilterAccess::Release,
    .reads = xtra::Table(fsc_xtra::kReads),
    .writes = xtra::Table(fsc_xtra::kWrites),
    .methods = xtra::Table(fsc_xtra::kMethods),
};
