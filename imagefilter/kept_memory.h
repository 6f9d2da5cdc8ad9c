// OpenCV's memory for pictures, kept for the next frame. The kinds that
// call OpenCV for their work (edges most of all: Canny makes its gradient
// and map images anew on every call, and again in each part on each
// thread) would otherwise ask the system for a few megabytes a frame and
// give them back at once, and the system hands out such blocks as fresh
// pages that fault in one by one, on every frame. Installed as OpenCV's
// default allocator of this module while the module is loaded, it keeps
// up to kKeptBlocks blocks of at least kKeptFrom bytes, kKeptBytes in all,
// that were let go, and hands one out again for a picture it fits.
// Thread-safe: the chains of several graphs allocate at once.
#pragma once

#include <windows.h>

#include <cstddef>

#include <opencv2/core.hpp>

namespace imagefilter_xtra {

class KeptMemory final : public cv::MatAllocator {
 public:
  static constexpr size_t kKeptFrom = 64 * 1024;
  static constexpr size_t kKeptBytes = 64 * 1024 * 1024;
  static constexpr int kKeptBlocks = 48;

  cv::UMatData* allocate(int dims, const int* sizes, int type, void* data, size_t* step,
                         cv::AccessFlag flags, cv::UMatUsageFlags usage) const override;
  bool allocate(cv::UMatData* data, cv::AccessFlag flags, cv::UMatUsageFlags usage) const override;
  void deallocate(cv::UMatData* data) const override;

  // Gives every kept block back to the system (an element's chain has
  // stopped: what it kept would otherwise stay with the host).
  void Trim() const noexcept;
  // Gives every kept block back and keeps none from now on: the module is
  // unloading, and pictures let go after this must not be kept.
  void Close() const noexcept;

  size_t KeptBytes() const noexcept;

 private:
  struct Block {
    void* memory;
    size_t capacity;
  };
  void* Take(size_t capacity) const noexcept;
  void Keep(void* memory, size_t capacity) const noexcept;

  // Every member is trivially destructible, so that a picture let go while
  // the module's statics are destroyed still finds a working allocator.
  mutable SRWLOCK lock_ = SRWLOCK_INIT;
  mutable Block kept_[kKeptBlocks] = {};
  mutable int count_ = 0;
  mutable size_t bytes_ = 0;
  mutable bool closed_ = false;
};

// This module's allocator, installed while the module loads.
const KeptMemory& ModuleKeptMemory();

}  // namespace imagefilter_xtra
