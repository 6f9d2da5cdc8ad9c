// Wildcard searches of one folder, with the system's meaning of wildcards.
// Entries are appended in the order the system returns them, each as the
// pattern's drive and dir parts followed by the entry's name; "." and ".."
// are never listed, hidden and system entries are.
#pragma once

#include "path_slot.h"

namespace file_xtra {

// Files only. 1 when the search could start, else 0 (the list stays as it
// was). A pattern longer than kPathChars - 1 characters finds nothing, and an
// entry whose path would not fit a slot is left out rather than cut.
int ListFiles(const wchar_t* pattern, PathSlotList& list);

// Folders only, each path ending in a backslash; otherwise as ListFiles.
int ListFolders(const wchar_t* pattern, PathSlotList& list);

}  // namespace file_xtra
