// What a volume is and how much room it has.
#pragma once

#include <string>

#include "outcome.h"

namespace filesystem_xtra {

struct VolumeFacts {
  std::wstring label;
  const char* kind = "";  // "fixed", "removable", "cdrom", "network" or "ram"
  unsigned long long free = 0;   // bytes this user may still write
  unsigned long long total = 0;  // bytes of the whole volume
};

// The volume that holds `path` (a root such as "C:\" or "C:", or any path on
// the volume). False when there is none, when its kind is none of the five,
// or when it cannot be read (a drive without a disc).
bool ReadVolume(const wchar_t* path, VolumeFacts& facts, Outcome& outcome);

}  // namespace filesystem_xtra
