// Paths made full against the process's current folder, in the plain form
// and in the extended-length form (\\?\C:\..., \\?\UNC\server\share\...) that
// the system's file calls take at any length.
#pragma once

#include <string>

namespace filesystem_xtra {

// The full path of `path` without a trailing separator (a root keeps its
// own: "C:\"). False for the empty path and for one the system cannot make
// full.
bool FullPath(const wchar_t* path, std::wstring& full);

// The extended-length form of a full path as FullPath gives it.
std::wstring Extended(const std::wstring& full);

// The same, in one step.
bool ExtendedPath(const wchar_t* path, std::wstring& extended);

// Whether a full path names a root: a drive ("C:\"), a share
// ("\\server\share") or a volume ("\\?\Volume{...}\").
bool IsRoot(const std::wstring& full);

// Whether `inner` is `outer` or lies inside it (full paths, compared without
// regard to case).
bool IsSameOrInside(const std::wstring& inner, const std::wstring& outer);

// Joins a folder and a name with one backslash.
std::wstring Join(const std::wstring& folder, const std::wstring& name);

}  // namespace filesystem_xtra
