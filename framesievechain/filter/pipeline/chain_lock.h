// The chain lock: the streaming thread holds it for a sample's chain work,
// the script thread for a chain edit. A thread that ends while it holds the
// lock (an element that ended its own thread) does not keep it: a waiter
// takes it over, so that a chain edit never waits on a thread that is gone.
#pragma once

#include <windows.h>

#include <atomic>

namespace fsc_filter {

class ChainLock {
 public:
  ChainLock();
  ~ChainLock();
  ChainLock(const ChainLock&) = delete;
  ChainLock& operator=(const ChainLock&) = delete;

  // Re-entrant for its holder. Waits while another living thread holds it.
  void Lock() noexcept;
  void Unlock() noexcept;

  class Hold {
   public:
    explicit Hold(ChainLock& lock) : lock_(lock) { lock_.Lock(); }
    ~Hold() { lock_.Unlock(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    ChainLock& lock_;
  };

 private:
  bool TryTake(DWORD expectedOwner, DWORD self) noexcept;

  std::atomic<DWORD> owner_{0};  // thread id of the holder; 0: free
  int depth_ = 0;                // the holder's count of Lock calls
  std::atomic<long> waiters_{0};
  HANDLE released_;  // auto-reset: set on a release that waiters may be waiting for
};

}  // namespace fsc_filter
