#include "chain_lock.h"

namespace fsc_filter {

ChainLock::ChainLock() : released_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

ChainLock::~ChainLock() {
  if (released_) CloseHandle(released_);
}

bool ChainLock::TryTake(DWORD expectedOwner, DWORD self) noexcept {
  if (!owner_.compare_exchange_strong(expectedOwner, self)) return false;
  depth_ = 1;
  return true;
}

void ChainLock::Lock() noexcept {
  const DWORD self = GetCurrentThreadId();
  if (owner_.load() == self) {
    ++depth_;
    return;
  }
  for (;;) {
    if (TryTake(0, self)) return;
    ++waiters_;
    // Checked again once counted as a waiter: a release from now on signals.
    const DWORD holder = owner_.load();
    if (holder == 0) {
      --waiters_;
      continue;
    }
    // The holder's thread, to notice if it ends without a release. A thread
    // that can no longer be opened has ended.
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, holder);
    const HANDLE events[2] = {released_, thread};
    const DWORD woken =
        thread ? WaitForMultipleObjects(2, events, FALSE, INFINITE) : WAIT_OBJECT_0 + 1;
    if (thread) CloseHandle(thread);
    --waiters_;
    if (woken == WAIT_OBJECT_0 + 1 && TryTake(holder, self)) return;  // taken over
    if (woken == WAIT_FAILED) Sleep(1);
  }
}

void ChainLock::Unlock() noexcept {
  if (--depth_ > 0) return;
  owner_.store(0);
  if (waiters_.load() > 0) SetEvent(released_);
}

}  // namespace fsc_filter
