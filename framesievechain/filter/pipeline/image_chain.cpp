/*
 * Keeps element addresses in call order and passes an image through them, each element receiving
 * what the one before it returned.
 */
#include "image_chain.h"

#include <algorithm>

namespace fsc_filter {

void ImageChain::Append(LONG_PTR address) {
  if (address != 0) entries_.push_back(address);
}

void ImageChain::Remove(LONG_PTR address) {
  auto first = std::find(entries_.begin(), entries_.end(), address);
  // Only the first match goes; an address appended twice stays once.
  if (first != entries_.end()) entries_.erase(first);
}

IplImage* ImageChain::Run(ImageFilterEntry entry, IplImage* image) const noexcept {
  for (LONG_PTR address : entries_) {
    if (!CallImageFilterGuarded(reinterpret_cast<const void*>(address), entry, image, &image))
      return nullptr;
  }
  return image;
}

}  // namespace fsc_filter
