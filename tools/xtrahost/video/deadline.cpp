#include "deadline.h"

#include <cstdio>

namespace xtrahost {

Deadline::Deadline(DWORD milliseconds, std::function<void()> onExpiry, UINT exitCode)
    : milliseconds_(milliseconds), onExpiry_(std::move(onExpiry)), exitCode_(exitCode),
      ended_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      watcher_(CreateThread(nullptr, 0, Watch, this, 0, nullptr)) {}

Deadline::~Deadline() {
  SetEvent(ended_);
  if (watcher_) {
    WaitForSingleObject(watcher_, INFINITE);
    CloseHandle(watcher_);
  }
  CloseHandle(ended_);
}

void Deadline::Renew() { InterlockedIncrement(&renewals_); }

// Wakes every tenth of the limit to see whether the time was renewed; the
// time is up once a whole limit has passed without a renewal.
DWORD WINAPI Deadline::Watch(void* context) {
  Deadline& self = *static_cast<Deadline*>(context);
  const DWORD step = self.milliseconds_ / 10 > 0 ? self.milliseconds_ / 10 : 1;
  LONG seen = self.renewals_;
  DWORD quiet = 0;
  while (WaitForSingleObject(self.ended_, step) == WAIT_TIMEOUT) {
    const LONG now = self.renewals_;
    quiet = now == seen ? quiet + step : 0;
    seen = now;
    if (quiet < self.milliseconds_) continue;
    self.onExpiry_();
    fflush(stdout);
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), self.exitCode_);
  }
  return 0;
}

}  // namespace xtrahost
