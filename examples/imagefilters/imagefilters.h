// The entry points of imagefilters.dll, for programs that load it.
//
// CreateImageFilter makes a new element of the named kind ("invert", "edges",
// "nothing") and gives its address, ready to be appended to a FrameSieveChain
// chain; null for a name it does not know. DestroyImageFilter frees an element
// that CreateImageFilter made, once it is out of every chain (or the chain's
// filter is gone); null is ignored.
#pragma once

extern "C" {
typedef void*(__stdcall* CreateImageFilterProc)(const char* name);
typedef void(__stdcall* DestroyImageFilterProc)(void* element);
}
