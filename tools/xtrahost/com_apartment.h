// The thread's COM apartment for as long as a command runs: a single-threaded
// one, as Director's main thread has, in which the Xtras make system filters
// and graphs.
#pragma once

#include <objbase.h>

namespace xtrahost {

struct ComApartment {
  ComApartment() : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  HRESULT result;
};

}  // namespace xtrahost
