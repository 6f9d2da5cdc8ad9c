// A limit on how long the system's own DirectShow parts may keep xtrahost
// waiting. Under Wine, the GStreamer parser can stall for good on a damaged
// file inside a call that never returns (seen on a cut MP4 while opening
// it); a command-line host must still end, with a message and an exit code.
// Nothing can unwind the stalled call, so when the time is up the deadline's
// own thread runs `onExpiry` (which says why and removes what the run would
// have left) and ends the process. The time is read from the clock, so a
// call that took longer than the limit ends the process when the deadline is
// let go even if the watching thread never got to run meanwhile.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

namespace xtrahost {

class Deadline {
 public:
  Deadline(DWORD milliseconds, std::function<void()> onExpiry, UINT exitCode);
  ~Deadline();  // the time is no longer counted; expires if it was up already
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

  // Counts the time again from now: the awaited parts are making progress.
  void Renew();

 private:
  static DWORD WINAPI Watch(void* self);
  bool TimeIsUp() const;
  [[noreturn]] void Expire();

  const DWORD milliseconds_;
  const std::function<void()> onExpiry_;
  const UINT exitCode_;
  std::atomic<long long> lastRenewal_;  // QueryPerformanceCounter's count
  HANDLE ended_;  // set when the deadline is let go
  HANDLE watcher_;
};

}  // namespace xtrahost
