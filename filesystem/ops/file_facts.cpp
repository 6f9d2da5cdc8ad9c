/*
 * Reads and changes a file's or folder's times and attributes by path. The functions that touch
 * the disk first turn the path into its extended form and put the reason for a failure in the
 * caller's Outcome. ReadFacts copies what it needs from one query; SetTime and SetAttributes
 * change the disk, while the rest only convert or pick values.
 */
#include "file_facts.h"

#include <cwchar>
#include <string>

#include "long_path.h"

namespace filesystem_xtra {

bool ReadFacts(const wchar_t* path, FileFacts& facts, Outcome& outcome) {
  std::wstring extended;
  if (!ExtendedPath(path, extended)) {
    outcome.Fail(ERROR_INVALID_NAME);
    return false;
  }
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(extended.c_str(), GetFileExInfoStandard, &data)) {
    outcome.FailWithLastError();
    return false;
  }
  facts.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // The size comes in two 32-bit halves: high 1 and low 5 give 4294967301. The cast must come
  // before the shift, as the high half alone is 32 bits wide.
  facts.size = facts.folder ? 0
                            : (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) |
                                  data.nFileSizeLow;
  facts.attributes = data.dwFileAttributes;
  facts.created = data.ftCreationTime;
  facts.accessed = data.ftLastAccessTime;
  facts.modified = data.ftLastWriteTime;
  return true;
}

bool TimeKindNamed(const wchar_t* name, TimeKind* kind) {
  const struct {
    const wchar_t* name;
    TimeKind kind;
  } names[] = {{L"modified", TimeKind::kModified},
               {L"created", TimeKind::kCreated},
               {L"accessed", TimeKind::kAccessed}};
  for (const auto& entry : names) {
    if (_wcsicmp(name, entry.name) == 0) {
      *kind = entry.kind;
      return true;
    }
  }
  return false;
}

// Returns a reference into `facts`, so `facts` must outlive its use.
const FILETIME& TimeOf(const FileFacts& facts, TimeKind kind) {
  switch (kind) {
    case TimeKind::kCreated:
      return facts.created;
    case TimeKind::kAccessed:
      return facts.accessed;
    case TimeKind::kModified:
    default:
      return facts.modified;
  }
}

bool ToLocalTime(const FILETIME& time, SYSTEMTIME& local) {
  SYSTEMTIME utc;
  return FileTimeToSystemTime(&time, &utc) &&
         SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
}

bool FromLocalTime(const SYSTEMTIME& local, FILETIME& time) {
  SYSTEMTIME utc;
  return TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) &&
         SystemTimeToFileTime(&utc, &time);
}

bool SetTime(const wchar_t* path, TimeKind kind, const SYSTEMTIME& local, Outcome& outcome) {
  FILETIME time;
  // Converted before the path is opened, so a time that does not exist changes nothing.
  if (!FromLocalTime(local, time)) {
    outcome.Refuse("not a date and time of the calendar");
    return false;
  }
  std::wstring extended;
  if (!ExtendedPath(path, extended)) {
    outcome.Fail(ERROR_INVALID_NAME);
    return false;
  }
  // Backup semantics open folders too.
  HANDLE handle = CreateFileW(extended.c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    outcome.FailWithLastError();
    return false;
  }
  // A null pointer tells SetFileTime to leave that time alone, so exactly one of the three is
  // given.
  const BOOL set = SetFileTime(handle, kind == TimeKind::kCreated ? &time : nullptr,
                               kind == TimeKind::kAccessed ? &time : nullptr,
                               kind == TimeKind::kModified ? &time : nullptr);
  // The error is taken before CloseHandle, which may replace it.
  if (!set) outcome.FailWithLastError();
  CloseHandle(handle);
  return set != 0;
}

bool SetAttributes(const wchar_t* path, DWORD bits, Outcome& outcome) {
  std::wstring extended;
  if (!ExtendedPath(path, extended)) {
    outcome.Fail(ERROR_INVALID_NAME);
    return false;
  }
  const DWORD current = GetFileAttributesW(extended.c_str());
  if (current == INVALID_FILE_ATTRIBUTES) {
    outcome.FailWithLastError();
    return false;
  }
  // Only the bits that SetFileAttributesW takes are handed back.
  const DWORD kept = current & (FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                FILE_ATTRIBUTE_TEMPORARY);
  // Replaces the four settable bits and keeps those in `kept`: 0x1002 (offline, hidden) with
  // `bits` 0x1 (readonly) gives 0x1001.
  DWORD wanted = kept | (bits & kSettableAttributes);
  // NORMAL stands for no other attributes and is valid only by itself, so it is used just when
  // nothing else is wanted.
  if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
  if (!SetFileAttributesW(extended.c_str(), wanted)) {
    outcome.FailWithLastError();
    return false;
  }
  return true;
}

}  // namespace filesystem_xtra
