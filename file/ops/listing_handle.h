// The handle of a running system listing (a directory search, the volume
// listing), closed by the call that belongs to its kind when it goes out of
// scope.
#pragma once

#include <windows.h>

namespace file_xtra {

template <BOOL(WINAPI* Close)(HANDLE)>
class ListingHandle {
 public:
  explicit ListingHandle(HANDLE handle) : handle_(handle) {}
  ~ListingHandle() {
    if (IsOpen()) Close(handle_);
  }
  ListingHandle(const ListingHandle&) = delete;
  ListingHandle& operator=(const ListingHandle&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

using SearchHandle = ListingHandle<FindClose>;
using VolumeListingHandle = ListingHandle<FindVolumeClose>;

}  // namespace file_xtra
