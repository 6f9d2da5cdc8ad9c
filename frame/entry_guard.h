// No C++ exception may leave an entry that the host calls: the host is not
// C++. The code throws only when memory runs out, so an exception that
// reaches an entry is answered as out of memory.
#pragma once

#include "moa_errors.h"

namespace xtra {

template <class Body>
MoaError Guarded(Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return kMoaErr_OutOfMem;
  }
}

}  // namespace xtra
