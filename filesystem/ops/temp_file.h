// New, empty files of unique names.
#pragma once

#include <string>

#include "outcome.h"

namespace filesystem_xtra {

// Makes a new empty file in `folder` (the system's temp folder when empty)
// whose name starts with the first three characters of `prefix`, and gives
// its full path. Refuses a prefix that could lead out of the folder (a
// separator, a colon, a wildcard, a character no name may hold).
bool MakeTempFile(const wchar_t* folder, const wchar_t* prefix, std::wstring& path,
                  Outcome& outcome);

}  // namespace filesystem_xtra
