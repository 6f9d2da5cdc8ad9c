#include "element_call.h"

#include "fault_guard.h"
#include "fsc_opencv.h"

namespace fsc_filter {

// Calls `function` as a __thiscall member function of `self` (`self` in ECX,
// `argument` on the stack) and puts the stack pointer back as it was before
// the call, so that a function of another convention or with another count
// of arguments (the table of an object that is no element) cannot leave the
// stack unbalanced. The registers that a call keeps are kept here too; the
// frame's unwind description lets our own exceptions pass through it.
extern "C" void* __cdecl CallAsMember(const void* function, const void* self, void* argument);
asm(R"(
  .text
  .globl _CallAsMember
_CallAsMember:
  .cfi_startproc
  pushl %ebp
  .cfi_def_cfa_offset 8
  .cfi_offset %ebp, -8
  movl %esp, %ebp
  .cfi_def_cfa_register %ebp
  pushl %ebx
  .cfi_offset %ebx, -12
  pushl %esi
  .cfi_offset %esi, -16
  pushl %edi
  .cfi_offset %edi, -20
  movl 12(%ebp), %ecx
  pushl 16(%ebp)
  call *8(%ebp)
  leal -12(%ebp), %esp
  popl %edi
  popl %esi
  popl %ebx
  popl %ebp
  .cfi_def_cfa %esp, 4
  ret
  .cfi_endproc
)");

IplImage* CallElement(const void* element, ElementEntry entry, IplImage* image) {
  const void* const* table = *static_cast<const void* const* const*>(element);
  return static_cast<IplImage*>(
      CallAsMember(table[static_cast<int>(entry)], element, fsc::AsImage(image)));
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
