// The limit on the size of each file that tests/bmp/with_file_limit.sh runs
// a test program under, as a full disk would stop its writes.
#pragma once

#include <cstdlib>

namespace file_xtra_test {

// In bytes; 0 when the program was not run through with_file_limit.sh.
inline long FileSizeLimit() {
  const char* limit = std::getenv("FILE_SIZE_LIMIT_BYTES");
  return limit ? std::atol(limit) : 0;
}

}  // namespace file_xtra_test
