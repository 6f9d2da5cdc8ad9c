// CBaseInputPin: an input pin with IMemInputPin. Offers an allocator of the
// system's (until the upstream pin names the one it will use), checks on each
// sample that the pin may receive, keeps the sample's properties for the
// derived class, and tracks flushing and run-time errors.
#pragma once

#include "base_pin.h"

namespace dshow {

class CBaseInputPin : public CBasePin, public IMemInputPin {
 public:
  // Application thread.
  CBaseInputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, LPCWSTR pinName);
  // Releasing thread, no lock.
  ~CBaseInputPin() override;

  DECLARE_IUNKNOWN
  // Any thread, no lock.
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  // IMemInputPin
  // Application thread (the upstream pin's connection), takes the pin lock.
  STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
  STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
  // Application thread, no lock: E_NOTIMPL, no requirements of its own.
  STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) override;
  // Streaming thread, no lock of its own (a derived pin holds its receive
  // lock): checks the pin's state and reads the sample's properties; S_OK
  // lets the derived class process the sample. A type that the sample
  // carries and the pin accepts becomes the sample type.
  STDMETHODIMP Receive(IMediaSample* sample) override;
  // Streaming thread: each sample through Receive, stopping at the first
  // answer other than S_OK.
  STDMETHODIMP ReceiveMultiple(IMediaSample** samples, long count, long* processed) override;
  // Any thread, no lock: S_OK when the filter has no output pin or a
  // downstream pin may block.
  STDMETHODIMP ReceiveCanBlock() override;

  // IPin, flushing. Application thread (the one that seeks), takes the pin
  // lock: while flushing, Receive refuses samples with S_FALSE.
  STDMETHODIMP BeginFlush() override;
  STDMETHODIMP EndFlush() override;

  // Any thread: E_NOTIMPL.
  STDMETHODIMP Notify(IBaseFilter* sender, Quality quality) override;

  // Application thread, filter lock held (Stop): clears the run-time error;
  // without an allocator VFW_E_NO_ALLOCATOR, else leaves the flushing state
  // and decommits the allocator, which wakes an upstream thread waiting for
  // a buffer.
  HRESULT Inactive() override;
  // Application thread, pin lock held: decommits and lets the allocator go.
  HRESULT BreakConnect() override;
  // Application thread, pin lock held: the connection type, which is also
  // the sample type from now on.
  HRESULT SetMediaType(const CMediaType* type) override;

  // Streaming thread, no lock: whether samples may be received now: S_OK,
  // S_FALSE while flushing, or an error.
  virtual HRESULT CheckStreaming();
  // Streaming thread, no lock: sends a quality message upstream (to the sink
  // set with SetSink, if any).
  HRESULT PassNotify(Quality& quality);

  // Any thread, no lock: the allocator and its read-only flag change only
  // while the filter is stopped, under the pin lock.
  bool IsReadOnly() const { return m_bReadOnly; }
  IMemAllocator* PeekAllocator() const { return m_pAllocator; }
  // Any thread, no lock: set by BeginFlush and EndFlush under the pin lock.
  bool IsFlushing() const { return m_bFlushing; }
  // Streaming thread: the properties of the sample in Receive.
  AM_SAMPLE2_PROPERTIES* SampleProps() { return &m_SampleProps; }
  // Streaming thread: the type of the samples that arrive now, the
  // connection type until a sample brings another. Kept apart from the
  // connection type, which other threads read under the pin lock, because
  // the receive path cannot take that lock.
  const CMediaType& SampleMediaType() const { return m_mtSample; }

 protected:
  IMemAllocator* m_pAllocator = nullptr;
  bool m_bReadOnly = false;
  volatile bool m_bFlushing = false;
  AM_SAMPLE2_PROPERTIES m_SampleProps{};
  CMediaType m_mtSample;
};

}  // namespace dshow
