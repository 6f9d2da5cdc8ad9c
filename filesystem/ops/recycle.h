// Sending a file or folder to the recycle bin, from where the user can
// restore it.
#pragma once

#include "outcome.h"

namespace filesystem_xtra {

// Through the shell's file operation with undo, without dialogs. Refuses
// what the operation could not take back: wildcards, roots, paths of
// MAX_PATH characters or more (the shell's limit, where it deletes for good).
bool Recycle(const wchar_t* path, Outcome& outcome);

}  // namespace filesystem_xtra
