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
  // `lock` guards the pin's connection state; usually the filter lock.
  CBasePin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* phr,
           LPCWSTR pinName, PIN_DIRECTION direction);
  ~CBasePin() override;

  DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
  ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

  // IPin
  STDMETHODIMP Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) override;
  STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
  STDMETHODIMP Disconnect() override;
  STDMETHODIMP ConnectedTo(IPin** pin) override;
  STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override;
  STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
  STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
  // The pin's name, unless a derived class gives another Id.
  STDMETHODIMP QueryId(LPWSTR* id) override;
  // S_OK when CheckMediaType accepts the type, S_FALSE (or its success code) otherwise.
  STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override;
  STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
  STDMETHODIMP QueryInternalConnections(IPin** pins, ULONG* count) override;
  STDMETHODIMP EndOfStream() override;
  STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

  // IQualityControl
  STDMETHODIMP Notify(IBaseFilter* sender, Quality quality) override;
  STDMETHODIMP SetSink(IQualityControl* sink) override;

  // S_OK accepts a type for a connection; anything else refuses it.
  virtual HRESULT CheckMediaType(const CMediaType* type) = 0;
  virtual HRESULT SetMediaType(const CMediaType* type);
  // Checks the other pin before a connection; every success is paired with BreakConnect.
  virtual HRESULT CheckConnect(IPin* pin);
  virtual HRESULT BreakConnect();
  virtual HRESULT CompleteConnect(IPin* receivePin);
  // The preferred type at `position`: S_OK, or VFW_S_NO_MORE_ITEMS past the end.
  virtual HRESULT GetMediaType(int position, CMediaType* type);
  virtual LONG GetMediaTypeVersion() { return m_TypeVersion; }
  void IncrementTypeVersion() { InterlockedIncrement(&m_TypeVersion); }

  // State changes of the filter, for a connected pin.
  virtual HRESULT Active() { return S_OK; }
  virtual HRESULT Inactive();
  virtual HRESULT Run(REFERENCE_TIME) { return S_OK; }

  bool IsConnected() const { return m_Connected != nullptr; }
  IPin* GetConnected() const { return m_Connected; }
  const CMediaType& CurrentMediaType() const { return m_mt; }
  bool IsStopped() const;
  LPCWSTR Name() const { return m_pName; }
  PIN_DIRECTION Direction() const { return m_dir; }
  REFERENCE_TIME CurrentStartTime() const { return m_tStart; }
  REFERENCE_TIME CurrentStopTime() const { return m_tStop; }
  double CurrentRate() const { return m_dRate; }

 protected:
  virtual HRESULT AgreeMediaType(IPin* receivePin, const CMediaType* type);
  virtual HRESULT TryMediaTypes(IPin* receivePin, const CMediaType* partial, IEnumMediaTypes* types);
  virtual HRESULT AttemptConnection(IPin* receivePin, const CMediaType* type);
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
