#include "path_slot.h"

#include <cwchar>

namespace file_xtra {

bool FillSlot(PathSlot& slot, std::initializer_list<const wchar_t*> parts) {
  slot = PathSlot();
  size_t length = 0;
  for (const wchar_t* part : parts) length += wcslen(part);
  if (length >= kPathChars) return false;
  wchar_t* end = slot.text;
  for (const wchar_t* part : parts) {
    const size_t partLength = wcslen(part);
    wmemcpy(end, part, partLength);
    end += partLength;
  }
  return true;
}

}  // namespace file_xtra
