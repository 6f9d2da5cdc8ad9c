// CBasePin: IPin and IQualityControl for a pin of a CBaseFilter. Runs the
// connection process (type negotiation through the two pins' preferred types,
// CheckConnect / CheckMediaType / SetMediaType / CompleteConnect, and
// BreakConnect on every failure), keeps the connection and its media type, and
// takes part in the filter's state changes through Active, Run and Inactive.
// A pin has no reference count of its own: AddRef and Release go to the filter.
#pragma once

#include <windows.h>
#include <strmif.h>

#include "lock.h"
#include "media_type.h"
#include "unknown.h"

namespace dshow {

class CBaseFilter;

class CBasePin : public CUnknown, public IPin, public IQualityControl {
 public:
  // Application thread. `lock` is the pin lock, which guards the pin's
  // connection state: the filter lock for the layer's filters.
  CBasePin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, LPCWSTR pinName,
           PIN_DIRECTION direction);
  // Releasing thread, no lock.
  ~CBasePin() override;

  DECLARE_IUNKNOWN
  // Any thread, no lock.
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
  ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

  // IPin
  // Application thread, takes the pin lock and holds it through the whole
  // connection process, the other pin's ReceiveConnection included.
  // VFW_E_NOT_STOPPED unless the filter is stopped.
  STDMETHODIMP Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) override;
  // Application thread (from the connecting pin's Connect), takes the pin lock.
  STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
  // Application thread, takes the pin lock: VFW_E_NOT_STOPPED unless the
  // filter is stopped; BreakConnect, then the connection is let go.
  STDMETHODIMP Disconnect() override;
  // Any thread, no lock: a seeking pass-through downstream asks it from
  // inside the end of stream that a filter passes on under its receive lock,
  // while Stop may hold the filter lock and wait for the receive lock. The
  // connection changes only while the filter is stopped, under the pin lock.
  STDMETHODIMP ConnectedTo(IPin** pin) override;
  // Application thread, takes the pin lock.
  STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override;
  // Any thread, no lock.
  STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
  STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
  // Any thread, no lock: the pin's name, unless a derived class gives another Id.
  STDMETHODIMP QueryId(LPWSTR* id) override;
  // Any thread (the streaming thread for a type that a sample brings), no
  // lock of its own: S_OK when CheckMediaType accepts the type, S_FALSE (or
  // its success code) otherwise.
  STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override;
  // Application thread, no lock: the enumerator asks GetMediaType as it goes.
  STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
  // Any thread: E_NOTIMPL, every pin may connect to any other.
  STDMETHODIMP QueryInternalConnections(IPin** pins, ULONG* count) override;
  // Streaming thread, no lock of its own: S_OK.
  STDMETHODIMP EndOfStream() override;
  // Streaming thread, no lock: keeps the segment's times and rate.
  STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

  // IQualityControl
  // Streaming thread (a renderer's quality message): E_NOTIMPL.
  STDMETHODIMP Notify(IBaseFilter* sender, Quality quality) override;
  // Application thread, takes the pin lock. The sink is not referenced.
  STDMETHODIMP SetSink(IQualityControl* sink) override;

  // Connection steps. Application thread, pin lock held, unless said otherwise.
  // S_OK accepts a type for a connection; anything else refuses it. Also
  // asked by QueryAccept, on any thread and without the lock.
  virtual HRESULT CheckMediaType(const CMediaType* type) = 0;
  virtual HRESULT SetMediaType(const CMediaType* type);
  // Checks the other pin before a connection; every success is paired with BreakConnect.
  virtual HRESULT CheckConnect(IPin* pin);
  virtual HRESULT BreakConnect();
  virtual HRESULT CompleteConnect(IPin* receivePin);
  // Application thread, no lock (through EnumMediaTypes): the preferred
  // type at `position`: S_OK, or VFW_S_NO_MORE_ITEMS past the end.
  virtual HRESULT GetMediaType(int position, CMediaType* type);
  // Any thread: type enumerators go out of sync when this changes.
  virtual LONG GetMediaTypeVersion() { return m_TypeVersion; }
  void IncrementTypeVersion() { InterlockedIncrement(&m_TypeVersion); }

  // State changes of the filter, for a connected pin. Application thread,
  // filter lock held (the filter's Pause, Run and Stop).
  virtual HRESULT Active() { return S_OK; }
  virtual HRESULT Inactive();
  virtual HRESULT Run(REFERENCE_TIME) { return S_OK; }

  // Any thread, no lock: the connection and its type change only while the
  // filter is stopped, under the pin lock.
  bool IsConnected() const { return m_Connected != nullptr; }
  IPin* GetConnected() const { return m_Connected; }
  const CMediaType& CurrentMediaType() const { return m_mt; }
  bool IsStopped() const;
  LPCWSTR Name() const { return m_pName; }
  PIN_DIRECTION Direction() const { return m_dir; }
  // Streaming thread: the segment last given by NewSegment.
  REFERENCE_TIME CurrentStartTime() const { return m_tStart; }
  REFERENCE_TIME CurrentStopTime() const { return m_tStop; }
  double CurrentRate() const { return m_dRate; }

 protected:
  // The steps of Connect, under its pin lock.
  virtual HRESULT AgreeMediaType(IPin* receivePin, const CMediaType* type);
  virtual HRESULT TryMediaTypes(IPin* receivePin, const CMediaType* partial, IEnumMediaTypes* types);
  virtual HRESULT AttemptConnection(IPin* receivePin, const CMediaType* type);
  // Disconnect without the checks, pin lock held.
  HRESULT DisconnectInternal();

  LPWSTR m_pName;
  const PIN_DIRECTION m_dir;
  CCritSec* const m_pLock;
  CBaseFilter* const m_pFilter;
  IPin* m_Connected = nullptr;
  CMediaType m_mt;
  REFERENCE_TIME m_tStart = 0;
  REFERENCE_TIME m_tStop = MAXLONGLONG;
  double m_dRate = 1.0;
  bool m_bRunTimeError = false;
  bool m_bCanReconnectWhenActive = false;
  bool m_bTryMyTypesFirst = false;
  IQualityControl* m_pQSink = nullptr;  // not counted
  volatile LONG m_TypeVersion = 1;
};

}  // namespace dshow
