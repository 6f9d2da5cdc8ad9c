#include "stack_guard.h"

#include <windows.h>

namespace fsc_filter {

void RearmStackGuard() noexcept {
  MEMORY_BASIC_INFORMATION here;
  if (VirtualQuery(&here, &here, sizeof here) != sizeof here) return;
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  // The stack is one reservation: from its bottom up, pages not yet committed
  // (Windows) or committed without access (Wine), then the page that held
  // the guard, then the pages in use.
  char* const frame = reinterpret_cast<char*>(&here);
  char* at = static_cast<char*>(here.AllocationBase);
  MEMORY_BASIC_INFORMATION region;
  while (at < frame && VirtualQuery(at, &region, sizeof region) == sizeof region) {
    const bool usable = region.State == MEM_COMMIT && (region.Protect & PAGE_NOACCESS) == 0;
    if (usable) break;
    at = static_cast<char*>(region.BaseAddress) + region.RegionSize;
  }
  if (region.Protect & PAGE_GUARD) return;  // still armed
  // Never the page of this frame or the one below it.
  if (at + 2 * system.dwPageSize > frame) return;
  DWORD before;
  VirtualProtect(at, system.dwPageSize, PAGE_READWRITE | PAGE_GUARD, &before);
}

}  // namespace fsc_filter
