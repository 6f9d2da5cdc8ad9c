/*
 * Keeps one module-wide count with interlocked operations, so objects may come and go on different
 * threads.
 */
#include "module_objects.h"

namespace xtra {
namespace {
volatile LONG g_liveObjects = 0;
}

void ModuleObjectCreated() { InterlockedIncrement(&g_liveObjects); }
void ModuleObjectDestroyed() { InterlockedDecrement(&g_liveObjects); }
// Exchanging 0 for 0 reads the count without changing it.
LONG ModuleObjectCount() { return InterlockedCompareExchange(&g_liveObjects, 0, 0); }

}  // namespace xtra
