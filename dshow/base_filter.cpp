/*
 * Keeps a filter's state, clock, name and graph membership, and passes state changes on to the
 * connected pins that GetPin returns. A start from stopped goes through Pause, so pins get Active
 * before Run, and Stop calls Inactive on them. The methods that change this state hold m_pLock,
 * which is handed in and not deleted here. The clock is held by a counted reference; the graph and
 * its event sink are not.
 */
#include "base_filter.h"

#include <evcode.h>
#include <vfwmsgs.h>

#include <cwchar>

#include "base_pin.h"
#include "com_helpers.h"
#include "enum_pins.h"

namespace dshow {

CBaseFilter::CBaseFilter(LPCWSTR name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid)
    : CUnknown(name, outer), m_clsid(clsid), m_pLock(lock) {}

CBaseFilter::~CBaseFilter() {
  delete[] m_pFilterName;
  if (m_pClock) m_pClock->Release();
}

HRESULT STDMETHODCALLTYPE CBaseFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // IBaseFilter derives from IMediaFilter, and that from IPersist, so one pointer serves all
  // three.
  if (riid == IID_IBaseFilter || riid == IID_IMediaFilter || riid == IID_IPersist)
    return GetInterface(static_cast<IBaseFilter*>(this), ppv);
  if (riid == IID_IAMovieSetup) return GetInterface(static_cast<IAMovieSetup*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CBaseFilter::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = m_clsid;
  return S_OK;
}

// Answers at once with the current state, so the timeout is ignored.
STDMETHODIMP CBaseFilter::GetState(DWORD, FILTER_STATE* state) {
  if (!state) return E_POINTER;
  *state = m_State;
  return S_OK;
}

STDMETHODIMP CBaseFilter::SetSyncSource(IReferenceClock* clock) {
  CAutoLock lock(m_pLock);
  // The new clock is referenced before the old one is released: if both are the same object, the
  // other order could destroy it.
  if (clock) clock->AddRef();
  if (m_pClock) m_pClock->Release();
  m_pClock = clock;
  return S_OK;
}

STDMETHODIMP CBaseFilter::GetSyncSource(IReferenceClock** clock) {
  if (!clock) return E_POINTER;
  CAutoLock lock(m_pLock);
  *clock = m_pClock;
  if (m_pClock) m_pClock->AddRef();
  return S_OK;
}

// A pin that fails does not keep the others from being stopped: the loop goes on, the state
// becomes stopped, and the first failure is returned.
STDMETHODIMP CBaseFilter::Stop() {
  CAutoLock lock(m_pLock);
  HRESULT result = S_OK;
  if (m_State != State_Stopped) {
    for (int i = 0; i < GetPinCount(); ++i) {
      CBasePin* pin = GetPin(i);
      if (pin && pin->IsConnected()) {
        HRESULT hr = pin->Inactive();
        if (FAILED(hr) && SUCCEEDED(result)) result = hr;
      }
    }
  }
  m_State = State_Stopped;
  return result;
}

STDMETHODIMP CBaseFilter::Pause() {
  CAutoLock lock(m_pLock);
  // Pins are activated only when coming from stopped; from running, just the state changes. It
  // becomes paused only after every connected pin has accepted.
  if (m_State == State_Stopped) {
    for (int i = 0; i < GetPinCount(); ++i) {
      CBasePin* pin = GetPin(i);
      if (pin && pin->IsConnected()) {
        HRESULT hr = pin->Active();
        if (FAILED(hr)) return hr;
      }
    }
  }
  m_State = State_Paused;
  return S_OK;
}

STDMETHODIMP CBaseFilter::Run(REFERENCE_TIME start) {
  CAutoLock lock(m_pLock);
  m_tStart = start;
  if (m_State == State_Stopped) {
    // Pause takes the same lock again, which a critical section allows the thread that holds it.
    HRESULT hr = Pause();
    if (FAILED(hr)) return hr;
  }
  // A further Run while running stores the new start time but does not call the pins.
  if (m_State != State_Running) {
    for (int i = 0; i < GetPinCount(); ++i) {
      CBasePin* pin = GetPin(i);
      if (pin && pin->IsConnected()) {
        HRESULT hr = pin->Run(start);
        if (FAILED(hr)) return hr;
      }
    }
  }
  m_State = State_Running;
  return S_OK;
}

STDMETHODIMP CBaseFilter::EnumPins(IEnumPins** pins) {
  if (!pins) return E_POINTER;
  *pins = new CEnumPins(this, nullptr);
  (*pins)->AddRef();
  return S_OK;
}

STDMETHODIMP CBaseFilter::FindPin(LPCWSTR id, IPin** pin) {
  if (!id || !pin) return E_POINTER;
  CAutoLock lock(m_pLock);
  for (int i = 0; i < GetPinCount(); ++i) {
    CBasePin* candidate = GetPin(i);
    LPWSTR candidateId = nullptr;
    if (candidate && SUCCEEDED(candidate->QueryId(&candidateId))) {
      bool match = wcscmp(candidateId, id) == 0;
      // QueryId allocates the string for its caller, so it is freed whether or not it matches.
      CoTaskMemFree(candidateId);
      if (match) return GetInterface(static_cast<IPin*>(candidate), reinterpret_cast<void**>(pin));
    }
  }
  *pin = nullptr;
  return VFW_E_NOT_FOUND;
}

STDMETHODIMP CBaseFilter::QueryFilterInfo(FILTER_INFO* info) {
  if (!info) return E_POINTER;
  CAutoLock lock(m_pLock);
  info->achName[0] = L'\0';
  if (m_pFilterName) {
    wcsncpy(info->achName, m_pFilterName, MAX_FILTER_NAME - 1);
    // wcsncpy writes no terminator when it cuts a long name short.
    info->achName[MAX_FILTER_NAME - 1] = L'\0';
  }
  info->pGraph = m_pGraph;
  // The caller receives a counted reference and has to release it.
  if (m_pGraph) m_pGraph->AddRef();
  return S_OK;
}

// A null graph means leaving: graph and sink are both cleared. The name is copied, so the caller's
// string need not outlive the call.
STDMETHODIMP CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
  CAutoLock lock(m_pLock);
  m_pGraph = graph;
  m_pSink = nullptr;
  if (graph) {
    // Kept without a reference, as the graph is: the graph outlives its filters' membership.
    if (SUCCEEDED(graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&m_pSink))))
      m_pSink->Release();
    else
      m_pSink = nullptr;
  }
  delete[] m_pFilterName;
  m_pFilterName = nullptr;
  if (name) {
    size_t length = wcslen(name) + 1;
    m_pFilterName = new WCHAR[length];
    memcpy(m_pFilterName, name, length * sizeof(WCHAR));
  }
  return S_OK;
}

STDMETHODIMP CBaseFilter::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }

STDMETHODIMP CBaseFilter::Register() { return S_FALSE; }
STDMETHODIMP CBaseFilter::Unregister() { return S_FALSE; }

// For EC_COMPLETE the second parameter is replaced by this filter, whatever the caller passed,
// because the event identifies its sender there. Without a sink the event goes nowhere and
// E_NOTIMPL is returned.
HRESULT CBaseFilter::NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2) {
  IMediaEventSink* sink = m_pSink;
  if (!sink) return E_NOTIMPL;
  if (code == EC_COMPLETE) param2 = reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this));
  return sink->Notify(code, param1, param2);
}

HRESULT CBaseFilter::ReconnectPin(IPin* pin, const AM_MEDIA_TYPE* type) {
  if (!m_pGraph) return VFW_E_NOT_IN_GRAPH;
  IFilterGraph2* graph2 = nullptr;
  if (SUCCEEDED(m_pGraph->QueryInterface(IID_IFilterGraph2, reinterpret_cast<void**>(&graph2)))) {
    HRESULT hr = graph2->ReconnectEx(pin, type);
    graph2->Release();
    return hr;
  }
  // Reached when the graph has no IFilterGraph2; plain Reconnect takes no media type, so `type` is
  // not passed on.
  return m_pGraph->Reconnect(pin);
}

}  // namespace dshow
