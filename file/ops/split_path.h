// A path cut into drive, dir, file name and extension by the C runtime's
// _wsplitpath rules.
#pragma once

#include "path_slot.h"

namespace file_xtra {

struct PathParts {
  wchar_t drive[kPathChars] = {};
  wchar_t dir[kPathChars] = {};
  wchar_t fname[kPathChars] = {};
  wchar_t ext[kPathChars] = {};
};

// Every part is a piece of the path, so a path shorter than kPathChars fits
// each buffer. A longer one is not split: the parts stay empty and the result
// is false.
bool SplitPath(const wchar_t* path, PathParts& parts);

}  // namespace file_xtra
