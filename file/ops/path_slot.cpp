/*
 * Joins path parts into the next free slot; size_ alone says where that slot is, so it rises only
 * once the text is written.
 */
#include "path_slot.h"

#include <cwchar>

namespace file_xtra {

bool PathSlotList::Append(std::initializer_list<const wchar_t*> parts) {
  size_t length = 0;
  for (const wchar_t* part : parts) length += wcslen(part);
  if (length >= kPathChars) return false;
  // True when every block is full: at sizes 0, 256 and 512.
  if (size_ == blocks_.size() * kBlockSlots) {
    std::unique_ptr<PathSlot[]> block(new PathSlot[kBlockSlots]);
    blocks_.push_back(std::move(block));
  }
  wchar_t* end = blocks_.back()[size_ % kBlockSlots].text;
  for (const wchar_t* part : parts) {
    const size_t partLength = wcslen(part);
    wmemcpy(end, part, partLength);
    end += partLength;
  }
  *end = L'\0';
  ++size_;
  return true;
}

void PathSlotList::clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  size_ = 0;
}

}  // namespace file_xtra
