// A search of a folder's entries by the quickest kind the system has: names
// without their short (8.3) forms, fetched in large batches, which came with
// Windows 7. An older system refuses that kind with ERROR_INVALID_PARAMETER;
// the search then runs as FindFirstFileW runs it, and keeps to that.
#pragma once

#include <windows.h>

namespace filesystem_xtra {

typedef HANDLE(WINAPI* FindFirstEx)(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID entry,
                                    FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags);

class FolderSearch {
 public:
  explicit FolderSearch(FindFirstEx findFirst = FindFirstFileExW) : findFirst_(findFirst) {}

  // The search of `pattern` with its first entry in `entry` (short name left
  // empty), to be continued with FindNextFileW; INVALID_HANDLE_VALUE with the
  // system's error when there is none.
  HANDLE Open(const wchar_t* pattern, WIN32_FIND_DATAW* entry);

 private:
  const FindFirstEx findFirst_;
  volatile LONG plainOnly_ = 0;  // set once the system has refused the quick kind
};

// The search that FolderList uses.
FolderSearch& SystemFolderSearch();

}  // namespace filesystem_xtra
