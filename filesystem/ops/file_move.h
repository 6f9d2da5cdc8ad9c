// Moving one file, on one volume or to another, so that it is never lost:
// at every moment the whole file is at its old place, at its new one, or
// (for an instant across volumes) at both.
#pragma once

#include "outcome.h"

namespace filesystem_xtra {

// Moves the file `from` to `to`. An existing `to` is replaced only when
// `replace` is set, and never when it is a folder. Folders are not moved.
bool MoveFileKeepingIt(const wchar_t* from, const wchar_t* to, bool replace, Outcome& outcome);

}  // namespace filesystem_xtra
