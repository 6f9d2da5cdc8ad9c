// Fixed-size path records that the searches collect: one MAX_PATH block of
// wide characters per path, appended by copy in the order found.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace file_xtra {

// Characters of a path buffer, terminator included (MAX_PATH).
constexpr size_t kPathChars = 260;

struct PathSlot {
  wchar_t text[kPathChars] = {};
};

using PathSlotList = std::vector<PathSlot>;

// Zeroes the slot and writes the parts one after the other. A path that does
// not fit with its terminator is never cut: the slot stays empty and the
// result is false.
bool FillSlot(PathSlot& slot, std::initializer_list<const wchar_t*> parts);

}  // namespace file_xtra
