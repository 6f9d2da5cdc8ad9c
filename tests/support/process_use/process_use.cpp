/*
 * Sums the busy blocks of each heap the system lists and adds the handle count.
 */
#include "process_use.h"

#include <vector>

namespace process_use {
namespace {

size_t BytesInUse(HANDLE heap) {
  size_t bytes = 0;
  // A heap that cannot be locked counts as 0.
  if (!HeapLock(heap)) return 0;
  PROCESS_HEAP_ENTRY entry{};
  while (HeapWalk(heap, &entry))
    if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
  HeapUnlock(heap);
  return bytes;
}

}  // namespace

Use Measure() {
  Use use;
  GetProcessHandleCount(GetCurrentProcess(), &use.handles);
  // The 16 spare slots allow for heaps created between the two calls.
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  for (HANDLE heap : heaps) use.heapBytes += BytesInUse(heap);
  return use;
}

}  // namespace process_use
