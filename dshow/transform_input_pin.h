// CTransformInputPin: the input pin of a CTransformFilter. Its connection
// steps and its stream calls go to the filter; samples go to the filter's
// Receive under the receive lock.
#pragma once

#include "base_input_pin.h"

namespace dshow {

class CTransformFilter;

class CTransformInputPin : public CBaseInputPin {
 public:
  // Application thread. The pin lock is the filter lock.
  CTransformInputPin(LPCWSTR objectName, CTransformFilter* filter, LPCWSTR pinName);

  // Any thread, no lock: "In".
  STDMETHODIMP QueryId(LPWSTR* id) override;

  // Connection steps, each through the filter's hook first. Application
  // thread, pin lock held.
  HRESULT CheckConnect(IPin* pin) override;
  HRESULT BreakConnect() override;
  HRESULT CompleteConnect(IPin* receivePin) override;
  // As CBasePin's: the filter's CheckInputType, and CheckTransform against
  // a connected output.
  HRESULT CheckMediaType(const CMediaType* type) override;
  HRESULT SetMediaType(const CMediaType* type) override;

  // Streaming thread, no lock: also refuses samples while the output pin is
  // not connected.
  HRESULT CheckStreaming() override;
  // Streaming thread, takes the receive lock: CBaseInputPin's checks, then
  // the filter's Receive.
  STDMETHODIMP Receive(IMediaSample* sample) override;
  // Streaming thread, takes the receive lock: the filter's EndOfStream while
  // streaming; the answer of CheckStreaming otherwise.
  STDMETHODIMP EndOfStream() override;
  // Application thread (the one that seeks), takes the filter lock:
  // VFW_E_NOT_CONNECTED unless both pins are connected; then the pin's
  // flushing state and the filter's.
  STDMETHODIMP BeginFlush() override;
  STDMETHODIMP EndFlush() override;
  // Streaming thread, no lock: kept, then passed to the filter.
  STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

 protected:
  CTransformFilter* const m_pTransformFilter;
};

}  // namespace dshow
