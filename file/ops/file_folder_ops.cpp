#include "file_folder_ops.h"

#include <direct.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "listing_handle.h"

namespace file_xtra {

namespace {

int SucceededOnZero(int result) { return result == 0 ? 1 : 0; }

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The path as the existence tests ask the system about it. The status and
// search calls refuse a trailing separator on anything but a root, so the
// trailing separators go; a root (a drive's, or the current drive's) keeps
// its first one, since without it "C:" would name the drive's current folder.
struct ExistenceQuery {
  std::wstring path;
  bool isRoot = false;
};

ExistenceQuery QueryFor(const wchar_t* path) {
  const size_t length = wcslen(path);
  size_t end = length;
  while (end > 0 && IsSeparator(path[end - 1])) --end;
  ExistenceQuery query;
  query.isRoot = end < length && (end == 0 || (end == 2 && path[1] == L':'));
  query.path.assign(path, query.isRoot ? end + 1 : end);
  return query;
}

// The directory search's wildcards: * and ?, and the DOS forms < > " that
// the system's search also honours.
bool HasWildcard(const std::wstring& path) {
  return path.find_first_of(L"*?<>\"") != std::wstring::npos;
}

}  // namespace

int FileExist(const wchar_t* path) try {
  struct _stat64 status;
  return SucceededOnZero(_wstat64(QueryFor(path).path.c_str(), &status));
} catch (...) {
  return 0;
}

int FolderExist(const wchar_t* path) try {
  const ExistenceQuery query = QueryFor(path);
  // A directory search never matches a root itself, nor a path that leads to
  // one through "..": without wildcards the path names one entry, whose
  // attributes answer.
  if (query.isRoot || !HasWildcard(query.path)) {
    const DWORD attributes = GetFileAttributesW(query.path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
  }
  WIN32_FIND_DATAW found;
  SearchHandle search(FindFirstFileW(query.path.c_str(), &found));
  if (!search.IsOpen()) return 0;
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
} catch (...) {
  return 0;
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
