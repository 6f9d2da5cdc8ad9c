#include "element_call.h"

#include "fault_guard.h"
#include "fsc_opencv.h"

namespace fsc_filter {

namespace {

// An entry of the element's table as a plain function: `this` first.
using ElementFunction = fsc::Image*(FSC_ELEMENT_CALL*)(const void* self, fsc::Image* image);

}  // namespace

IplImage* CallElement(const void* element, ElementEntry entry, IplImage* image) {
  const auto* table = *static_cast<ElementFunction const* const*>(element);
  return fsc::AsIplImage(table[static_cast<int>(entry)](element, fsc::AsImage(image)));
}

namespace {

struct GuardedCall {
  const void* element;
  ElementEntry entry;
  IplImage* image;
  IplImage* result;
  bool returned;
};

// Our compiler's exceptions stop here; the fault guard sees all others.
void CallCatchingOurExceptions(void* context) noexcept {
  auto* call = static_cast<GuardedCall*>(context);
  try {
    call->result = CallElement(call->element, call->entry, call->image);
    call->returned = true;
  } catch (...) {
  }
}

}  // namespace

bool CallElementGuarded(const void* element, ElementEntry entry, IplImage* image,
                        IplImage** result) noexcept {
  GuardedCall call{element, entry, image, nullptr, false};
  if (!CallWithFaultGuard(CallCatchingOurExceptions, &call) || !call.returned) return false;
  *result = call.result;
  return true;
}

}  // namespace fsc_filter
