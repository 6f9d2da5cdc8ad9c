// The kinds of element this module makes, by name.
#pragma once

#include "example_filter.h"

namespace imagefilters {

// A new element of the named kind (compared without regard to case), or null
// for a name that is none of them.
ExampleFilter* MakeExampleFilter(const char* name);

}  // namespace imagefilters
