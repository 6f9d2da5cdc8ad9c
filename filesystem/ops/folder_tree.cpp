#include "folder_tree.h"

#include <windows.h>

#include <string>

#include "listing_handle.h"
#include "long_path.h"
#include "protected_folders.h"

namespace filesystem_xtra {
namespace {

using file_xtra::SearchHandle;

bool IsDotEntry(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

bool HasWildcards(const wchar_t* path) { return wcspbrk(path, L"*?") != nullptr; }

// The path of what an open handle refers to, in the extended-length form;
// "" when the system cannot tell.
std::wstring FinalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, &path[0], static_cast<DWORD>(path.size()), 0);
  if (length >= path.size()) {
    path.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, &path[0], static_cast<DWORD>(path.size()), 0);
  }
  if (length == 0 || length >= path.size()) return L"";
  path.resize(length);
  return path;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && _wcsicmp(a.c_str(), b.c_str()) == 0;
}

// What an entry of a walk is. The walk builds every path from the folder's
// resolved path, so an entry that is no link resolves to its own path.
enum class EntryKind {
  kPlain,          // a file or folder of the tree itself
  kLink,           // a link the system marks and removes as itself
  kFollowedLink,   // a link that the system opens at its other end (Wine's
                   // links of the Unix side)
  kUnknown,        // the system cannot tell where it resolves (Wine, for
                   // paths past about 260 characters)
  kMissing,
};

// The path an entry resolves to with links followed; "" when unknown.
std::wstring ResolvedPath(const std::wstring& path) {
  HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return L"";
  std::wstring final = FinalPathOf(handle);
  CloseHandle(handle);
  return final;
}

// An entry opened as itself: a link as the link, where the system can.
class Entry {
 public:
  Entry(const std::wstring& path, DWORD access) {
    handle_ = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  }
  ~Entry() {
    if (IsOpen()) CloseHandle(handle_);
  }
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Whether the handle is a reparse point: a link the system opened as itself.
  bool IsMarkedLink() const {
    FILE_ATTRIBUTE_TAG_INFO tag = {};
    return IsOpen() &&
           GetFileInformationByHandleEx(handle_, FileAttributeTagInfo, &tag, sizeof tag) &&
           (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && tag.ReparseTag != 0;
  }

 private:
  HANDLE handle_;
};

const char kFollowedLinkText[] =
    "a link that this system opens at its other end is neither entered nor removed";
const char kUnknownText[] =
    "an entry this system cannot tell from a link (a path too long for it) is left alone";

EntryKind KindOf(const std::wstring& path, DWORD attributes) {
  {
    Entry entry(path, 0);
    if (!entry.IsOpen()) return EntryKind::kMissing;
    if (entry.IsMarkedLink()) return EntryKind::kLink;
  }
  // Marked as a reparse point by the listing but not opened as one.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::kFollowedLink;
  const std::wstring resolved = ResolvedPath(path);
  if (resolved.empty()) return EntryKind::kUnknown;
  return SamePath(resolved, path) ? EntryKind::kPlain : EntryKind::kFollowedLink;
}

class TreeCopy {
 public:
  explicit TreeCopy(Outcome& outcome) : outcome_(outcome) {}

  bool Copy(const std::wstring& from, const std::wstring& to) {
    if (!CreateDirectoryW(to.c_str(), nullptr)) return Failed();
    ++made_;
    WIN32_FIND_DATAW entry;
    SearchHandle search(FindFirstFileW(Join(from, L"*").c_str(), &entry));
    if (!search.IsOpen()) return GetLastError() == ERROR_FILE_NOT_FOUND || Failed();
    do {
      if (IsDotEntry(entry.cFileName)) continue;
      const std::wstring source = Join(from, entry.cFileName);
      const std::wstring target = Join(to, entry.cFileName);
      // Links are not copied: the copy holds what is inside the folder only.
      // An entry that cannot be told from a link ends the copy rather than
      // be left out of a copy that would look whole.
      const EntryKind kind = KindOf(source, entry.dwFileAttributes);
      if (kind == EntryKind::kUnknown) {
        outcome_.Refuse(kUnknownText);
        return false;
      }
      if (kind != EntryKind::kPlain) continue;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (!Copy(source, target)) return false;
      } else {
        if (!CopyFileW(source.c_str(), target.c_str(), TRUE)) return Failed();
        ++made_;
      }
    } while (FindNextFileW(search.get(), &entry));
    return GetLastError() == ERROR_NO_MORE_FILES || Failed();
  }
  long made() const { return made_; }

 private:
  bool Failed() {
    outcome_.FailWithLastError();
    return false;
  }
  Outcome& outcome_;
  long made_ = 0;
};

class TreeDelete {
 public:
  explicit TreeDelete(Outcome& outcome) : outcome_(outcome) {}

  // Deletes an entry of the walk: a folder after its contents, a link as
  // the link.
  bool DeleteTree(const std::wstring& path, DWORD attributes) {
    switch (KindOf(path, attributes)) {
      case EntryKind::kMissing:
        return Failed();
      case EntryKind::kFollowedLink:
        return Refused(kFollowedLinkText);
      case EntryKind::kUnknown:
        return Refused(kUnknownText);
      case EntryKind::kLink:
        return DeleteEntry(path, attributes);
      case EntryKind::kPlain:
        break;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !DeleteContents(path)) return false;
    return DeleteEntry(path, attributes);
  }

  long deleted() const { return deleted_; }

 private:
  bool DeleteContents(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    SearchHandle search(FindFirstFileW(Join(folder, L"*").c_str(), &entry));
    if (!search.IsOpen()) return GetLastError() == ERROR_FILE_NOT_FOUND || Failed();
    do {
      if (IsDotEntry(entry.cFileName)) continue;
      if (!DeleteTree(Join(folder, entry.cFileName), entry.dwFileAttributes)) return false;
    } while (FindNextFileW(search.get(), &entry));
    return GetLastError() == ERROR_NO_MORE_FILES || Failed();
  }

  // Through a handle to the entry itself, so that a link loses the link only.
  // A read-only entry loses that attribute first and gets it back when it
  // still cannot go.
  bool DeleteEntry(const std::wstring& path, DWORD attributes) {
    Entry entry(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
    if (!entry.IsOpen()) return Failed();
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly && !SetAttributes(entry.get(), attributes & ~FILE_ATTRIBUTE_READONLY))
      return Failed();
    FILE_DISPOSITION_INFO disposition = {TRUE};
    if (!SetFileInformationByHandle(entry.get(), FileDispositionInfo, &disposition,
                                    sizeof disposition)) {
      const DWORD error = GetLastError();
      if (readOnly) SetAttributes(entry.get(), attributes);
      outcome_.Fail(error);
      return false;
    }
    ++deleted_;
    return true;
  }

  static bool SetAttributes(HANDLE handle, DWORD attributes) {
    FILE_BASIC_INFO info = {};  // times of 0 stay as they are
    const DWORD kept = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                     FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    info.FileAttributes = kept ? kept : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info) != 0;
  }

  bool Refused(const char* reason) {
    outcome_.Refuse(reason);
    return false;
  }
  bool Failed() {
    outcome_.FailWithLastError();
    return false;
  }
  Outcome& outcome_;
  long deleted_ = 0;
};

}  // namespace

long CopyFolderTree(const wchar_t* from, const wchar_t* to, Outcome& outcome) {
  std::wstring source, target;
  if (!FullPath(from, source) || !FullPath(to, target) || HasWildcards(from) ||
      HasWildcards(to)) {
    outcome.Refuse("not a folder path");
    return -1;
  }
  const DWORD attributes = GetFileAttributesW(Extended(source).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    outcome.Refuse("the source is not a folder");
    return -1;
  }
  if (GetFileAttributesW(Extended(target).c_str()) != INVALID_FILE_ATTRIBUTES) {
    outcome.Fail(ERROR_ALREADY_EXISTS);
    return -1;
  }
  // Into itself, by its name or through a link on the way to the target.
  const std::wstring sourceFinal = ResolvedPath(Extended(source));
  const size_t cut = target.find_last_of(L'\\');
  const std::wstring parentFinal =
      cut == std::wstring::npos ? L"" : ResolvedPath(Extended(target.substr(0, cut + 1)));
  if (IsSameOrInside(target, source) ||
      (!parentFinal.empty() && IsSameOrInside(parentFinal, sourceFinal))) {
    outcome.Refuse("a folder is never copied into itself");
    return -1;
  }
  TreeCopy copy(outcome);
  return copy.Copy(Extended(source), Extended(target)) ? copy.made() : -1;
}

long DeleteFolderTree(const wchar_t* path, Outcome& outcome) {
  std::wstring full;
  if (!path || !*path || HasWildcards(path)) {
    outcome.Refuse(path && *path ? "a path with wildcards is never deleted" : "no path given");
    return -1;
  }
  if (!FullPath(path, full)) {
    outcome.Refuse("not a folder path");
    return -1;
  }
  if (const char* refusal = DeleteRefusal(full)) {
    outcome.Refuse(refusal);
    return -1;
  }
  const std::wstring extended = Extended(full);
  const DWORD attributes = GetFileAttributesW(extended.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    outcome.FailWithLastError();
    return -1;
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    outcome.Refuse("not a folder");
    return -1;
  }
  TreeDelete deletion(outcome);
  // A path that is itself a link loses the link only, where the system can
  // remove it as itself.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return deletion.DeleteTree(extended, attributes) ? deletion.deleted() : -1;
  // A folder reached through a link higher up is walked, and held to the
  // refusals, where it resolves.
  const std::wstring resolved = ResolvedPath(extended);
  std::wstring resolvedFull;
  if (resolved.empty() || !FullPath(resolved.c_str(), resolvedFull)) {
    outcome.FailWithLastError();
    return -1;
  }
  if (const char* refusal = DeleteRefusal(resolvedFull)) {
    outcome.Refuse(refusal);
    return -1;
  }
  return deletion.DeleteTree(resolved, attributes) ? deletion.deleted() : -1;
}

}  // namespace filesystem_xtra
