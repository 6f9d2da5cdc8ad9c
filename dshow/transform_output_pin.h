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
  CTransformOutputPin(LPCWSTR objectName, CTransformFilter* filter, HRESULT* phr, LPCWSTR pinName);
  ~CTransformOutputPin() override;

  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP QueryId(LPWSTR* id) override;  // "Out"

  HRESULT CheckConnect(IPin* pin) override;
  HRESULT BreakConnect() override;
  HRESULT CompleteConnect(IPin* receivePin) override;
  // Needs a connected input pin; then the filter's CheckTransform.
  HRESULT CheckMediaType(const CMediaType* type) override;
  HRESULT SetMediaType(const CMediaType* type) override;
  HRESULT GetMediaType(int position, CMediaType* type) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

  // Offers the message to the filter, then passes it upstream.
  STDMETHODIMP Notify(IBaseFilter* sender, Quality quality) override;

 protected:
  CTransformFilter* const m_pTransformFilter;
  IUnknown* m_pPosition = nullptr;  // inner IUnknown of the seeking pass-through
  CCritSec m_PositionLock;          // guards making it, and nothing else
};

}  // namespace dshow
