// The entries of a folder, and of its subfolders, with their kind, size and
// time of change, at any path length.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "outcome.h"

namespace filesystem_xtra {

struct ListedEntry {
  // The name relative to the listed folder ("a.txt", "sub\b.txt"), as its
  // place in the listing's names and its length without the closing NUL.
  size_t nameAt;
  size_t nameLength;
  bool folder;
  unsigned long long size;  // 0 for a folder
  FILETIME modified;
};

// The entries of a listing with their names one after another, each closed
// by a NUL, in one text: a listing of thousands makes no allocation per name.
struct FolderListing {
  std::vector<wchar_t> names;
  std::vector<ListedEntry> entries;

  const wchar_t* Name(const ListedEntry& entry) const { return names.data() + entry.nameAt; }
  void Clear() {
    names.clear();
    entries.clear();
  }
};

// The entries of `folder` whose names match `pattern` (the system's meaning
// of wildcards; "*" when empty), with those of every subfolder when
// `recursive` is set, sorted by name without regard to case. Links to
// folders are listed but not entered. Refuses a pattern with a separator.
// False when the folder cannot be listed; a subfolder that cannot be listed
// ends the listing too.
bool ListFolder(const wchar_t* folder, const wchar_t* pattern, bool recursive,
                FolderListing& listing, Outcome& outcome);

}  // namespace filesystem_xtra
