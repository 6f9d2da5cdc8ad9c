// The library entry of a build without a C runtime (clang and lld-link in the
// MSVC ABI with /nodefaultlib): there is nothing to set up.
extern "C" int __stdcall _DllMainCRTStartup(void*, unsigned long, void*) { return 1; }
