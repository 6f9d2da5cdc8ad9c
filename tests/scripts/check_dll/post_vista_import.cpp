// A DLL that imports a function Windows Vista does not have (Windows 8's
// GetSystemTimePreciseAsFileTime): the deliverable check must refuse it.
#include <windows.h>

extern "C" __declspec(dllexport) void __cdecl PreciseTime(FILETIME* out) {
  GetSystemTimePreciseAsFileTime(out);
}
