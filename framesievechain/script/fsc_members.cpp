#include "fsc_members.h"

#include <strmif.h>
#include <uuids.h>

#include "common_members.h"
#include "filter_access.h"
#include "moa_errors.h"
#include "moa_ids.h"
#include "moa_utils.h"

using xtra::ScriptInstance;

namespace fsc_xtra {
namespace {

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
  return IntegerProperty(self, Filter(self).Alignment(), result);
}
MoaError ReadShow(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  return IntegerProperty(self, Filter(self).Show() ? 1 : 0, result);
}
MoaError ReadMixed(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  return IntegerProperty(self, Filter(self).Mixed() ? 1 : 0, result);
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
  if (xtra::IntegerArgument(self, call, 1, &value)) Apply(Filter(self), value);
  xtra::ReleaseResult(self, call);
  return kMoaErr_NoErr;
}

void* AsAddress(MoaLong value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }
void ApplyAlignment(const FilterAccess& f, MoaLong v) { f.SetAlignment(v); }
void ApplyAppend(const FilterAccess& f, MoaLong v) { f.AppendFilter(AsAddress(v)); }
void ApplyRemove(const FilterAccess& f, MoaLong v) { f.RemoveFilter(AsAddress(v)); }
void ApplyShow(const FilterAccess& f, MoaLong v) { f.SetShow(v != 0); }
void ApplyMixed(const FilterAccess& f, MoaLong v) { f.SetMixed(v != 0); }

MoaError ClearFilter(ScriptInstance& self, MoaMmCallInfo& call) {
  Filter(self).ClearFilter();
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

}  // namespace

const xtra::PropertyRead kReadBaseFilter = ReadBaseFilter;
const xtra::PropertyRead kReadAlignment = ReadAlignment;
const xtra::PropertyRead kReadShow = ReadShow;
const xtra::PropertyRead kReadMixed = ReadMixed;
const xtra::PropertyWrite kWriteAlignment = WriteBySetter<kSetAlignmentName>;
const xtra::PropertyWrite kWriteShow = WriteBySetter<kSetShowName>;
const xtra::PropertyWrite kWriteMixed = WriteBySetter<kSetMixedName>;
const xtra::MethodCall kBaseFilter = BaseFilter;
const xtra::MethodCall kSetAlignment = WithInteger<ApplyAlignment>;
const xtra::MethodCall kAppendFilter = WithInteger<ApplyAppend>;
const xtra::MethodCall kRemoveFilter = WithInteger<ApplyRemove>;
const xtra::MethodCall kClearFilter = ClearFilter;
const xtra::MethodCall kSetShow = WithInteger<ApplyShow>;
const xtra::MethodCall kSetMixed = WithInteger<ApplyMixed>;
const xtra::MethodCall kGetAlignment = GetAlignment;
const xtra::MethodCall kGetShow = GetShow;
const xtra::MethodCall kGetMixed = GetMixed;

}  // namespace fsc_xtra
