#include "folder_search.h"

namespace filesystem_xtra {

HANDLE FolderSearch::Open(const wchar_t* pattern, WIN32_FIND_DATAW* entry) {
  if (!InterlockedCompareExchange(&plainOnly_, 0, 0)) {
    HANDLE search = findFirst_(pattern, FindExInfoBasic, entry, FindExSearchNameMatch, nullptr,
                               FIND_FIRST_EX_LARGE_FETCH);
    if (search != INVALID_HANDLE_VALUE || GetLastError() != ERROR_INVALID_PARAMETER)
      return search;
    // Refused for its level or its flag, or for the pattern itself: the plain
    // kind tells which, and is kept only when it serves.
    search = findFirst_(pattern, FindExInfoStandard, entry, FindExSearchNameMatch, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) InterlockedExchange(&plainOnly_, 1);
    return search;
  }
  return findFirst_(pattern, FindExInfoStandard, entry, FindExSearchNameMatch, nullptr, 0);
}

FolderSearch& SystemFolderSearch() {
  static FolderSearch search;
  return search;
}

}  // namespace filesystem_xtra
