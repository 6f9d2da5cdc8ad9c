// Small COM helpers shared by the layer's classes. Any thread, no lock.
#pragma once

#include <windows.h>
#include <strmif.h>

namespace dshow {

// Whether two interface pointers belong to one COM object (IUnknown identity).
bool IsEqualObject(IUnknown* first, IUnknown* second);

// A copy of `text` in task memory, as IPin::QueryId and its kin hand out.
HRESULT AMGetWideString(LPCWSTR text, LPWSTR* copy);

// A new instance of the system's memory allocator (CLSID_MemoryAllocator).
HRESULT CreateMemoryAllocator(IMemAllocator** allocator);

}  // namespace dshow
