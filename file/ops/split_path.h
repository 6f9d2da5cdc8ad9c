// A path cut into drive, dir, file name and extension by the C runtime's
// _wsplitpath rules:
//   drive: the first two characters when the second one is a colon;
//   dir:   the rest up to and including the last backslash or forward slash;
//   ext:   from the last dot of what remains, the dot included;
//   fname: what remains between dir and ext.
// The runtime's own call empties every part once one part reaches 256
// characters, so a search pattern in that range would lose its folder and its
// entries would name files in the current folder; the split is done here for
// every length a part buffer can hold.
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
