#include "file_folder_ops.h"

#include <direct.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace file_xtra {

namespace {
int SucceededOnZero(int result) { return result == 0 ? 1 : 0; }
}  // namespace

int FileExist(const wchar_t* path) {
  struct _stat64 status;
  return SucceededOnZero(_wstat64(path, &status));
}

int FolderExist(const wchar_t* path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int FileDelete(const wchar_t* path) { return SucceededOnZero(_wunlink(path)); }
int FolderMake(const wchar_t* path) { return SucceededOnZero(_wmkdir(path)); }
int FolderDelete(const wchar_t* path) { return SucceededOnZero(_wrmdir(path)); }
int FolderChange(const wchar_t* path) { return SucceededOnZero(_wchdir(path)); }

int FileCopy(const wchar_t* source, const wchar_t* target) {
  return CopyFileW(source, target, FALSE);
}

int Rename(const wchar_t* oldPath, const wchar_t* newPath) {
  return _wrename(oldPath, newPath);
}

}  // namespace file_xtra
