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
  // Application thread.
  CTransformFilter(LPCWSTR name, LPUNKNOWN outer, REFCLSID clsid);
  // Releasing thread, no lock: deletes the input pin, then the output pin;
  // the locks go after.
  ~CTransformFilter() override;

  // Any thread, no lock.
  int GetPinCount() override { return 2; }
  // Any thread, no lock: pin 0 is the input pin, pin 1 the output pin. The
  // first call makes them, on the application thread, unless the derived
  // class's constructor did.
  CBasePin* GetPin(int index) override;
  // Any thread, no lock: "In" is the input pin and "Out" the output pin.
  STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;

  // Application thread, takes the filter lock, then (once the input pin is
  // inactive, so that upstream is no longer waiting for a buffer) the
  // receive lock, which a sample in work holds until it is delivered.
  STDMETHODIMP Stop() override;
  // Application thread, takes the filter lock, and the receive lock for
  // StartStreaming when leaving stopped.
  STDMETHODIMP Pause() override;

  // The work of the derived class.
  // Streaming thread, receive lock held.
  virtual HRESULT Transform(IMediaSample* in, IMediaSample* out);
  // Application thread, pin lock held (connections); also any thread, no
  // lock (QueryAccept), and the streaming thread, receive lock held (a type
  // that a sample brings).
  virtual HRESULT CheckInputType(const CMediaType* type) = 0;
  virtual HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) = 0;
  // Application thread, pin lock held.
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
  // Application thread, no lock.
  virtual HRESULT GetMediaType(int position, CMediaType* type) = 0;

  // Application thread, filter lock and receive lock held.
  virtual HRESULT StartStreaming() { return S_OK; }
  virtual HRESULT StopStreaming() { return S_OK; }
  // Streaming thread (downstream's), no lock: S_FALSE lets the quality
  // message go upstream.
  virtual HRESULT AlterQuality(Quality) { return S_FALSE; }

  // Hooks of the pins' connection process. Application thread, pin lock held.
  virtual HRESULT SetMediaType(PIN_DIRECTION, const CMediaType*) { return S_OK; }
  virtual HRESULT CheckConnect(PIN_DIRECTION, IPin*) { return S_OK; }
  virtual HRESULT BreakConnect(PIN_DIRECTION) { return S_OK; }
  virtual HRESULT CompleteConnect(PIN_DIRECTION, IPin*) { return S_OK; }

  // Streaming thread, receive lock held: the input pin's receive path.
  virtual HRESULT Receive(IMediaSample* sample);
  // Streaming thread, receive lock held: passed from the input pin to the
  // output pin.
  virtual HRESULT EndOfStream();
  // Application thread, filter lock held: passed from the input pin to the
  // output pin.
  virtual HRESULT BeginFlush();
  virtual HRESULT EndFlush();
  // Streaming thread, no lock: passed from the input pin to the output pin.
  virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

  // Any thread.
  CCritSec* ReceiveLock() { return &m_csReceive; }

 protected:
  // Streaming thread, receive lock held: an output buffer with the input
  // sample's properties; waits for one as GetDeliveryBuffer does.
  virtual HRESULT InitializeOutputSample(IMediaSample* in, IMediaSample** out);
  // Streaming thread, receive lock held: gives `target` the
  // properties of the input sample `in` (times, flags, media times, a
  // changed type), as Receive has read them.
  void SetOutputSampleProperties(IMediaSample* in, IMediaSample* target);
  // Streaming thread, receive lock held: after Transform gave `transformed`
  // for `sample`: S_OK delivers it; S_FALSE (dropped on purpose) tells the
  // graph once and keeps the stream going.
  HRESULT DeliverTransformed(HRESULT transformed, IMediaSample* sample);

  // Pause and Stop, filter lock held.
  bool m_bEOSDelivered = false;
  // The streaming thread's, receive lock held; Pause resets them under the
  // filter lock.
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
