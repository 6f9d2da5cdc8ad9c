// The machine's volumes and where they are mounted.
#pragma once

#include <string>

#include "path_slot.h"

namespace file_xtra {

// Appends every volume's name exactly as the system gives it: a volume
// identifier path ending in a backslash, such as \\?\Volume{...}\. 1 when the
// listing could start, else 0.
int ListVolumes(PathSlotList& list);

// The mount paths of a volume named as ListVolumes names it, separated by
// carriage returns (the host's line delimiter). Empty for a volume without
// mount paths and for a name that is not a volume's.
std::wstring GetVolumePathNames(const wchar_t* volumeName);

// Joins a list of texts, each ended by a NUL and the list by one more NUL,
// with carriage returns between them.
std::wstring JoinMultiString(const wchar_t* texts);

}  // namespace file_xtra
