#include "kept_memory.h"

#include <new>

#include <opencv2/core/core_c.h>

namespace imagefilter_xtra {
namespace {

// Each block begins with its capacity, one line of cache before the
// picture, so that the picture keeps fastMalloc's alignment.
constexpr size_t kHeader = 64;
// Blocks are made in steps of this many bytes, so that pictures of nearly
// the same size (the parts of a frame on different threads) share them.
constexpr size_t kStep = 64 * 1024;

size_t CapacityFor(size_t bytes) { return (bytes + kStep - 1) / kStep * kStep; }
size_t& CapacityOf(void* memory) { return *static_cast<size_t*>(memory); }

class Lock {
 public:
  explicit Lock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
  ~Lock() { ReleaseSRWLockExclusive(&lock_); }

 private:
  SRWLOCK& lock_;
};

// Storage that is never destroyed: pictures let go by other statics as the
// module unloads still reach a whole object.
alignas(KeptMemory) unsigned char g_storage[sizeof(KeptMemory)];

struct InstallAtLoad {
  KeptMemory* memory = new (g_storage) KeptMemory();
  InstallAtLoad() { cv::Mat::setDefaultAllocator(memory); }
  ~InstallAtLoad() {
    cv::Mat::setDefaultAllocator(cv::Mat::getStdAllocator());
    memory->Close();
  }
} g_installAtLoad;

}  // namespace

const KeptMemory& ModuleKeptMemory() { return *g_installAtLoad.memory; }

cv::UMatData* KeptMemory::allocate(int dims, const int* sizes, int type, void* data, size_t* step,
                                   cv::AccessFlag, cv::UMatUsageFlags) const {
  // The steps and size as OpenCV's own allocator works them out.
  size_t total = CV_ELEM_SIZE(type);
  for (int i = dims - 1; i >= 0; i--) {
    if (step) {
      if (data && step[i] != CV_AUTOSTEP) {
        CV_Assert(total <= step[i]);
        total = step[i];
      } else {
        step[i] = total;
      }
    }
    total *= sizes[i];
  }
  cv::UMatData* u = new cv::UMatData(this);
  u->size = total;
  if (data) {
    u->data = u->origdata = static_cast<uchar*>(data);
    u->flags |= cv::UMatData::USER_ALLOCATED;
    return u;
  }
  if (total < kKeptFrom) {
    u->data = u->origdata = static_cast<uchar*>(cv::fastMalloc(total));
    return u;
  }
  const size_t capacity = CapacityFor(total);
  void* memory = Take(capacity);
  if (!memory) {
    try {
      memory = cv::fastMalloc(kHeader + capacity);
    } catch (...) {
      delete u;
      throw;
    }
    CapacityOf(memory) = capacity;
  }
  u->origdata = static_cast<uchar*>(memory);
  u->data = u->origdata + kHeader;
  return u;
}

bool KeptMemory::allocate(cv::UMatData* data, cv::AccessFlag, cv::UMatUsageFlags) const {
  return data != nullptr;
}

void KeptMemory::deallocate(cv::UMatData* u) const {
  if (!u) return;
  CV_Assert(u->urefcount == 0 && u->refcount == 0);
  if (!(u->flags & cv::UMatData::USER_ALLOCATED)) {
    if (u->size < kKeptFrom)
      cv::fastFree(u->origdata);
    else
      Keep(u->origdata, CapacityOf(u->origdata));
  }
  delete u;
}

// The smallest kept block of `capacity` or one step more, taken out.
void* KeptMemory::Take(size_t capacity) const noexcept {
  Lock hold(lock_);
  int best = -1;
  for (int i = 0; i < count_; ++i)
    if (kept_[i].capacity >= capacity && kept_[i].capacity <= capacity + kStep &&
        (best < 0 || kept_[i].capacity < kept_[best].capacity))
      best = i;
  if (best < 0) return nullptr;
  void* memory = kept_[best].memory;
  bytes_ -= kept_[best].capacity;
  kept_[best] = kept_[--count_];
  return memory;
}

void KeptMemory::Keep(void* memory, size_t capacity) const noexcept {
  {
    Lock hold(lock_);
    if (!closed_ && count_ < kKeptBlocks && bytes_ + capacity <= kKeptBytes) {
      kept_[count_++] = Block{memory, capacity};
      bytes_ += capacity;
      return;
    }
  }
  cv::fastFree(memory);
}

void KeptMemory::Trim() const noexcept {
  Block taken[kKeptBlocks];
  int count;
  {
    Lock hold(lock_);
    count = count_;
    for (int i = 0; i < count; ++i) taken[i] = kept_[i];
    count_ = 0;
    bytes_ = 0;
  }
  for (int i = 0; i < count; ++i) cv::fastFree(taken[i].memory);
}

void KeptMemory::Close() const noexcept {
  {
    Lock hold(lock_);
    closed_ = true;
  }
  Trim();
}

size_t KeptMemory::KeptBytes() const noexcept {
  Lock hold(lock_);
  return bytes_;
}

}  // namespace imagefilter_xtra
