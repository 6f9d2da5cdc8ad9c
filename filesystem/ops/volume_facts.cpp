/*
 * Finds the volume that holds a path and reads its label, kind and room. ReadVolume goes from the
 * path to the volume's root, and puts its questions to that root. The facts are filled in only
 * after every call has succeeded, so a failure leaves them unchanged.
 */
#include "volume_facts.h"

#include <windows.h>

#include "long_path.h"

namespace filesystem_xtra {
namespace {

const char* KindName(UINT type) {
  switch (type) {
    case DRIVE_FIXED:
      return "fixed";
    case DRIVE_REMOVABLE:
      return "removable";
    case DRIVE_CDROM:
      return "cdrom";
    case DRIVE_REMOTE:
      return "network";
    case DRIVE_RAMDISK:
      return "ram";
    default:
      return nullptr;
  }
}

}  // namespace

bool ReadVolume(const wchar_t* path, VolumeFacts& facts, Outcome& outcome) {
  std::wstring full;
  if (!FullPath(path, full)) {
    outcome.Fail(ERROR_INVALID_NAME);
    return false;
  }
  // Room for a backslash that the root may add and for the ending null: "D:" needs four characters
  // to come back as "D:\".
  std::wstring root(full.size() + 2, L'\0');
  if (!GetVolumePathNameW(full.c_str(), &root[0], static_cast<DWORD>(root.size()))) {
    outcome.FailWithLastError();
    return false;
  }
  // Cuts the string at the null the call wrote, dropping the unused rest of the buffer.
  root.resize(wcslen(root.c_str()));
  const char* kind = KindName(GetDriveTypeW(root.c_str()));
  if (!kind) {
    outcome.Fail(ERROR_PATH_NOT_FOUND);
    return false;
  }
  wchar_t label[MAX_PATH + 1] = {};
  ULARGE_INTEGER free, total;
  if (!GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr,
                             0) ||
      !GetDiskFreeSpaceExW(root.c_str(), &free, &total, nullptr)) {
    outcome.FailWithLastError();
    return false;
  }
  facts.label = label;
  facts.kind = kind;
  facts.free = free.QuadPart;
  facts.total = total.QuadPart;
  return true;
}

}  // namespace filesystem_xtra
