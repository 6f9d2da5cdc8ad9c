#include "file_move.h"

#include <windows.h>

#include <string>

#include "long_path.h"

namespace filesystem_xtra {
namespace {

void DeleteEvenReadOnly(const std::wstring& path) {
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(path.c_str());
}

// Across volumes: the file is copied whole under a new name beside the
// target and flushed; a target being replaced is renamed aside; the copy is
// renamed into place and only then is the source deleted. A step that fails
// undoes the ones before it, so the source, and a target that was there,
// stay as they were.
bool MoveAcrossVolumes(const std::wstring& from, const std::wstring& to, bool replace,
                       Outcome& outcome) {
  // The staged copy lies in the target's folder, on the target's volume, so
  // that putting it in place is a rename there. Its name is new: the copy
  // fails rather than replace anything.
  std::wstring staged;
  for (unsigned attempt = 0;; ++attempt) {
    staged = SideName(to, kStagedMark, attempt);
    if (CopyFileW(from.c_str(), staged.c_str(), TRUE)) break;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS) {
      // A copy cut short (a full volume) leaves nothing behind.
      DeleteFileW(staged.c_str());
      outcome.Fail(error);
      return false;
    }
    if (attempt == 100) {
      outcome.Fail(error);
      return false;
    }
  }
  // A read-only copy cannot be opened for writing; it is put in place as it is.
  HANDLE handle = CreateFileW(staged.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    const bool flushed = FlushFileBuffers(handle);
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (!flushed) {
      DeleteEvenReadOnly(staged);
      outcome.Fail(error);
      return false;
    }
  }
  std::wstring aside;
  if (replace && GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) {
    aside = SideName(to, kAsideMark, 0);
    if (!MoveFileExW(to.c_str(), aside.c_str(), 0)) {
      outcome.FailWithLastError();
      DeleteEvenReadOnly(staged);
      return false;
    }
  }
  auto putBack = [&] {
    if (!aside.empty()) MoveFileExW(aside.c_str(), to.c_str(), 0);
  };
  if (!MoveFileExW(staged.c_str(), to.c_str(), 0)) {
    outcome.FailWithLastError();
    DeleteEvenReadOnly(staged);
    putBack();
    return false;
  }
  if (!DeleteFileW(from.c_str())) {
    // The source cannot go (read-only, in use): the move does not happen.
    outcome.FailWithLastError();
    DeleteEvenReadOnly(to);
    putBack();
    return false;
  }
  if (!aside.empty()) DeleteEvenReadOnly(aside);
  return true;
}

}  // namespace

std::wstring SideName(const std::wstring& target, const wchar_t* mark, unsigned attempt) {
  return target + mark + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(GetTickCount() + attempt);
}

bool MoveFileKeepingIt(const wchar_t* from, const wchar_t* to, bool replace, Outcome& outcome) {
  std::wstring source, target;
  if (!ExtendedPath(from, source) || !ExtendedPath(to, target)) {
    outcome.Fail(ERROR_INVALID_NAME);
    return false;
  }
  const DWORD attributes = GetFileAttributesW(source.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    outcome.FailWithLastError();
    return false;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    outcome.Refuse("not a file: FileMove moves files only");
    return false;
  }
  const DWORD existing = GetFileAttributesW(target.c_str());
  if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY)) {
    outcome.Refuse("the target is a folder");
    return false;
  }
  if (existing != INVALID_FILE_ATTRIBUTES && !replace) {
    outcome.Fail(ERROR_ALREADY_EXISTS);
    return false;
  }
  // On one volume a rename moves the file in one step.
  if (MoveFileExW(source.c_str(), target.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0))
    return true;
  if (GetLastError() != ERROR_NOT_SAME_DEVICE) {
    outcome.FailWithLastError();
    return false;
  }
  return MoveAcrossVolumes(source, target, replace, outcome);
}

}  // namespace filesystem_xtra
