#include "recycle.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "long_path.h"

namespace filesystem_xtra {

bool Recycle(const wchar_t* path, Outcome& outcome) {
  std::wstring full;
  if (!path || wcspbrk(path, L"*?") || !FullPath(path, full)) {
    outcome.Refuse("not a path of one file or folder");
    return false;
  }
  if (IsRoot(full)) {
    outcome.Refuse("a root is never recycled");
    return false;
  }
  if (full.size() >= MAX_PATH || full.compare(0, 4, L"\\\\?\\") == 0) {
    outcome.Refuse("the recycle bin takes paths of fewer than 260 characters only");
    return false;
  }
  if (GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) {
    outcome.FailWithLastError();
    return false;
  }
  // The list of paths ends with an empty one.
  std::wstring list = full;
  list.push_back(L'\0');
  list.push_back(L'\0');
  SHFILEOPSTRUCTW operation = {};
  operation.wFunc = FO_DELETE;
  operation.pFrom = list.c_str();
  // Undo keeps it in the bin; a file the bin cannot take raises the shell's
  // warning instead of being deleted for good without one.
  operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT |
                     FOF_WANTNUKEWARNING;
  const int result = SHFileOperationW(&operation);
  if (result != 0 || operation.fAnyOperationsAborted) {
    outcome.Fail(result != 0 ? static_cast<DWORD>(result) : ERROR_CANCELLED);
    return false;
  }
  if (GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES) {
    outcome.Fail(ERROR_CANCELLED);
    return false;
  }
  return true;
}

}  // namespace filesystem_xtra
