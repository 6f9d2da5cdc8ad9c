/*
 * Keeps an object's own reference count and IUnknown apart from the owner's, to which its other
 * interfaces delegate.
 */
#include "unknown.h"

namespace dshow {

// The count starts at zero, so the creator has to add the first reference.
CUnknown::CUnknown(LPCWSTR name, LPUNKNOWN outer)
    : CBaseObject(name),
      m_pUnknown(outer ? outer : reinterpret_cast<LPUNKNOWN>(static_cast<PNDUNKNOWN>(this))) {}

HRESULT STDMETHODCALLTYPE CUnknown::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // Even an aggregated object answers with its non-delegating part, through which the outer object
  // controls its lifetime.
  if (riid == IID_IUnknown)
    return GetInterface(reinterpret_cast<LPUNKNOWN>(static_cast<PNDUNKNOWN>(this)), ppv);
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CUnknown::NonDelegatingAddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
}

ULONG STDMETHODCALLTYPE CUnknown::NonDelegatingRelease() {
  LONG left = InterlockedDecrement(&m_cRef);
  if (left == 0) {
    // A stray AddRef/Release pair from a destructor must not delete twice.
    m_cRef = 1;
    delete this;
    return 0;
  }
  return static_cast<ULONG>(left);
}

HRESULT GetInterface(LPUNKNOWN unknown, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = unknown;
  unknown->AddRef();
  return S_OK;
}

}  // namespace dshow
