#include "image_filter.h"

#include "fault_guard.h"

namespace fsc_filter {

namespace {

// A member function of the element as a plain function: `this` first.
using ImageFilterOperation = IplImage*(__thiscall*)(const void* self, IplImage* image);

}  // namespace

IplImage* CallImageFilter(const void* element, ImageFilterEntry entry, IplImage* image) {
  const auto* table = *static_cast<ImageFilterOperation const* const*>(element);
  return table[static_cast<int>(entry)](element, image);
}

namespace {

struct GuardedCall {
  const void* element;
  ImageFilterEntry entry;
  IplImage* image;
  IplImage* result;
  bool returned;
};

// Our compiler's exceptions stop here; the fault guard sees all others.
void CallCatchingOurExceptions(void* context) noexcept {
  auto* call = static_cast<GuardedCall*>(context);
  try {
    call->result = CallImageFilter(call->element, call->entry, call->image);
    call->returned = true;
  } catch (...) {
  }
}

}  // namespace

bool CallImageFilterGuarded(const void* element, ImageFilterEntry entry, IplImage* image,
                            IplImage** result) noexcept {
  GuardedCall call{element, entry, image, nullptr, false};
  if (!CallWithFaultGuard(CallCatchingOurExceptions, &call) || !call.returned) return false;
  *result = call.result;
  return true;
}

}  // namespace fsc_filter
