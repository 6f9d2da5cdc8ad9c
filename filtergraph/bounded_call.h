// A call into the system's DirectShow parts that may never come back. Under
// Wine, the GStreamer parser can stall for good on a damaged file inside the
// graph's connection calls; a player inside Director must still answer. The
// work runs on a thread of its own while the caller waits a bounded time and
// keeps dispatching its thread's window messages (the video renderer's window
// belongs to the caller's thread and is sent messages while it connects).
#pragma once

#include <windows.h>

#include <functional>

namespace filtergraph_xtra {

// Runs `work` on a new thread and waits at most `milliseconds` for it. False
// when the time ran out: the thread then finishes, or not, on its own, with
// what `work` holds; nothing the caller still uses may be captured by
// reference.
bool RunBounded(std::function<void()> work, DWORD milliseconds);

// Waits at most `milliseconds` for `event`, dispatching the caller's window
// messages meanwhile; true when it was set.
bool WaitDispatching(HANDLE event, DWORD milliseconds);

}  // namespace filtergraph_xtra
