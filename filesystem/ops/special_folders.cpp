/*
 * Turns a folder name used by movies into a full path. SpecialFolderPath looks the name up without
 * regard to case, then asks the shell, the temp path call or the program's own module path, and
 * passes the answer through FullPath. An unknown name or a failed FullPath gives an empty string.
 */
#include "special_folders.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>

#include "long_path.h"

namespace filesystem_xtra {
namespace {

std::wstring ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return L"";
  return path;
}

std::wstring TempFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  return GetTempPathW(MAX_PATH + 1, path) ? path : L"";
}

// The folder of the running program, whatever the length of its path.
std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return L"";
    // A path cut short is reported with the full buffer size as its length, so only a smaller
    // number proves that the path is whole. Otherwise the buffer doubles, from 260 to 520 and on,
    // and the call is repeated.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t last = path.find_last_of(L"\\/");
  return last == std::wstring::npos ? L"" : path.substr(0, last);
}

}  // namespace

std::wstring SpecialFolderPath(const wchar_t* name) {
  const struct {
    const wchar_t* name;
    int csidl;  // -1: found otherwise
  } folders[] = {
      {L"desktop", CSIDL_DESKTOPDIRECTORY}, {L"documents", CSIDL_PERSONAL},
      {L"appdata", CSIDL_APPDATA},          {L"localappdata", CSIDL_LOCAL_APPDATA},
      {L"windows", CSIDL_WINDOWS},          {L"system", CSIDL_SYSTEM},
      {L"programfiles", CSIDL_PROGRAM_FILES}, {L"fonts", CSIDL_FONTS},
      {L"temp", -1},                        {L"movie", -1},
  };
  for (const auto& folder : folders) {
    if (_wcsicmp(name, folder.name) != 0) continue;
    // Entries with -1 have no shell number: "temp" goes to TempFolder, and "movie", the only other
    // one, to ProgramFolder.
    const std::wstring path = folder.csidl >= 0           ? ShellFolder(folder.csidl)
                              : _wcsicmp(name, L"temp") == 0 ? TempFolder()
                                                             : ProgramFolder();
    std::wstring full;
    return FullPath(path.c_str(), full) ? full : L"";
  }
  return L"";
}

}  // namespace filesystem_xtra
