// CBaseFilter: IBaseFilter (with IMediaFilter and IPersist) and IAMovieSetup
// over a set of pins that a derived class owns. Keeps the filter's state, its
// reference clock and the graph it belongs to; state changes are made under
// the filter lock that the derived class hands in, and go to every connected
// pin (Active, Run, Inactive).
#pragma once

#include <windows.h>
#include <strmif.h>

#include "lock.h"
#include "unknown.h"

namespace dshow {

class CBasePin;

class CBaseFilter : public CUnknown, public IBaseFilter, public IAMovieSetup {
 public:
  // Application thread. `lock` is the filter lock, owned by the derived class.
  CBaseFilter(LPCWSTR name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid);
  // Releasing thread, no lock.
  ~CBaseFilter() override;

  DECLARE_IUNKNOWN
  // Any thread, no lock.
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  // IPersist. Any thread, no lock.
  STDMETHODIMP GetClassID(CLSID* clsid) override;

  // IMediaFilter
  // Any thread, no lock: the state as last set; a change is never pending.
  STDMETHODIMP GetState(DWORD timeoutMs, FILTER_STATE* state) override;
  // Application thread, takes the filter lock.
  STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
  STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;
  // Application thread, takes the filter lock: Inactive on every connected
  // pin (the first failure is the answer), Active on each when leaving
  // stopped, Run on each when starting to run.
  STDMETHODIMP Stop() override;
  STDMETHODIMP Pause() override;
  STDMETHODIMP Run(REFERENCE_TIME start) override;

  // IBaseFilter
  // Any thread, no lock: the enumerator asks GetPin as it goes.
  STDMETHODIMP EnumPins(IEnumPins** pins) override;
  // Application thread, takes the filter lock: a pin by its Id (IPin::QueryId).
  STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
  // Application thread, takes the filter lock.
  STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
  // Application thread (the graph's AddFilter and RemoveFilter), takes the filter lock.
  STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
  // Any thread: E_NOTIMPL.
  STDMETHODIMP QueryVendorInfo(LPWSTR* vendorInfo) override;

  // IAMovieSetup. Any thread, no lock: S_FALSE, a filter of the layer
  // registers nothing with the system.
  STDMETHODIMP Register() override;
  STDMETHODIMP Unregister() override;

  // Any thread, no lock: the pins, numbered from 0; the filter keeps
  // ownership. They do not change while the filter is in a graph.
  virtual int GetPinCount() = 0;
  virtual CBasePin* GetPin(int index) = 0;

  // Any thread: pin enumerators go out of sync when this changes.
  virtual LONG GetPinVersion() { return m_PinVersion; }
  void IncrementPinVersion() { InterlockedIncrement(&m_PinVersion); }

  // Any thread, no lock: the state as last set under the filter lock.
  bool IsStopped() const { return m_State == State_Stopped; }
  bool IsActive() const { return m_State != State_Stopped; }
  CCritSec* FilterLock() const { return m_pLock; }
  // The graph the filter is in, or null; not referenced. Set by JoinFilterGraph.
  IFilterGraph* GetFilterGraph() const { return m_pGraph; }

  // Any thread, no lock (the streaming thread sends most): an event to the
  // graph's event sink; E_NOTIMPL outside a graph. EC_COMPLETE carries this filter.
  HRESULT NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2);
  // Application thread, filter lock held (a connection step): reconnects
  // `pin` with `type` through the graph (IFilterGraph2::ReconnectEx).
  HRESULT ReconnectPin(IPin* pin, const AM_MEDIA_TYPE* type);

 protected:
  // Written under the filter lock; read without it.
  FILTER_STATE m_State = State_Stopped;
  IReferenceClock* m_pClock = nullptr;
  REFERENCE_TIME m_tStart = 0;  // stream time 0 on the reference clock
  CLSID m_clsid;
  CCritSec* m_pLock;
  // Neither is counted: the graph holds the filter, not the other way round.
  IFilterGraph* m_pGraph = nullptr;
  IMediaEventSink* m_pSink = nullptr;
  LPWSTR m_pFilterName = nullptr;  // the name given by the graph
  volatile LONG m_PinVersion = 1;
};

}  // namespace dshow
