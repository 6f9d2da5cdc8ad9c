// Stopping a whole graph from outside it, so that it can be taken apart.
#pragma once

#include <windows.h>
#include <strmif.h>

namespace dshow {

// Application thread, no lock of its own. The graph manager's Stop, then
// Stop on every filter of `graph` that still reports another state: when a
// Run or Pause fails halfway (an allocator that cannot commit its buffers),
// the system's graph manager can count itself stopped while the filters it
// had already paused stay paused, and it then can neither remove them nor
// be released. S_OK once every filter is stopped, else the first failure of
// a filter's Stop; the graph manager's own answer is no measure of that (its
// Stop pauses a running graph first, which such a failure fails again).
HRESULT StopGraph(IFilterGraph* graph);

}  // namespace dshow
