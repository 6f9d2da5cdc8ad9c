// An element built in the 32-bit MSVC ABI (clang, no C runtime of its own; the
// C++ exception support comes from the system's msvcrt.dll) whose Setup and
// Process leave by a C++ exception that nothing in the module catches, with
// an object on the frame whose destructor counts. The chain's fault guard
// ends the call; the count tells whether the frame was unwound.
#include "fsc_element.h"

namespace {

volatile long g_unwound = 0;

struct Counted {
  ~Counted() { g_unwound = g_unwound + 1; }
};

struct Failure {
  int code;
};

class ThrowingWithDestructor final : public fsc::Element {
 public:
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return Work(image); }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override { return Work(image); }
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }

 private:
  __declspec(noinline) fsc::Image* Work(fsc::Image* image) {
    Counted counted;
    if (image != nullptr) throw Failure{1};
    return image;
  }
};

ThrowingWithDestructor g_element;

}  // namespace

// The type descriptors of thrown types point at type_info's table, which
// only a catch by type reads; no catch of this module does.
extern "C" const void* const kTypeInfoTable[2] __asm__("??_7type_info@@6B@") = {nullptr, nullptr};

extern "C" int __stdcall _DllMainCRTStartup(void*, unsigned long, void*) { return 1; }

extern "C" __declspec(dllexport) long __cdecl ExampleElementAddress() {
  return fsc::Address(&g_element);
}
extern "C" __declspec(dllexport) long __cdecl UnwoundCount() { return g_unwound; }
