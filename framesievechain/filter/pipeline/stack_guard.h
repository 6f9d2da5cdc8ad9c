// The guard page at the bottom of a thread's stack, armed again after a stack
// overflow was caught on that thread.
#pragma once

namespace fsc_filter {

// After a caught stack overflow the system has used up the guard page that
// raised it: the page is plain committed memory, and a second overflow on
// the same thread would run into the stack's end with no exception left to
// catch, which ends the thread or the process. Puts the guard back on the
// lowest usable page of the calling thread's stack, as it stood before,
// so that the next overflow raises an exception as the first one did.
// Call it once the stack has unwound, from a frame well above that page.
void RearmStackGuard() noexcept;

}  // namespace fsc_filter
