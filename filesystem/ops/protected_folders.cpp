/*
 * Decides whether a folder may be deleted with all it holds, and answers with the reason when it
 * may not. DeleteRefusal tests for a root first, then compares the path with a list that
 * ProtectedFolders asks of the system anew on every call, so nothing is cached between calls. Both
 * sides of a comparison have been through FullPath, and `full` must come in that form too.
 */
#include "protected_folders.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "long_path.h"

namespace filesystem_xtra {
namespace {

std::wstring ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return L"";
  std::wstring full;
  return FullPath(path, full) ? full : L"";
}

// A folder and what it holds are off limits, or only the folder itself.
struct Protected {
  std::wstring full;
  bool contentsToo;
};

std::vector<Protected> ProtectedFolders() {
  std::vector<Protected> folders;
  wchar_t windows[MAX_PATH] = {};
  std::wstring full;
  if (GetWindowsDirectoryW(windows, MAX_PATH) && FullPath(windows, full))
    folders.push_back({full, true});
  wchar_t system[MAX_PATH] = {};
  if (GetSystemDirectoryW(system, MAX_PATH) && FullPath(system, full))
    folders.push_back({full, true});
  for (int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON,
                    CSIDL_COMMON_APPDATA, CSIDL_PROFILE, CSIDL_APPDATA, CSIDL_LOCAL_APPDATA,
                    CSIDL_PERSONAL, CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DOCUMENTS}) {
    std::wstring folder = ShellFolder(csidl);
    if (!folder.empty()) folders.push_back({folder, false});
  }
  wchar_t temp[MAX_PATH + 1] = {};
  if (GetTempPathW(MAX_PATH + 1, temp) && FullPath(temp, full)) folders.push_back({full, false});
  // The folder of all users' profiles: the parent of this user's profile.
  std::wstring profile = ShellFolder(CSIDL_PROFILE);
  const size_t last = profile.find_last_of(L'\\');
  // For "C:\Users\me" the last backslash is at 8, which adds "C:\Users". For "C:\me" it is at 2
  // and the parent is the drive root, which IsRoot already covers.
  if (last != std::wstring::npos && last > 2) folders.push_back({profile.substr(0, last), false});
  return folders;
}

}  // namespace

const char* DeleteRefusal(const std::wstring& full) {
  if (IsRoot(full)) return "a drive or share root is never deleted";
  for (const Protected& folder : ProtectedFolders()) {
    // The folder lies in `full`, or is it: deleting "C:\Users" would take a profile with it. The
    // next test asks the reverse, whether `full` lies in the folder.
    if (IsSameOrInside(folder.full, full)) return "a system folder, or one that holds one, is never deleted";
    if (folder.contentsToo && IsSameOrInside(full, folder.full))
      return "nothing in the Windows folder is deleted";
  }
  return nullptr;
}

}  // namespace filesystem_xtra
