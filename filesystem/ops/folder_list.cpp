#include "folder_list.h"

#include <algorithm>
#include <cwchar>

#include "folder_search.h"
#include "listing_handle.h"
#include "long_path.h"

namespace filesystem_xtra {
namespace {

using file_xtra::SearchHandle;

bool IsDotEntry(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

// Whether `a` sorts before `b` as the system's ordinal comparison without
// regard to case has it. Names are compared here while both run in ASCII,
// where that comparison folds a to z only; from the first character that is
// not ASCII in either name the system compares the whole names, as the
// system's case table may fold such a character to an ASCII one.
bool NameBefore(const wchar_t* a, size_t aLength, const wchar_t* b, size_t bLength) {
  const size_t common = std::min(aLength, bLength);
  for (size_t i = 0; i < common; ++i) {
    wchar_t x = a[i], y = b[i];
    if (x >= 0x80 || y >= 0x80)
      return CompareStringOrdinal(a, static_cast<int>(aLength), b, static_cast<int>(bLength),
                                  TRUE) == CSTR_LESS_THAN;
    if (x >= L'a' && x <= L'z') x -= L'a' - L'A';
    if (y >= L'a' && y <= L'z') y -= L'a' - L'A';
    if (x != y) return x < y;
  }
  return aLength < bLength;
}

class Lister {
 public:
  Lister(const std::wstring& pattern, bool recursive, FolderListing& listing, Outcome& outcome)
      : pattern_(pattern), everything_(pattern == L"*"), recursive_(recursive),
        listing_(listing), outcome_(outcome) {}

  // `folder` is extended; `prefix` is the names' relative folder, "" or "sub\".
  bool List(const std::wstring& folder, const std::wstring& prefix) {
    if (!Search(folder, pattern_, [&](const WIN32_FIND_DATAW& entry) {
          Add(prefix, entry);
          if (everything_) Descend(folder, prefix, entry);
        }))
      return false;
    if (everything_ || !recursive_) return ok_;
    // The pattern picks what is listed; every subfolder is entered.
    return Search(folder, L"*", [&](const WIN32_FIND_DATAW& entry) {
             Descend(folder, prefix, entry);
           }) &&
           ok_;
  }

 private:
  template <class Visit>
  bool Search(const std::wstring& folder, const std::wstring& pattern, Visit visit) {
    WIN32_FIND_DATAW entry;
    SearchHandle search(SystemFolderSearch().Open(Join(folder, pattern).c_str(), &entry));
    if (!search.IsOpen()) {
      const DWORD error = GetLastError();
      // A folder without matches is not a failure.
      if (error == ERROR_FILE_NOT_FOUND) return true;
      outcome_.Fail(error);
      return false;
    }
    do {
      if (!IsDotEntry(entry.cFileName)) visit(entry);
    } while (ok_ && FindNextFileW(search.get(), &entry));
    return ok_;
  }

  void Add(const std::wstring& prefix, const WIN32_FIND_DATAW& entry) {
    const bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const unsigned long long size =
        folder ? 0
               : (static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    std::vector<wchar_t>& names = listing_.names;
    const size_t at = names.size();
    const size_t length = wcslen(entry.cFileName);
    names.insert(names.end(), prefix.begin(), prefix.end());
    names.insert(names.end(), entry.cFileName, entry.cFileName + length + 1);
    listing_.entries.push_back({at, prefix.size() + length, folder, size, entry.ftLastWriteTime});
  }

  void Descend(const std::wstring& folder, const std::wstring& prefix,
               const WIN32_FIND_DATAW& entry) {
    if (!recursive_ || !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
      return;
    const std::wstring name = entry.cFileName;
    if (!List(Join(folder, name), prefix + name + L"\\")) ok_ = false;
  }

  const std::wstring pattern_;
  const bool everything_;
  const bool recursive_;
  FolderListing& listing_;
  Outcome& outcome_;
  bool ok_ = true;
};

}  // namespace

bool ListFolder(const wchar_t* folder, const wchar_t* pattern, bool recursive,
                FolderListing& listing, Outcome& outcome) {
  const std::wstring wanted = *pattern ? pattern : L"*";
  if (wanted.find_first_of(L"\\/:") != std::wstring::npos) {
    outcome.Refuse("a pattern names entries of the folder only: no separator, no colon");
    return false;
  }
  std::wstring extended;
  if (!ExtendedPath(folder, extended)) {
    outcome.Fail(ERROR_INVALID_NAME);
    return false;
  }
  const DWORD attributes = GetFileAttributesW(extended.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    outcome.Fail(attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY);
    return false;
  }
  Lister lister(wanted, recursive, listing, outcome);
  if (!lister.List(extended, L"")) {
    listing.Clear();
    return false;
  }
  const wchar_t* names = listing.names.data();
  std::sort(listing.entries.begin(), listing.entries.end(),
            [names](const ListedEntry& a, const ListedEntry& b) {
              return NameBefore(names + a.nameAt, a.nameLength, names + b.nameAt, b.nameLength);
            });
  return true;
}

}  // namespace filesystem_xtra
