// What the test process holds, for tests that load, run and unload things
// again and again and expect to hold no more at the end than early on.
#pragma once

#include <windows.h>

#include <cstddef>

namespace process_use {

struct Use {
  DWORD handles = 0;
  // The bytes of every block in use in the process's heaps (msvcrt's
  // malloc, and so OpenCV's pictures, among them). Not
  // GetProcessMemoryInfo's PrivateUsage, which reads 0 under Wine, and not
  // the committed memory, which grows with the stacks of the system thread
  // pool's idle threads until the pool lets them go.
  size_t heapBytes = 0;
};

Use Measure();

}  // namespace process_use
