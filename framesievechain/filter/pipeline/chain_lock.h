#pragma once

#include <windows.h>

// The chain lock: a Windows critical section, re-entrant for its holder.
class ChainLock {
 public:
  ChainLock() { InitializeCriticalSection(&section_); }
  ~ChainLock() { DeleteCriticalSection(&section_); }
  ChainLock(const ChainLock&) = delete;
  ChainLock& operator=(const ChainLock&) = delete;

  void Enter() { EnterCriticalSection(&section_); }
  void Leave() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

// Holds a ChainLock for one scope, also when an exception unwinds through it.
class ChainLockHold {
 public:
  explicit ChainLockHold(ChainLock& lock) : lock_(lock) { lock_.Enter(); }
  ~ChainLockHold() { lock_.Leave(); }
  ChainLockHold(const ChainLockHold&) = delete;
  ChainLockHold& operator=(const ChainLockHold&) = delete;

 private:
  ChainLock& lock_;
};
