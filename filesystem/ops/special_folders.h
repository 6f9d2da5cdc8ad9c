// Where the system's special folders are, by the names movies use.
#pragma once

#include <string>

namespace filesystem_xtra {

// "desktop", "documents", "appdata", "localappdata", "temp", "windows",
// "system", "programfiles", "fonts" or "movie" (the folder of the running
// program), in any case: the folder's full path without a trailing
// backslash. "" for another name or a folder the system does not give.
std::wstring SpecialFolderPath(const wchar_t* name);

}  // namespace filesystem_xtra
