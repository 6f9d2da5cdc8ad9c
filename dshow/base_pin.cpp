/*
 * Negotiates, records and ends connections between two pins. Connect passes through AgreeMediaType
 * and TryMediaTypes to AttemptConnection, which calls the peer's ReceiveConnection; each side runs
 * CheckConnect, CheckMediaType, SetMediaType and CompleteConnect in that order. A derived pin
 * joins in by overriding these steps, and BreakConnect must undo whatever they acquired, even
 * after a partial attempt. m_Connected holds a counted reference to the peer and m_mt the agreed
 * type.
 */
#include "base_pin.h"

#include <vfwmsgs.h>

#include <cwchar>

#include "base_filter.h"
#include "com_helpers.h"
#include "enum_media_types.h"

namespace dshow {

namespace {

// A type check's answer as a connection failure: only S_OK accepts.
HRESULT AsRefusal(HRESULT check) {
  // S_FALSE is a success code, yet here it means refusal and must not reach a caller that tests
  // SUCCEEDED. It becomes VFW_E_TYPE_NOT_ACCEPTED, as do the vague E_FAIL and E_INVALIDARG; more
  // specific errors pass through.
  if (SUCCEEDED(check) || check == E_FAIL || check == E_INVALIDARG) return VFW_E_TYPE_NOT_ACCEPTED;
  return check;
}

}  // namespace

CBasePin::CBasePin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, LPCWSTR pinName,
                   PIN_DIRECTION direction)
    : CUnknown(objectName, nullptr),
      m_pName(nullptr),
      m_dir(direction),
      m_pLock(lock),
      m_pFilter(filter) {
  if (pinName) {
    // The extra character is the terminator, so the copy carries it along: a two-letter name takes
    // three WCHARs.
    size_t length = wcslen(pinName) + 1;
    m_pName = new WCHAR[length];
    memcpy(m_pName, pinName, length * sizeof(WCHAR));
  }
}

CBasePin::~CBasePin() {
  if (m_Connected) m_Connected->Release();
  delete[] m_pName;
}

HRESULT STDMETHODCALLTYPE CBasePin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IPin) return GetInterface(static_cast<IPin*>(this), ppv);
  if (riid == IID_IQualityControl) return GetInterface(static_cast<IQualityControl*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// Holding any interface of a pin thus keeps the whole filter alive, and releasing the last one may
// destroy the filter together with its pins.
ULONG STDMETHODCALLTYPE CBasePin::NonDelegatingAddRef() { return m_pFilter->AddRef(); }
ULONG STDMETHODCALLTYPE CBasePin::NonDelegatingRelease() { return m_pFilter->Release(); }

bool CBasePin::IsStopped() const { return m_pFilter->IsStopped(); }

STDMETHODIMP CBasePin::Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) {
  if (!receivePin) return E_POINTER;
  CAutoLock lock(m_pLock);
  if (m_Connected) return VFW_E_ALREADY_CONNECTED;
  if (!IsStopped() && !m_bCanReconnectWhenActive) return VFW_E_NOT_STOPPED;
  if (type) {
    CMediaType wanted(*type);
    return AgreeMediaType(receivePin, &wanted);
  }
  return AgreeMediaType(receivePin, nullptr);
}

HRESULT CBasePin::AgreeMediaType(IPin* receivePin, const CMediaType* type) {
  // A complete type leaves nothing to negotiate: it gets one attempt, whose own error is returned.
  // A missing or partial type goes through the enumerations below.
  if (type && !type->IsPartiallySpecified()) return AttemptConnection(receivePin, type);

  // The receiving pin's preferred types first, unless this pin asks otherwise.
  for (int round = 0; round < 2; ++round) {
    // With m_bTryMyTypesFirst false, round 0 compares true with false, so mine is false and the
    // receiver is asked; round 1 compares false with false and this pin's own types follow.
    // Setting the flag swaps the two.
    bool mine = (round == 0) == m_bTryMyTypesFirst;
    IEnumMediaTypes* types = nullptr;
    HRESULT hr = mine ? EnumMediaTypes(&types) : receivePin->EnumMediaTypes(&types);
    // A pin that cannot list its types does not end the search; the other pin's list still gets
    // its turn.
    if (FAILED(hr) || !types) continue;
    hr = TryMediaTypes(receivePin, type, types);
    types->Release();
    if (hr == S_OK) return S_OK;
  }
  return VFW_E_NO_ACCEPTABLE_TYPES;
}

HRESULT CBasePin::TryMediaTypes(IPin* receivePin, const CMediaType* partial, IEnumMediaTypes* types) {
  if (FAILED(types->Reset())) return VFW_E_NO_ACCEPTABLE_TYPES;
  for (;;) {
    AM_MEDIA_TYPE* next = nullptr;
    ULONG fetched = 0;
    if (types->Next(1, &next, &fetched) != S_OK || fetched != 1 || !next) break;
    CMediaType candidate(*next);
    // The candidate has its own copy, so the enumerator's block is freed at once, ahead of every
    // way out of this iteration.
    DeleteMediaType(next);
    if (partial && !candidate.MatchesPartial(partial)) continue;
    // A failed attempt has cleaned up after itself, so the next candidate starts from an
    // unconnected pin. Its particular error is dropped, and the caller sees only
    // VFW_E_NO_ACCEPTABLE_TYPES.
    if (AttemptConnection(receivePin, &candidate) == S_OK) return S_OK;
  }
  return VFW_E_NO_ACCEPTABLE_TYPES;
}

HRESULT CBasePin::AttemptConnection(IPin* receivePin, const CMediaType* type) {
  HRESULT hr = CheckConnect(receivePin);
  if (FAILED(hr)) {
    // Needed even though the check failed, because an override may have acquired something before
    // it gave up.
    BreakConnect();
    return hr;
  }
  hr = CheckMediaType(type);
  if (hr == S_OK) {
    // The connection is recorded before the remaining steps, so overrides and the peer can already
    // find it through GetConnected or ConnectedTo. Every failure after this point has to take it
    // back.
    m_Connected = receivePin;
    m_Connected->AddRef();
    hr = SetMediaType(type);
    if (SUCCEEDED(hr)) {
      hr = receivePin->ReceiveConnection(static_cast<IPin*>(this), type);
      if (SUCCEEDED(hr)) {
        // The receiving pin has finished its own CompleteConnect by now, so an override here can
        // rely on a connected peer, as the allocator negotiation of an output pin does.
        hr = CompleteConnect(receivePin);
        if (SUCCEEDED(hr)) return S_OK;
        // The peer already considers itself connected; without this call it would keep a reference
        // to a pin that has given up the connection.
        receivePin->Disconnect();
      }
    }
  } else {
    hr = AsRefusal(hr);
  }
  // Still null if the type was refused, since the pointer is set only after CheckMediaType returns
  // S_OK.
  if (m_Connected) {
    m_Connected->Release();
    m_Connected = nullptr;
  }
  BreakConnect();
  return hr;
}

STDMETHODIMP CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) {
  if (!connector || !type) return E_POINTER;
  CAutoLock lock(m_pLock);
  if (m_Connected) return VFW_E_ALREADY_CONNECTED;
  if (!IsStopped() && !m_bCanReconnectWhenActive) return VFW_E_NOT_STOPPED;

  // Mirrors AttemptConnection from the other side, but does not call back into the connector,
  // which is still waiting for this answer and completes its own half afterwards.
  HRESULT hr = CheckConnect(connector);
  if (FAILED(hr)) {
    BreakConnect();
    return hr;
  }
  CMediaType offered(*type);
  hr = CheckMediaType(&offered);
  if (hr != S_OK) {
    BreakConnect();
    return AsRefusal(hr);
  }
  m_Connected = connector;
  m_Connected->AddRef();
  hr = SetMediaType(&offered);
  if (SUCCEEDED(hr)) hr = CompleteConnect(connector);
  if (SUCCEEDED(hr)) return S_OK;

  m_Connected->Release();
  m_Connected = nullptr;
  BreakConnect();
  return hr;
}

STDMETHODIMP CBasePin::Disconnect() {
  CAutoLock lock(m_pLock);
  if (!IsStopped()) return VFW_E_NOT_STOPPED;
  return DisconnectInternal();
}

HRESULT CBasePin::DisconnectInternal() {
  if (!m_Connected) return S_FALSE;
  // BreakConnect runs while m_Connected is still set, so an override can reach the peer. If it
  // fails, the connection is kept and the error returned.
  HRESULT hr = BreakConnect();
  if (FAILED(hr)) return hr;
  m_Connected->Release();
  m_Connected = nullptr;
  return S_OK;
}

STDMETHODIMP CBasePin::ConnectedTo(IPin** pin) {
  if (!pin) return E_POINTER;
  *pin = m_Connected;
  // The caller's pointer has already been set to null in this case, and there is nothing for it to
  // release.
  if (!m_Connected) return VFW_E_NOT_CONNECTED;
  m_Connected->AddRef();
  return S_OK;
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type) {
  if (!type) return E_POINTER;
  CAutoLock lock(m_pLock);
  if (!m_Connected) {
    // A zeroed type has no format block, so a caller that frees the result regardless finds
    // nothing to free.
    memset(type, 0, sizeof(*type));
    return VFW_E_NOT_CONNECTED;
  }
  return CopyMediaType(type, &m_mt);
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* info) {
  if (!info) return E_POINTER;
  info->pFilter = static_cast<IBaseFilter*>(m_pFilter);
  // The reference passes to the caller, who must release pFilter after use.
  info->pFilter->AddRef();
  info->achName[0] = L'\0';
  if (m_pName) {
    wcsncpy(info->achName, m_pName, MAX_PIN_NAME - 1);
    // wcsncpy adds no terminator when the name fills the whole count, so a longer name is cut to
    // MAX_PIN_NAME - 1 characters and ended here.
    info->achName[MAX_PIN_NAME - 1] = L'\0';
  }
  info->dir = m_dir;
  return S_OK;
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* direction) {
  if (!direction) return E_POINTER;
  *direction = m_dir;
  return S_OK;
}

STDMETHODIMP CBasePin::QueryId(LPWSTR* id) { return AMGetWideString(m_pName ? m_pName : L"", id); }

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* type) {
  if (!type) return E_POINTER;
  CMediaType proposed(*type);
  HRESULT hr = CheckMediaType(&proposed);
  // A refusal is a valid answer to this question, so errors such as VFW_E_TYPE_NOT_ACCEPTED become
  // S_FALSE.
  return FAILED(hr) ? S_FALSE : hr;
}

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** types) {
  if (!types) return E_POINTER;
  *types = new CEnumMediaTypes(this, nullptr);
  (*types)->AddRef();
  return S_OK;
}

STDMETHODIMP CBasePin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

STDMETHODIMP CBasePin::EndOfStream() { return S_OK; }

STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  // Only recorded here; a pin that must pass the segment on has to do so in an override.
  m_tStart = start;
  m_tStop = stop;
  m_dRate = rate;
  return S_OK;
}

STDMETHODIMP CBasePin::Notify(IBaseFilter*, Quality) { return E_NOTIMPL; }

STDMETHODIMP CBasePin::SetSink(IQualityControl* sink) {
  CAutoLock lock(m_pLock);
  // Since no reference is taken, the sink must outlive its use here or be replaced with null
  // first.
  m_pQSink = sink;
  return S_OK;
}

HRESULT CBasePin::SetMediaType(const CMediaType* type) { return m_mt.Set(*type); }

HRESULT CBasePin::CheckConnect(IPin* pin) {
  PIN_DIRECTION other;
  HRESULT hr = pin->QueryDirection(&other);
  if (FAILED(hr)) return hr;
  // Two inputs or two outputs cannot be joined; only opposite directions pass.
  return other == m_dir ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CBasePin::BreakConnect() { return S_OK; }
HRESULT CBasePin::CompleteConnect(IPin*) { return S_OK; }
// By default a pin has no preferred types, and negotiation depends on the peer's list. The code is
// a success value, so callers must test for S_OK.
HRESULT CBasePin::GetMediaType(int, CMediaType*) { return VFW_S_NO_MORE_ITEMS; }

HRESULT CBasePin::Inactive() {
  // An error from one run must not carry over into the next, so overrides that do not call this
  // version have to clear the flag themselves.
  m_bRunTimeError = false;
  return S_OK;
}

}  // namespace dshow
