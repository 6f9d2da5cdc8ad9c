// The names of the files and folders in a folder that a search for
// `pattern` finds, sorted, as the system lists them (without "." and "..").
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "utf8.h"

namespace file_xtra_test {

inline std::vector<std::string> NamesIn(const std::wstring& folder, const wchar_t* pattern = L"*") {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(wide_text::Utf8(name));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace file_xtra_test
