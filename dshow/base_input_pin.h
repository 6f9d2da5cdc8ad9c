// CBaseInputPin: an input pin with IMemInputPin. Offers an allocator of the
// system's (until the upstream pin names the one it will use), checks on each
// sample that the pin may receive, keeps the sample's properties for the
// derived class, and tracks flushing and run-time errors.
#pragma once

#include "base_pin.h"

namespace dshow {

class CBaseInputPin : public CBasePin, public IMemInputPin {
 public:
  CBaseInputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* phr,
                LPCWSTR pinName);
  ~CBaseInputPin() override;

  DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  // IMemInputPin
  STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
  STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
  STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) override;
  // Checks the pin's state and reads the sample's properties; S_OK lets the
  // derived class process the sample. A type that the sample carries and the
  // pin accepts becomes the sample type.
  STDMETHODIMP Receive(IMediaSample* sample) override;
  // Each sample through Receive, stopping at the first answer other than S_OK.
  STDMETHODIMP ReceiveMultiple(IMediaSample** samples, long count, long* processed) override;
  // S_OK when the filter has no output pin or a downstream pin may block.
  STDMETHODIMP ReceiveCanBlock() override;

  // IPin, flushing: while flushing, Receive refuses samples with S_FALSE.
  STDMETHODIMP BeginFlush() override;
  STDMETHODIMP EndFlush() override;

  STDMETHODIMP Notify(IBaseFilter* sender, Quality quality) override;

  // Clears the run-time error; without an allocator VFW_E_NO_ALLOCATOR, else
  // leaves the flushing state and decommits the allocator.
  HRESULT Inactive() override;
  HRESULT BreakConnect() override;
  // The connection type, which is also the sample type from now on.
  HRESULT SetMediaType(const CMediaType* type) override;

  // Whether samples may be received now: S_OK, S_FALSE while flushing, or an error.
  virtual HRESULT CheckStreaming();
  // Sends a quality message upstream (to the sink set with SetSink, if any).
  HRESULT PassNotify(Quality& quality);

  bool IsReadOnly() const { return m_bReadOnly; }
  bool IsFlushing() const { return m_bFlushing; }
  IMemAllocator* PeekAllocator() const { return m_pAllocator; }
  AM_SAMPLE2_PROPERTIES* SampleProps() { return &m_SampleProps; }
  // The type of the samples that arrive now: the connection type until a
  // sample brings another. Kept apart from the connection type, which other
  // threads read under the pin lock, because the receive path cannot take
  // that lock; used on the receive path only.
  const CMediaType& SampleMediaType() const { return m_mtSample; }

 protected:
  IMemAllocator* m_pAllocator = nullptr;
  bool m_bReadOnly = false;
  volatile bool m_bFlushing = false;
  AM_SAMPLE2_PROPERTIES m_SampleProps{};
  CMediaType m_mtSample;
};

}  // namespace dshow
