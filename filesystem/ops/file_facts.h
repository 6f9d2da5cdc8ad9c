// One file's or folder's size, times and attributes, read and set by path.
// Times cross in the local time of the machine's time zone, for the date
// they fall on.
#pragma once

#include <windows.h>

#include "outcome.h"

namespace filesystem_xtra {

struct FileFacts {
  bool folder = false;
  unsigned long long size = 0;  // 0 for a folder
  DWORD attributes = 0;
  FILETIME created = {}, accessed = {}, modified = {};
};

// False, with the reason in `outcome`, when nothing is at the path.
bool ReadFacts(const wchar_t* path, FileFacts& facts, Outcome& outcome);

enum class TimeKind { kModified, kCreated, kAccessed };

// "modified", "created" or "accessed", in any case; false for other names.
bool TimeKindNamed(const wchar_t* name, TimeKind* kind);

const FILETIME& TimeOf(const FileFacts& facts, TimeKind kind);

// A file time as local time, and back. False for a time the calendar or the
// time zone cannot hold (a local time that does not exist is not guessed at).
bool ToLocalTime(const FILETIME& time, SYSTEMTIME& local);
bool FromLocalTime(const SYSTEMTIME& local, FILETIME& time);

// Sets one of the times of a file or folder; the other two stay.
bool SetTime(const wchar_t* path, TimeKind kind, const SYSTEMTIME& local, Outcome& outcome);

// The attributes a movie sees and sets, by name.
struct AttributeName {
  const char* name;
  DWORD bit;
};
inline constexpr AttributeName kAttributeNames[] = {
    {"readonly", FILE_ATTRIBUTE_READONLY},
    {"hidden", FILE_ATTRIBUTE_HIDDEN},
    {"system", FILE_ATTRIBUTE_SYSTEM},
    {"archive", FILE_ATTRIBUTE_ARCHIVE},
};
inline constexpr DWORD kSettableAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// Gives the path exactly the settable attributes in `bits`; attributes
// outside that set stay as they are.
bool SetAttributes(const wchar_t* path, DWORD bits, Outcome& outcome);

}  // namespace filesystem_xtra
