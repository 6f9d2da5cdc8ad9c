// What the chain can tell of an address before it calls it: whether it is
// plainly no element, and the table an object there begins with.
#pragma once

#include <windows.h>

namespace fsc_filter {

// The first field of the object at `address` (an element's table of virtual
// functions), or null where those bytes are not readable memory.
const void* FirstField(LONG_PTR address) noexcept;

// Whether `address` can be an element: its first field points at a table
// whose entries 0 to 3 can be read and whose entries 1 to 3 (Setup, Process,
// Teardown) point at code. Any other address is plainly no element: 0, an
// address of no readable memory, a block of data or text.
bool CouldBeElement(LONG_PTR address) noexcept;

}  // namespace fsc_filter
