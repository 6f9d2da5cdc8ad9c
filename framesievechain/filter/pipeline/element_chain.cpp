#include "element_chain.h"

#include <algorithm>

namespace fsc_filter {

void ElementChain::Append(LONG_PTR address) {
  if (address != 0) entries_.push_back(address);
}

void ElementChain::Remove(LONG_PTR address) {
  auto first = std::find(entries_.begin(), entries_.end(), address);
  if (first != entries_.end()) entries_.erase(first);
}

IplImage* ElementChain::Run(ElementEntry entry, IplImage* image) const noexcept {
  for (LONG_PTR address : entries_) {
    if (!CallElementGuarded(reinterpret_cast<const void*>(address), entry, image, &image))
      return nullptr;
  }
  return image;
}

}  // namespace fsc_filter
