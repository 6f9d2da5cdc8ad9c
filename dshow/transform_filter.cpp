/*
 * Takes samples from the input pin through Transform to the output pin, and starts and stops that
 * path. Receive gets an output buffer, gives it the input sample's properties, transforms into it
 * and lets DeliverTransformed deliver or drop the result. End of stream, flushes and new segments
 * are handed to the output pin as they are. Where Stop and Pause need both locks, they take the
 * filter lock before the receive lock, and new code must keep that order.
 */
#include "transform_filter.h"

#include <evcode.h>
#include <vfwmsgs.h>

#include <cwchar>

#include "transform_input_pin.h"
#include "transform_output_pin.h"

namespace dshow {

// The base class gets the lock's address before the lock is constructed, so its constructor may
// keep the pointer but not enter the lock.
CTransformFilter::CTransformFilter(LPCWSTR name, LPUNKNOWN outer, REFCLSID clsid)
    : CBaseFilter(name, outer, &m_csFilter, clsid) {}

CTransformFilter::~CTransformFilter() {
  delete m_pInput;
  delete m_pOutput;
}

CBasePin* CTransformFilter::GetPin(int index) {
  // Only the input pin is tested, so a derived class that makes its own pins must make both.
  if (!m_pInput) {
    m_pInput = new CTransformInputPin(L"Transform input pin", this, L"XForm In");
    m_pOutput = new CTransformOutputPin(L"Transform output pin", this, L"XForm Out");
  }
  if (index == 0) return m_pInput;
  if (index == 1) return m_pOutput;
  return nullptr;
}

STDMETHODIMP CTransformFilter::FindPin(LPCWSTR id, IPin** pin) {
  if (!id || !pin) return E_POINTER;
  CBasePin* found = nullptr;
  // Going through the virtual GetPin makes the pins on demand, of the derived class's kind.
  if (wcscmp(id, L"In") == 0) found = GetPin(0);
  else if (wcscmp(id, L"Out") == 0) found = GetPin(1);
  *pin = found;
  if (!found) return VFW_E_NOT_FOUND;
  found->AddRef();
  return S_OK;
}

STDMETHODIMP CTransformFilter::Stop() {
  CAutoLock filterLock(&m_csFilter);
  if (m_State == State_Stopped) return S_OK;
  if (!m_pInput || !m_pInput->IsConnected() || !m_pOutput->IsConnected()) {
    m_State = State_Stopped;
    m_bEOSDelivered = false;
    return S_OK;
  }
  // Decommitting the input allocator releases an upstream thread waiting for a
  // buffer; a sample already in the receive path is finished before the lock is ours.
  m_pInput->Inactive();
  CAutoLock receiveLock(&m_csReceive);
  // With the receive lock held no sample is in Transform or delivery, so neither this nor
  // StopStreaming disturbs one.
  m_pOutput->Inactive();
  HRESULT hr = StopStreaming();
  if (SUCCEEDED(hr)) {
    m_State = State_Stopped;
    m_bEOSDelivered = false;
  }
  return hr;
}

STDMETHODIMP CTransformFilter::Pause() {
  CAutoLock filterLock(&m_csFilter);
  HRESULT hr = S_OK;
  if (m_State == State_Paused) {
    // nothing to change
  } else if (!m_pInput || !m_pInput->IsConnected()) {
    // Nothing will ever arrive: let downstream know at once.
    if (m_pOutput && m_pOutput->IsConnected() && !m_bEOSDelivered) {
      m_pOutput->DeliverEndOfStream();
      m_bEOSDelivered = true;
    }
    m_State = State_Paused;
  } else {
    // A running filter has started streaming already, so only leaving stopped calls
    // StartStreaming. If that fails, CBaseFilter::Pause is not called.
    if (m_State == State_Stopped) {
      CAutoLock receiveLock(&m_csReceive);
      hr = StartStreaming();
    }
    if (SUCCEEDED(hr)) hr = CBaseFilter::Pause();
  }
  // After this reset the next dropped sample is reported to the graph again.
  m_bSampleSkipped = false;
  m_bQualityChanged = false;
  return hr;
}

// For derived classes that replace Receive and so never need the two-sample form, as the in-place
// filter does.
HRESULT CTransformFilter::Transform(IMediaSample*, IMediaSample*) { return E_UNEXPECTED; }

HRESULT CTransformFilter::InitializeOutputSample(IMediaSample* in, IMediaSample** out) {
  *out = nullptr;
  AM_SAMPLE2_PROPERTIES* props = m_pInput->SampleProps();
  // If Transform dropped the previous sample and this one is no splice point, flags become 1 | 2 =
  // 3.
  DWORD flags = m_bSampleSkipped ? AM_GBF_PREVFRAMESKIPPED : 0;
  if (!(props->dwSampleFlags & AM_SAMPLE_SPLICEPOINT)) flags |= AM_GBF_NOTASYNCPOINT;
  REFERENCE_TIME start = props->tStart;
  REFERENCE_TIME stop = props->tStop;
  bool timed = props->dwSampleFlags & AM_SAMPLE_TIMEVALID;
  bool stopTimed = props->dwSampleFlags & AM_SAMPLE_STOPVALID;
  // Times not marked valid are passed as null, since tStart and tStop mean nothing then.
  HRESULT hr = m_pOutput->GetDeliveryBuffer(out, timed ? &start : nullptr,
                                            stopTimed ? &stop : nullptr, flags);
  if (FAILED(hr)) return hr;
  SetOutputSampleProperties(in, *out);
  return S_OK;
}

void CTransformFilter::SetOutputSampleProperties(IMediaSample* in, IMediaSample* target) {
  AM_SAMPLE2_PROPERTIES* props = m_pInput->SampleProps();
  REFERENCE_TIME start = props->tStart;
  REFERENCE_TIME stop = props->tStop;
  bool timed = props->dwSampleFlags & AM_SAMPLE_TIMEVALID;
  bool stopTimed = props->dwSampleFlags & AM_SAMPLE_STOPVALID;
  // Buffers are reused, so an untimed sample must clear the times left by an earlier one.
  if (timed) target->SetTime(&start, stopTimed ? &stop : nullptr);
  else target->SetTime(nullptr, nullptr);
  target->SetSyncPoint((props->dwSampleFlags & AM_SAMPLE_SPLICEPOINT) ? TRUE : FALSE);
  target->SetPreroll((props->dwSampleFlags & AM_SAMPLE_PREROLL) ? TRUE : FALSE);
  target->SetDiscontinuity((props->dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY) ? TRUE : FALSE);
  LONGLONG mediaStart, mediaStop;
  if (in->GetMediaTime(&mediaStart, &mediaStop) == S_OK) target->SetMediaTime(&mediaStart, &mediaStop);
  AM_MEDIA_TYPE* changed = nullptr;
  // S_OK means that the type changes with this sample; the structure handed out is ours to free.
  if (in->GetMediaType(&changed) == S_OK && changed) {
    target->SetMediaType(changed);
    DeleteMediaType(changed);
  }
}

HRESULT CTransformFilter::Receive(IMediaSample* sample) {
  // Other streams carry no media data to transform; their samples go on unchanged and leave the
  // skip flags alone.
  if (m_pInput->SampleProps()->dwStreamId != AM_STREAM_MEDIA) return m_pOutput->Deliver(sample);
  IMediaSample* out = nullptr;
  HRESULT hr = InitializeOutputSample(sample, &out);
  if (FAILED(hr)) return hr;
  hr = DeliverTransformed(Transform(sample, out), out);
  // Gives up the reference from InitializeOutputSample, whether the sample was delivered, dropped
  // or failed.
  out->Release();
  return hr;
}

HRESULT CTransformFilter::DeliverTransformed(HRESULT transformed, IMediaSample* sample) {
  HRESULT hr = transformed;
  if (hr == S_OK) {
    hr = m_pOutput->Deliver(sample);
    m_bSampleSkipped = false;
  } else if (hr == S_FALSE) {
    // Dropped on purpose: tell the graph once, and keep the stream going.
    m_bSampleSkipped = true;
    if (!m_bQualityChanged) {
      NotifyEvent(EC_QUALITY_CHANGE, 0, 0);
      m_bQualityChanged = true;
    }
    // Upstream takes S_FALSE from Receive as a request to stop sending. Only Transform's S_FALSE
    // is turned into S_OK; one from Deliver goes back unchanged.
    hr = S_OK;
  }
  return hr;
}

HRESULT CTransformFilter::EndOfStream() {
  // The output pin is null until the pins are made; this and the next three methods then succeed
  // without doing anything.
  return m_pOutput ? m_pOutput->DeliverEndOfStream() : S_OK;
}

HRESULT CTransformFilter::BeginFlush() {
  return m_pOutput ? m_pOutput->DeliverBeginFlush() : S_OK;
}

HRESULT CTransformFilter::EndFlush() {
  return m_pOutput ? m_pOutput->DeliverEndFlush() : S_OK;
}

HRESULT CTransformFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  return m_pOutput ? m_pOutput->DeliverNewSegment(start, stop, rate) : S_OK;
}

}  // namespace dshow
