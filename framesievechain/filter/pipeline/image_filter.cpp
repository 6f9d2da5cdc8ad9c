#include "image_filter.h"

namespace {

// A member function of the element as a plain function: `this` first.
using ImageFilterOperation = IplImage*(__thiscall*)(const void* self, IplImage* image);

}  // namespace

IplImage* CallImageFilter(const void* element, ImageFilterEntry entry, IplImage* image) {
  const auto* table = *static_cast<ImageFilterOperation const* const*>(element);
  return table[static_cast<int>(entry)](element, image);
}
