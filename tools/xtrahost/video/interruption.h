// Ctrl-C (also Ctrl-Break, or the console closed) during a run of the video
// mode. The system calls the handler on a thread of its own while the run
// may be inside any call, so the handler does only what is safe there: it
// gives up the output (an unfinished AVI file is removed), says so on
// standard error and ends the process with exit code 1.
#pragma once

#include <windows.h>

#include <functional>

namespace xtrahost {

class Interruption {
 public:
  Interruption();   // handles the console's interruptions from now on
  ~Interruption();  // and no more
  Interruption(const Interruption&) = delete;
  Interruption& operator=(const Interruption&) = delete;

  // What an interruption gives up; replaces what was set before.
  void SetGiveUp(std::function<void()> giveUp);

 private:
  static BOOL WINAPI Handle(DWORD event);
};

}  // namespace xtrahost
