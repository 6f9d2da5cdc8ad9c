#include "volumes.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "listing_handle.h"

namespace file_xtra {

namespace {

// Characters of the volume name buffer, as the volume calls are told.
constexpr DWORD kVolumeNameChars = 261;

}  // namespace

int ListVolumes(PathSlotList& list) {
  wchar_t name[kVolumeNameChars] = {};
  VolumeListingHandle listing(FindFirstVolumeW(name, kVolumeNameChars));
  if (!listing.IsOpen()) return 0;

  do {
    list.Append({name});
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
