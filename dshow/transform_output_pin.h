// CTransformOutputPin: the output pin of a CTransformFilter. Its connection
// steps, buffer sizing and preferred types go to the filter; IMediaSeeking and
// IMediaPosition come from the system's seeking pass-through, aggregated at
// the first query, which passes them to the pin upstream of the input pin.
#pragma once

#include "base_output_pin.h"

namespace dshow {

class CTransformFilter;

class CTransformOutputPin : public CBaseOutputPin {
 public:
  // Application thread. The pin lock is the filter lock.
  CTransformOutputPin(LPCWSTR objectName, CTransformFilter* filter, LPCWSTR pinName);
  // Releasing thread, no lock: lets the seeking pass-through go.
  ~CTransformOutputPin() override;

  // Any thread, the streaming thread included: for IMediaSeeking and
  // IMediaPosition it takes the position lock, never the pin lock.
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
  // Any thread, no lock: "Out".
  STDMETHODIMP QueryId(LPWSTR* id) override;

  // Connection steps, each through the filter's hook first. Application
  // thread, pin lock held.
  HRESULT CheckConnect(IPin* pin) override;
  HRESULT BreakConnect() override;
  HRESULT CompleteConnect(IPin* receivePin) override;
  // As CBasePin's: needs a connected input pin; then the filter's CheckTransform.
  HRESULT CheckMediaType(const CMediaType* type) override;
  HRESULT SetMediaType(const CMediaType* type) override;
  // Application thread, no lock: the filter's preferred types, once the
  // input pin is connected.
  HRESULT GetMediaType(int position, CMediaType* type) override;
  // Application thread, pin lock held: the filter's sizes.
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

  // Streaming thread (downstream's), no lock: offers the message to the
  // filter, then passes it upstream.
  STDMETHODIMP Notify(IBaseFilter* sender, Quality quality) override;

 protected:
  CTransformFilter* const m_pTransformFilter;
  IUnknown* m_pPosition = nullptr;  // inner IUnknown of the seeking pass-through
  CCritSec m_PositionLock;          // guards making it, and nothing else
};

}  // namespace dshow
