// Calls into the chain's elements: objects of other modules, usually built
// by another compiler, known only by their address and laid out as the
// element header (fsc_element.h) declares. The chain calls them by the
// header's entry positions, never through a class of its own compiler.
#pragma once

#include <opencv2/core/types_c.h>

#include "fsc_element.h"

namespace fsc_filter {

using fsc::ElementEntry;

// Calls entry `entry` of the element at `element` through its function table,
// with the element's member-function convention (__thiscall: `this` in ECX,
// the callee pops the argument), handing the image as the header's image.
IplImage* CallElement(const void* element, ElementEntry entry, IplImage* image);

// CallElement under a fault guard: false, with `*result` untouched, when the
// entry raised an exception of any kind instead of returning (a C++
// exception of our compiler or of another one, an access violation).
bool CallElementGuarded(const void* element, ElementEntry entry, IplImage* image,
                        IplImage** result) noexcept;

}  // namespace fsc_filter
