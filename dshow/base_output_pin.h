// CBaseOutputPin: an output pin that delivers samples to a downstream pin's
// IMemInputPin. At connection it decides the allocator (DecideAllocator),
// commits it when the filter becomes active and decommits it when inactive,
// and passes end of stream, flushing and new segments downstream.
#pragma once

#include "base_pin.h"

namespace dshow {

class CBaseOutputPin : public CBasePin {
 public:
  CBaseOutputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* phr,
                 LPCWSTR pinName);
  ~CBaseOutputPin() override;

  // Requires the downstream pin to have IMemInputPin.
  HRESULT CheckConnect(IPin* pin) override;
  HRESULT BreakConnect() override;
  // Decides the allocator for the new connection.
  HRESULT CompleteConnect(IPin* receivePin) override;

  // The downstream pin's allocator if it offers one and it can be sized,
  // otherwise one of the system's; then NotifyAllocator on the downstream pin.
  virtual HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator);
  // Sets the buffer count and size on a proposed allocator.
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
  virtual HRESULT InitAllocator(IMemAllocator** allocator);

  virtual HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start,
                                    REFERENCE_TIME* stop, DWORD flags);
  virtual HRESULT Deliver(IMediaSample* sample);
  virtual HRESULT DeliverEndOfStream();
  virtual HRESULT DeliverBeginFlush();
  virtual HRESULT DeliverEndFlush();
  virtual HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

  // Commit and decommit the allocator with the filter's state.
  HRESULT Active() override;
  HRESULT Inactive() override;

  // Output pins are not sent these.
  STDMETHODIMP EndOfStream() override { return E_UNEXPECTED; }
  STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
  STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }

  IMemAllocator* PeekAllocator() const { return m_pAllocator; }
  IMemInputPin* ConnectedIMemInputPin() const { return m_pInputPin; }

 protected:
  IMemAllocator* m_pAllocator = nullptr;
  IMemInputPin* m_pInputPin = nullptr;
};

}  // namespace dshow
