#include "filter_access.h"

#include "element_address.h"
#include "frame_sieve_chain.h"

namespace fsc_xtra {

using fsc_filter::FrameSieveChain;

// The script object's set-up is a host entry: no exception of the filter's
// construction (its pins are made with a throwing new) may leave it.
void* FilterAccess::Make() {
  FrameSieveChain* filter = nullptr;
  try {
    filter = new FrameSieveChain();
  } catch (...) {
    return nullptr;
  }
  static_cast<IBaseFilter*>(filter)->AddRef();
  return filter;
}

void FilterAccess::Release(void* filter) {
  static_cast<IBaseFilter*>(static_cast<FrameSieveChain*>(filter))->Release();
}

FilterAccess::FilterAccess(void* filter) : filter_(static_cast<FrameSieveChain*>(filter)) {}

IBaseFilter* FilterAccess::BaseFilter() const {
  IBaseFilter* out = nullptr;
  static_cast<IBaseFilter*>(filter_)->QueryInterface(IID_IBaseFilter,
                                                     reinterpret_cast<void**>(&out));
  return out;
}

LONG FilterAccess::Alignment() const { return filter_->Settings().alignment.load(); }
void FilterAccess::SetAlignment(LONG alignment) const { filter_->Settings().alignment.store(alignment); }
bool FilterAccess::Show() const { return filter_->Settings().show.load(); }
void FilterAccess::SetShow(bool show) const { filter_->Settings().show.store(show); }
bool FilterAccess::Mixed() const { return filter_->Settings().mixed.load(); }
void FilterAccess::SetMixed(bool mixed) const { filter_->Settings().mixed.store(mixed); }

// A filter of this module (any FrameSieveChain object's Pointer) begins with
// the same table as this one: it is no element, though its table is code.
void FilterAccess::AppendElement(void* element) const {
  const LONG_PTR address = reinterpret_cast<LONG_PTR>(element);
  const LONG_PTR self = reinterpret_cast<LONG_PTR>(filter_);
  if (fsc_filter::FirstField(address) == fsc_filter::FirstField(self)) return;
  filter_->Pipeline().AppendElement(address);
}
void FilterAccess::RemoveElement(void* element) const {
  filter_->Pipeline().RemoveElement(reinterpret_cast<LONG_PTR>(element));
}
void FilterAccess::ClearElements() const { filter_->Pipeline().ClearElements(); }

}  // namespace fsc_xtra
