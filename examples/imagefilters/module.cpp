// The module's two entry points (imagefilters.h). Elements travel as plain
// addresses, so both ends agree that the address is that of the fsc::Element
// part of the element.
#include "filter_table.h"
#include "imagefilters.h"

extern "C" {

__stdcall void* CreateImageFilter(const char* name) {
  if (name == nullptr) return nullptr;
  try {
    return static_cast<fsc::Element*>(imagefilters::MakeExampleFilter(name));
  } catch (...) {
    return nullptr;
  }
}

__stdcall void DestroyImageFilter(void* element) {
  delete static_cast<imagefilters::ExampleFilter*>(static_cast<fsc::Element*>(element));
}

}  // extern "C"
