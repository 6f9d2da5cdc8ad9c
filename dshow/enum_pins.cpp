/*
 * Walks a filter's pins by index and gives them out with a reference that the caller releases. The
 * filter's pin version, noted at construction, is checked before the position is used, and Reset
 * takes the current one. As the reference count starts at zero, the creator has to call AddRef.
 */
#include "enum_pins.h"

#include <vfwmsgs.h>

#include "base_filter.h"
#include "base_pin.h"

namespace dshow {

CEnumPins::CEnumPins(CBaseFilter* filter, const CEnumPins* from)
    : m_pFilter(filter), m_Version(filter->GetPinVersion()) {
  if (from) {
    m_Position = from->m_Position;
    m_Version = from->m_Version;
  }
  m_pFilter->AddRef();
}

CEnumPins::~CEnumPins() { m_pFilter->Release(); }

STDMETHODIMP CEnumPins::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IEnumPins || riid == IID_IUnknown) {
    *ppv = static_cast<IEnumPins*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEnumPins::AddRef() { return InterlockedIncrement(&m_cRef); }

STDMETHODIMP_(ULONG) CEnumPins::Release() {
  // The decision rests on the returned value, not on m_cRef, so just one thread sees zero and
  // nothing reads the object after the delete.
  LONG left = InterlockedDecrement(&m_cRef);
  if (left == 0) delete this;
  return left;
}

bool CEnumPins::OutOfSync() const { return m_Version != m_pFilter->GetPinVersion(); }

STDMETHODIMP CEnumPins::Next(ULONG count, IPin** pins, ULONG* fetched) {
  if (!pins) return E_POINTER;
  if (!fetched && count != 1) return E_INVALIDARG;
  if (fetched) *fetched = 0;
  if (OutOfSync()) return VFW_E_ENUM_OUT_OF_SYNC;
  ULONG given = 0;
  int total = m_pFilter->GetPinCount();
  // With three pins, a first Next(2) gives two and S_OK, a second gives one and S_FALSE.
  while (given < count && m_Position < total) {
    CBasePin* pin = m_pFilter->GetPin(m_Position++);
    if (!pin) break;
    pins[given] = pin;
    pins[given]->AddRef();
    ++given;
  }
  if (fetched) *fetched = given;
  return given == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumPins::Skip(ULONG count) {
  if (OutOfSync()) return VFW_E_ENUM_OUT_OF_SYNC;
  int left = m_pFilter->GetPinCount() - m_Position;
  // A negative remainder is raised to zero first, as the cast would turn it into a huge ULONG.
  // With three pins and position 1, two are left: Skip(2) ends at 3 with S_OK, Skip(5) also ends
  // at 3 but with S_FALSE.
  if (static_cast<ULONG>(left < 0 ? 0 : left) < count) {
    m_Position = m_pFilter->GetPinCount();
    return S_FALSE;
  }
  m_Position += static_cast<int>(count);
  return S_OK;
}

STDMETHODIMP CEnumPins::Reset() {
  m_Version = m_pFilter->GetPinVersion();
  m_Position = 0;
  return S_OK;
}

STDMETHODIMP CEnumPins::Clone(IEnumPins** clone) {
  if (!clone) return E_POINTER;
  if (OutOfSync()) {
    *clone = nullptr;
    return VFW_E_ENUM_OUT_OF_SYNC;
  }
  *clone = new CEnumPins(m_pFilter, this);
  (*clone)->AddRef();
  return S_OK;
}

}  // namespace dshow
