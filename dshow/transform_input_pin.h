// CTransformInputPin: the input pin of a CTransformFilter. Its connection
// steps and its stream calls go to the filter; samples go to the filter's
// Receive under the receive lock.
#pragma once

#include "base_input_pin.h"

namespace dshow {

class CTransformFilter;

class CTransformInputPin : public CBaseInputPin {
 public:
  CTransformInputPin(LPCWSTR objectName, CTransformFilter* filter, HRESULT* phr, LPCWSTR pinName);

  STDMETHODIMP QueryId(LPWSTR* id) override;  // "In"

  HRESULT CheckConnect(IPin* pin) override;
  HRESULT BreakConnect() override;
  HRESULT CompleteConnect(IPin* receivePin) override;
  // The filter's CheckInputType, and CheckTransform against a connected output.
  HRESULT CheckMediaType(const CMediaType* type) override;
  HRESULT SetMediaType(const CMediaType* type) override;

  // Also refuses samples while the output pin is not connected.
  HRESULT CheckStreaming() override;
  STDMETHODIMP Receive(IMediaSample* sample) override;
  STDMETHODIMP EndOfStream() override;
  STDMETHODIMP BeginFlush() override;
  STDMETHODIMP EndFlush() override;
  STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

 protected:
  CTransformFilter* const m_pTransformFilter;
};

}  // namespace dshow
