#include "volumes.h"

#include <windows.h>

#include <cwchar>
#include <vector>

namespace file_xtra {

namespace {

// Room reserved before the first volume.
constexpr size_t kReservedVolumes = 32;
// Characters of the volume name buffer, as the volume calls are told.
constexpr DWORD kVolumeNameChars = 261;

class VolumeListing {
 public:
  explicit VolumeListing(HANDLE handle) : handle_(handle) {}
  ~VolumeListing() {
    if (IsOpen()) FindVolumeClose(handle_);
  }
  VolumeListing(const VolumeListing&) = delete;
  VolumeListing& operator=(const VolumeListing&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

int ListVolumes(PathSlotList& list) {
  wchar_t name[kVolumeNameChars] = {};
  VolumeListing listing(FindFirstVolumeW(name, kVolumeNameChars));
  if (!listing.IsOpen()) return 0;

  list.reserve(kReservedVolumes);
  PathSlot slot;
  do {
    if (FillSlot(slot, {name})) list.push_back(slot);
    wmemset(name, 0, kVolumeNameChars);
  } while (FindNextVolumeW(listing.get(), name, kVolumeNameChars));
  return 1;
}

std::wstring GetVolumePathNames(const wchar_t* volumeName) {
  // The first call asks for the size; the set of mount paths may change
  // between calls, so ask again while the answer does not fit.
  std::vector<wchar_t> texts(1);
  for (;;) {
    DWORD needed = 0;
    if (GetVolumePathNamesForVolumeNameW(volumeName, texts.data(),
                                         static_cast<DWORD>(texts.size()), &needed)) {
      return JoinMultiString(texts.data());
    }
    if (GetLastError() != ERROR_MORE_DATA) return std::wstring();
    texts.assign(needed > texts.size() ? needed : 2 * texts.size(), L'\0');
  }
}

std::wstring JoinMultiString(const wchar_t* texts) {
  std::wstring joined;
  for (const wchar_t* text = texts; *text; text += wcslen(text) + 1) {
    if (!joined.empty()) joined += L'\r';
    joined += text;
  }
  return joined;
}

}  // namespace file_xtra
