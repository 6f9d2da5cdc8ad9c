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

// What Register hands to the system's filter mapper; null means nothing to register.
struct FilterSetup {
  LPCWSTR name;
  const REGFILTER2* registration;
};

class CBaseFilter : public CUnknown, public IBaseFilter, public IAMovieSetup {
 public:
  CBaseFilter(LPCWSTR name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid);
  ~CBaseFilter() override;

  DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  // IPersist
  STDMETHODIMP GetClassID(CLSID* clsid) override;

  // IMediaFilter
  STDMETHODIMP GetState(DWORD timeoutMs, FILTER_STATE* state) override;
  STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
  STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;
  STDMETHODIMP Stop() override;
  STDMETHODIMP Pause() override;
  STDMETHODIMP Run(REFERENCE_TIME start) override;

  // IBaseFilter
  STDMETHODIMP EnumPins(IEnumPins** pins) override;
  // Finds a pin by its Id (IPin::QueryId).
  STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
  STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
  STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
  STDMETHODIMP QueryVendorInfo(LPWSTR* vendorInfo) override;

  // IAMovieSetup: S_FALSE when GetSetupData has nothing to register.
  STDMETHODIMP Register() override;
  STDMETHODIMP Unregister() override;

  // The pins, numbered from 0; the filter keeps ownership.
  virtual int GetPinCount() = 0;
  virtual CBasePin* GetPin(int index) = 0;
  virtual const FilterSetup* GetSetupData() { return nullptr; }

  // Pin enumerators go out of sync when this changes.
  virtual LONG GetPinVersion() { return m_PinVersion; }
  void IncrementPinVersion() { InterlockedIncrement(&m_PinVersion); }

  bool IsStopped() const { return m_State == State_Stopped; }
  bool IsActive() const { return m_State != State_Stopped; }
  CCritSec* FilterLock() const { return m_pLock; }
  IFilterGraph* GetFilterGraph() const { return m_pGraph; }

  // Sends an event to the graph's event sink. EC_COMPLETE carries this filter.
  HRESULT NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2);
  // Reconnects `pin` with `type` through the graph (IFilterGraph2::ReconnectEx).
  HRESULT ReconnectPin(IPin* pin, const AM_MEDIA_TYPE* type);

 protected:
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
