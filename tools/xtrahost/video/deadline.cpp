#include "deadline.h"

#include <cstdio>

namespace xtrahost {
namespace {

long long Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

}  // namespace

Deadline::Deadline(DWORD milliseconds, std::function<void()> onExpiry, UINT exitCode)
    : milliseconds_(milliseconds), onExpiry_(std::move(onExpiry)), exitCode_(exitCode),
      lastRenewal_(Now()),
      ended_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      watcher_(CreateThread(nullptr, 0, Watch, this, 0, nullptr)) {}

Deadline::~Deadline() {
  SetEvent(ended_);
  if (watcher_) {
    WaitForSingleObject(watcher_, INFINITE);
    CloseHandle(watcher_);
  }
  CloseHandle(ended_);
  // The watcher may not have run at all while the awaited call took longer
  // than the limit (a loaded machine): the call is over, but the limit was
  // passed all the same.
  if (TimeIsUp()) Expire();
}

void Deadline::Renew() { lastRenewal_ = Now(); }

bool Deadline::TimeIsUp() const {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const long long quiet = Now() - lastRenewal_.load();
  return quiet * 1000 >= static_cast<long long>(milliseconds_) * frequency.QuadPart;
}

void Deadline::Expire() {
  onExpiry_();
  fflush(stdout);
  fflush(stderr);
  TerminateProcess(GetCurrentProcess(), exitCode_);
  ExitProcess(exitCode_);  // not reached: TerminateProcess does not return for its own process
}

// Wakes every tenth of the limit to see whether the time was renewed; the
// time is up once a whole limit has passed without a renewal.
DWORD WINAPI Deadline::Watch(void* context) {
  Deadline& self = *static_cast<Deadline*>(context);
  const DWORD step = self.milliseconds_ / 10 > 0 ? self.milliseconds_ / 10 : 1;
  while (WaitForSingleObject(self.ended_, step) == WAIT_TIMEOUT)
    if (self.TimeIsUp()) self.Expire();
  return 0;
}

}  // namespace xtrahost
