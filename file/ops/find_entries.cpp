#include "find_entries.h"

#include <windows.h>

#include <cwchar>

#include "split_path.h"

namespace file_xtra {

namespace {

// Room reserved before the first entry, so that typical searches never grow.
constexpr size_t kReservedEntries = 4096;

enum class EntryKind { kFile, kFolder };

class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  ~FindHandle() {
    if (IsOpen()) FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

bool IsDotName(const wchar_t* name) {
  return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0;
}

int ListEntries(const wchar_t* pattern, EntryKind kind, PathSlotList& list) {
  PathParts parts;
  if (!SplitPath(pattern, parts)) return 0;
  WIN32_FIND_DATAW found;
  FindHandle search(FindFirstFileW(pattern, &found));
  if (!search.IsOpen()) return 0;

  list.reserve(kReservedEntries);
  const wchar_t* suffix = kind == EntryKind::kFolder ? L"\\" : L"";
  PathSlot slot;
  do {
    if (IsDotName(found.cFileName)) continue;
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder != (kind == EntryKind::kFolder)) continue;
    if (FillSlot(slot, {parts.drive, parts.dir, found.cFileName, suffix})) list.push_back(slot);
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
