// The locks of the layer: a Windows critical section and a scope that holds it.
//
// Threads, as the headers of the layer name them: the application thread
// builds the graph, connects and disconnects pins, changes the filters'
// state and seeks, which flushes (in the Xtras it is the host's script
// thread); the streaming thread is the thread of the filter upstream (or a
// source's own) that delivers samples, end of stream and new segments; the
// releasing thread is whichever lets an object's last reference go. "Any
// thread" means any of them, at any time.
//
// Locks: the filter lock guards a filter's state and its pins' connections;
// every pin of the layer's filters uses it as its pin lock. The receive lock
// of a transform filter guards its streaming path. A thread that holds both
// took the filter lock first (Stop and Pause do); the streaming path never
// takes the filter lock, since Stop holds it while waiting for the receive
// lock. A lock of a derived filter that its receive path holds is taken
// before the receive lock. A critical section may be taken again by the
// thread that holds it: the connection steps that run under a pin lock may
// call entry points that take it.
#pragma once

#include <windows.h>

namespace dshow {

class CCritSec {
 public:
  CCritSec() { InitializeCriticalSection(&section_); }
  ~CCritSec() { DeleteCriticalSection(&section_); }
  CCritSec(const CCritSec&) = delete;
  CCritSec& operator=(const CCritSec&) = delete;

  void Lock() { EnterCriticalSection(&section_); }
  void Unlock() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

// Holds a CCritSec from construction to the end of the scope.
class CAutoLock {
 public:
  explicit CAutoLock(CCritSec* lock) : lock_(lock) { lock_->Lock(); }
  ~CAutoLock() { lock_->Unlock(); }
  CAutoLock(const CAutoLock&) = delete;
  CAutoLock& operator=(const CAutoLock&) = delete;

 private:
  CCritSec* lock_;
};

}  // namespace dshow
