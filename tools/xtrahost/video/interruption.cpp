#include "interruption.h"

#include <cstdio>
#include <mutex>

#include "commands.h"

namespace xtrahost {
namespace {

// One run at a time has the console's handler.
std::mutex giveUpMutex;
std::function<void()> currentGiveUp;

}  // namespace

Interruption::Interruption() { SetConsoleCtrlHandler(Handle, TRUE); }

Interruption::~Interruption() {
  SetConsoleCtrlHandler(Handle, FALSE);
  // Waits for a handler already running, which ends the process.
  SetGiveUp(nullptr);
}

void Interruption::SetGiveUp(std::function<void()> giveUp) {
  std::function<void()> replaced;
  std::lock_guard<std::mutex> hold(giveUpMutex);
  replaced.swap(currentGiveUp);
  currentGiveUp = std::move(giveUp);
}

BOOL WINAPI Interruption::Handle(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
    return FALSE;
  std::lock_guard<std::mutex> hold(giveUpMutex);
  if (currentGiveUp) currentGiveUp();
  fflush(stdout);
  fprintf(stderr, "\nxtrahost: interrupted; the run is given up\n");
  fflush(stderr);
  TerminateProcess(GetCurrentProcess(), kSomethingFailed);
  return TRUE;
}

}  // namespace xtrahost
