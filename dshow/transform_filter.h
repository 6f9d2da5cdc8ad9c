// CTransformFilter: a filter with one input and one output pin that turns
// each input sample into an output sample. Owns the filter lock and the
// receive lock: the receive path runs under the receive lock, and Stop takes
// it after the input pin has been made inactive, so that a sample in work is
// finished before streaming stops.
#pragma once

#include "base_filter.h"
#include "media_type.h"

namespace dshow {

class CTransformInputPin;
class CTransformOutputPin;

class CTransformFilter : public CBaseFilter {
 public:
  CTransformFilter(LPCWSTR name, LPUNKNOWN outer, REFCLSID clsid);
  // Deletes the input pin, then the output pin; the locks go after.
  ~CTransformFilter() override;

  int GetPinCount() override { return 2; }
  // Pin 0 is the input pin, pin 1 the output pin; made at the first call.
  CBasePin* GetPin(int index) override;
  // "In" is the input pin and "Out" the output pin.
  STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;

  STDMETHODIMP Stop() override;
  STDMETHODIMP Pause() override;

  // The work of the derived class.
  virtual HRESULT Transform(IMediaSample* in, IMediaSample* out);
  virtual HRESULT CheckInputType(const CMediaType* type) = 0;
  virtual HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) = 0;
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
  virtual HRESULT GetMediaType(int position, CMediaType* type) = 0;

  virtual HRESULT StartStreaming() { return S_OK; }
  virtual HRESULT StopStreaming() { return S_OK; }
  // S_FALSE lets the quality message go upstream.
  virtual HRESULT AlterQuality(Quality) { return S_FALSE; }

  // Hooks of the pins' connection process.
  virtual HRESULT SetMediaType(PIN_DIRECTION, const CMediaType*) { return S_OK; }
  virtual HRESULT CheckConnect(PIN_DIRECTION, IPin*) { return S_OK; }
  virtual HRESULT BreakConnect(PIN_DIRECTION) { return S_OK; }
  virtual HRESULT CompleteConnect(PIN_DIRECTION, IPin*) { return S_OK; }

  // The input pin's receive path, under the receive lock.
  virtual HRESULT Receive(IMediaSample* sample);
  // Passed from the input pin to the output pin.
  virtual HRESULT EndOfStream();
  virtual HRESULT BeginFlush();
  virtual HRESULT EndFlush();
  virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

  CCritSec* ReceiveLock() { return &m_csReceive; }

 protected:
  // An output buffer with the input sample's properties.
  virtual HRESULT InitializeOutputSample(IMediaSample* in, IMediaSample** out);
  // Gives `target` the properties of the input sample `in` (times, flags,
  // media times, a changed type), as Receive has read them.
  void SetOutputSampleProperties(IMediaSample* in, IMediaSample* target);
  // After Transform gave `transformed` for `sample`: S_OK delivers it; S_FALSE
  // (dropped on purpose) tells the graph once and keeps the stream going.
  HRESULT DeliverTransformed(HRESULT transformed, IMediaSample* sample);

  bool m_bEOSDelivered = false;
  bool m_bSampleSkipped = false;
  bool m_bQualityChanged = false;

  CCritSec m_csFilter;   // the filter lock: state, pins, connections
  CCritSec m_csReceive;  // the receive lock: the streaming path

  CTransformInputPin* m_pInput = nullptr;
  CTransformOutputPin* m_pOutput = nullptr;

  friend class CTransformInputPin;
  friend class CTransformOutputPin;
};

}  // namespace dshow
