// The chain itself: the ordered element addresses that scripts append and
// remove, and one entry of every element called in order on an image.
#pragma once

#include <windows.h>

#include <vector>

#include "element_call.h"

namespace fsc_filter {

// The ordered list of element addresses, in calling order. The same address
// may stand more than once. The chain never owns, frees or calls an element
// while it is edited; callers serialise edits and runs with the chain lock.
class ElementChain {
 public:
  // Adds `address` at the end; false, with nothing added, for an address
  // that is plainly no element (CouldBeElement), 0 among them.
  bool Append(LONG_PTR address);
  // Removes the first entry equal to `address`; the rest keep their order.
  void Remove(LONG_PTR address);
  void Clear() { entries_.clear(); }

  bool Empty() const { return entries_.empty(); }

  // Threads `image` through one operation of every element in order: each
  // element gets what the previous one returned. Returns the last result, or
  // null once an element raised an exception of any kind: the elements after
  // it are not called.
  IplImage* Run(ElementEntry entry, IplImage* image) const noexcept;

 private:
  std::vector<LONG_PTR> entries_;
};

}  // namespace fsc_filter
