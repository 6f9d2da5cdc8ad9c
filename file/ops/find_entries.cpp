/*
 * Runs one system search for a pattern and keeps the matches of the wanted kind; both public
 * functions share that loop. The search yields bare names, so the pattern's own drive and dir go
 * back in front of each.
 */
#include "find_entries.h"

#include <windows.h>

#include <cwchar>

#include "listing_handle.h"
#include "split_path.h"

namespace file_xtra {

namespace {

enum class EntryKind { kFile, kFolder };

bool IsDotName(const wchar_t* name) {
  return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0;
}

int ListEntries(const wchar_t* pattern, EntryKind kind, PathSlotList& list) {
  PathParts parts;
  if (!SplitPath(pattern, parts)) return 0;
  WIN32_FIND_DATAW found;
  SearchHandle search(FindFirstFileW(pattern, &found));
  if (!search.IsOpen()) return 0;

  const wchar_t* suffix = kind == EntryKind::kFolder ? L"\\" : L"";
  do {
    // In a do-while, continue jumps to the FindNextFileW condition, so a skipped entry still moves
    // the search on.
    if (IsDotName(found.cFileName)) continue;
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder != (kind == EntryKind::kFolder)) continue;
    list.Append({parts.drive, parts.dir, found.cFileName, suffix});
  } while (FindNextFileW(search.get(), &found));
  return 1;
}

}  // namespace

int ListFiles(const wchar_t* pattern, PathSlotList& list) {
  return ListEntries(pattern, EntryKind::kFile, list);
}

int ListFolders(const wchar_t* pattern, PathSlotList& list) {
  return ListEntries(pattern, EntryKind::kFolder, list);
}

}  // namespace file_xtra
