// CBaseOutputPin: an output pin that delivers samples to a downstream pin's
// IMemInputPin. At connection it decides the allocator (DecideAllocator),
// commits it when the filter becomes active and decommits it when inactive,
// and passes end of stream, flushing and new segments downstream.
#pragma once

#include "base_pin.h"

namespace dshow {

class CBaseOutputPin : public CBasePin {
 public:
  // Application thread.
  CBaseOutputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, LPCWSTR pinName);
  // Releasing thread, no lock.
  ~CBaseOutputPin() override;

  // Connection steps. Application thread, pin lock held.
  // Requires the downstream pin to have IMemInputPin.
  HRESULT CheckConnect(IPin* pin) override;
  // Decommits and lets go the allocator and the downstream IMemInputPin.
  HRESULT BreakConnect() override;
  // Decides the allocator for the new connection.
  HRESULT CompleteConnect(IPin* receivePin) override;

  // Application thread, pin lock held: the downstream pin's allocator if it
  // offers one and it can be sized, otherwise one of the system's; then
  // NotifyAllocator on the downstream pin.
  virtual HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator);
  // Application thread, pin lock held: sets the buffer count and size on a
  // proposed allocator.
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
  // Application thread, pin lock held: a new allocator of the system's.
  virtual HRESULT InitAllocator(IMemAllocator** allocator);

  // Streaming thread, no lock: waits for a free buffer of the allocator as
  // long as downstream holds them all; fails once the allocator is
  // decommitted (Stop).
  virtual HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start,
                                    REFERENCE_TIME* stop, DWORD flags);
  // Streaming thread, no lock of its own (a transform filter's receive lock
  // is held): the downstream pin's Receive, which may block.
  virtual HRESULT Deliver(IMediaSample* sample);
  virtual HRESULT DeliverEndOfStream();
  virtual HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
  // Application thread, no lock of its own (a transform filter's filter
  // lock is held): flushing passed downstream.
  virtual HRESULT DeliverBeginFlush();
  virtual HRESULT DeliverEndFlush();

  // Application thread, filter lock held (Pause and Stop): commit and
  // decommit the allocator with the filter's state.
  HRESULT Active() override;
  HRESULT Inactive() override;

  // Any thread: E_UNEXPECTED, output pins are not sent these.
  STDMETHODIMP EndOfStream() override { return E_UNEXPECTED; }
  STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
  STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }

  // Any thread, no lock: both change only while the filter is stopped,
  // under the pin lock.
  IMemAllocator* PeekAllocator() const { return m_pAllocator; }
  IMemInputPin* ConnectedIMemInputPin() const { return m_pInputPin; }

 protected:
  IMemAllocator* m_pAllocator = nullptr;
  IMemInputPin* m_pInputPin = nullptr;
};

}  // namespace dshow
