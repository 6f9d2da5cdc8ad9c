/*
 * Keeps the calling order in a vector and threads one image pointer through it, stopping at the
 * first failed call.
 */
#include "element_chain.h"

#include <algorithm>

#include "element_address.h"

namespace fsc_filter {

bool ElementChain::Append(LONG_PTR address) {
  if (!CouldBeElement(address)) return false;
  entries_.push_back(address);
  return true;
}

void ElementChain::Remove(LONG_PTR address) {
  auto first = std::find(entries_.begin(), entries_.end(), address);
  if (first != entries_.end()) entries_.erase(first);
}

IplImage* ElementChain::Run(ElementEntry entry, IplImage* image) const noexcept {
  for (LONG_PTR address : entries_) {
    // The same variable is argument and result slot, so each return value, null included, feeds
    // the next element.
    if (!CallElementGuarded(reinterpret_cast<const void*>(address), entry, image, &image))
      return nullptr;
  }
  return image;
}

}  // namespace fsc_filter
