/*
 * Compares COM objects, copies strings into task memory and creates the system's allocator, in
 * helpers that share no state.
 */
#include "com_helpers.h"

#include <uuids.h>

#include <cwchar>

namespace dshow {

bool IsEqualObject(IUnknown* first, IUnknown* second) {
  if (first == second) return true;
  if (!first || !second) return false;
  IUnknown* firstIdentity = nullptr;
  IUnknown* secondIdentity = nullptr;
  // One object may show a different pointer for each interface, but COM requires the same one
  // whenever IID_IUnknown is asked for.
  first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&firstIdentity));
  second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&secondIdentity));
  // The null test keeps two failed queries from counting as equal.
  bool same = firstIdentity && firstIdentity == secondIdentity;
  if (firstIdentity) firstIdentity->Release();
  if (secondIdentity) secondIdentity->Release();
  return same;
}

HRESULT AMGetWideString(LPCWSTR text, LPWSTR* copy) {
  if (!copy) return E_POINTER;
  // The extra WCHAR is the terminator: "Out" takes 4 * 2 = 8 bytes.
  size_t bytes = (wcslen(text) + 1) * sizeof(WCHAR);
  *copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*copy) return E_OUTOFMEMORY;
  memcpy(*copy, text, bytes);
  return S_OK;
}

HRESULT CreateMemoryAllocator(IMemAllocator** allocator) {
  return CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                          reinterpret_cast<void**>(allocator));
}

}  // namespace dshow
