#include "split_path.h"

#include <cstdlib>
#include <cwchar>

namespace file_xtra {

bool SplitPath(const wchar_t* path, PathParts& parts) {
  parts = PathParts();
  if (wcsnlen(path, kPathChars) >= kPathChars) return false;
  _wsplitpath(path, parts.drive, parts.dir, parts.fname, parts.ext);
  return true;
}

}  // namespace file_xtra
