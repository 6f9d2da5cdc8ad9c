/*
 * Walks a pin's media types by position and hands out task-memory copies of them. The constructor
 * notes the pin's type version; Next, Skip and Clone compare it with the current one before they
 * use the position and refuse once it has changed, until Reset takes the new version and starts
 * over. The reference count starts at zero, so whoever constructs an enumerator must call AddRef,
 * as Clone does.
 */
#include "enum_media_types.h"

#include <vfwmsgs.h>

#include "base_pin.h"
#include "media_type.h"

namespace dshow {

CEnumMediaTypes::CEnumMediaTypes(CBasePin* pin, const CEnumMediaTypes* from)
    : m_pPin(pin), m_Version(pin->GetMediaTypeVersion()) {
  // A clone takes over the version as well as the position, so it goes stale together with its
  // source.
  if (from) {
    m_Position = from->m_Position;
    m_Version = from->m_Version;
  }
  m_pPin->AddRef();
}

CEnumMediaTypes::~CEnumMediaTypes() { m_pPin->Release(); }

STDMETHODIMP CEnumMediaTypes::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IEnumMediaTypes || riid == IID_IUnknown) {
    *ppv = static_cast<IEnumMediaTypes*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEnumMediaTypes::AddRef() { return InterlockedIncrement(&m_cRef); }

STDMETHODIMP_(ULONG) CEnumMediaTypes::Release() {
  LONG left = InterlockedDecrement(&m_cRef);
  if (left == 0) delete this;
  return left;
}

bool CEnumMediaTypes::OutOfSync() const { return m_Version != m_pPin->GetMediaTypeVersion(); }

STDMETHODIMP CEnumMediaTypes::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) {
  if (!types) return E_POINTER;
  // Without `fetched`, a caller could not tell how many of several entries were filled.
  if (!fetched && count != 1) return E_INVALIDARG;
  if (fetched) *fetched = 0;
  if (OutOfSync()) return VFW_E_ENUM_OUT_OF_SYNC;
  ULONG given = 0;
  while (given < count) {
    CMediaType type;
    // The end of the list may come as VFW_S_NO_MORE_ITEMS, a success code, so a SUCCEEDED test
    // would not stop here.
    if (m_pPin->GetMediaType(m_Position, &type) != S_OK) break;
    ++m_Position;
    types[given] = CreateMediaType(&type);
    if (!types[given]) break;
    ++given;
  }
  if (fetched) *fetched = given;
  return given == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumMediaTypes::Skip(ULONG count) {
  if (OutOfSync()) return VFW_E_ENUM_OUT_OF_SYNC;
  while (count > 0) {
    CMediaType type;
    if (m_pPin->GetMediaType(m_Position, &type) != S_OK) return S_FALSE;
    ++m_Position;
    --count;
  }
  return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Reset() {
  m_Version = m_pPin->GetMediaTypeVersion();
  m_Position = 0;
  return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Clone(IEnumMediaTypes** clone) {
  if (!clone) return E_POINTER;
  if (OutOfSync()) {
    *clone = nullptr;
    return VFW_E_ENUM_OUT_OF_SYNC;
  }
  *clone = new CEnumMediaTypes(m_pPin, this);
  (*clone)->AddRef();
  return S_OK;
}

}  // namespace dshow
