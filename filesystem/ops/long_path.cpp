#include "long_path.h"

#include <windows.h>

#include <cwchar>

namespace filesystem_xtra {
namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, wcslen(prefix), prefix) == 0;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The length of the root part of a full path: "C:\" 3, "\\server\share" up
// to the share's end, "\\?\Volume{...}" up to the name's end; 0 when none.
size_t RootLength(const std::wstring& full) {
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return 3;
  if (full.size() == 2 && full[1] == L':') return 2;
  if (StartsWith(full, L"\\\\?\\")) {
    const size_t end = full.find(L'\\', 4);
    return end == std::wstring::npos ? full.size() : end + 1;
  }
  if (StartsWith(full, L"\\\\")) {
    const size_t server = full.find(L'\\', 2);
    if (server == std::wstring::npos) return full.size();
    const size_t share = full.find(L'\\', server + 1);
    return share == std::wstring::npos ? full.size() : share;
  }
  return 0;
}

}  // namespace

bool FullPath(const wchar_t* path, std::wstring& full) {
  full.clear();
  if (!path || !*path) return false;
  std::wstring given = path;
  // Device paths (\\.\...) name no file or folder of a volume.
  if (StartsWith(given, L"\\\\.\\") || StartsWith(given, L"//./")) return false;
  if (StartsWith(given, L"\\\\?\\UNC\\")) {
    given = L"\\\\" + given.substr(8);
  } else if (StartsWith(given, L"\\\\?\\") && given.size() > 5 && given[5] == L':') {
    given = given.substr(4);
  } else if (StartsWith(given, L"\\\\?\\")) {
    // A volume name: already full.
    full = given;
    while (full.size() > RootLength(full) && IsSeparator(full.back())) full.pop_back();
    return true;
  }
  const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return false;
  full.resize(needed);
  const DWORD length = GetFullPathNameW(given.c_str(), needed, &full[0], nullptr);
  if (length == 0 || length >= needed) {
    full.clear();
    return false;
  }
  full.resize(length);
  while (full.size() > RootLength(full) && IsSeparator(full.back()))
    full.pop_back();
  return true;
}

std::wstring Extended(const std::wstring& full) {
  if (StartsWith(full, L"\\\\?\\")) return full;
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

bool ExtendedPath(const wchar_t* path, std::wstring& extended) {
  std::wstring full;
  if (!FullPath(path, full)) return false;
  extended = Extended(full);
  return true;
}

bool IsRoot(const std::wstring& full) {
  const size_t root = RootLength(full);
  if (root == 0) return false;
  size_t rest = root;
  while (rest < full.size() && IsSeparator(full[rest])) ++rest;
  return rest == full.size();
}

bool IsSameOrInside(const std::wstring& inner, const std::wstring& outer) {
  if (outer.empty() || inner.size() < outer.size()) return false;
  if (_wcsnicmp(inner.c_str(), outer.c_str(), outer.size()) != 0) return false;
  return inner.size() == outer.size() || IsSeparator(outer.back()) ||
         IsSeparator(inner[outer.size()]);
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  if (!folder.empty() && IsSeparator(folder.back())) return folder + name;
  return folder + L"\\" + name;
}

}  // namespace filesystem_xtra
