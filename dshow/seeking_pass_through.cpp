/*
 * Creates the system's seeking pass-through for an outer object and initialises it, giving the
 * caller either a ready object or null with an error.
 */
#include "seeking_pass_through.h"

#include <uuids.h>

namespace dshow {

HRESULT CreatePosPassThru(LPUNKNOWN outer, BOOL renderer, IPin* upstreamOf, IUnknown** passThru) {
  if (!passThru) return E_POINTER;
  *passThru = nullptr;
  IUnknown* inner = nullptr;
  // COM lets an aggregated object be created only through IID_IUnknown, so ISeekingPassThru takes
  // a second query.
  HRESULT hr = CoCreateInstance(CLSID_SeekingPassThru, outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&inner));
  if (FAILED(hr)) return hr;
  ISeekingPassThru* init = nullptr;
  hr = inner->QueryInterface(IID_ISeekingPassThru, reinterpret_cast<void**>(&init));
  if (SUCCEEDED(hr)) {
    hr = init->Init(renderer, upstreamOf);
    init->Release();  // a reference to the outer object, through aggregation
  }
  if (FAILED(hr)) {
    inner->Release();
    return hr;
  }
  *passThru = inner;
  return S_OK;
}

}  // namespace dshow
