// The module's count of live objects that its code must stay loaded for:
// every interface object handed to the host, and every object that a peer
// such as a filter graph may still call after the host has let go of it.
// DllCanUnloadNow answers from this count.
#pragma once

#include <windows.h>

namespace xtra {

void ModuleObjectCreated();
void ModuleObjectDestroyed();
LONG ModuleObjectCount();

}  // namespace xtra
