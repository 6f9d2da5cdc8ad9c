/*
 * Implements the receiving end of the sample transport. During connection GetAllocator and
 * NotifyAllocator settle which allocator m_pAllocator refers to, and SetMediaType makes the agreed
 * type the sample type as well. While streaming, Receive first asks CheckStreaming, then fills
 * m_SampleProps and, if the sample brings an acceptable new type, m_mtSample; a derived pin
 * processes the sample only after S_OK. The flushing and run-time error flags are what turn
 * samples away, and EndFlush and Inactive reset them. BreakConnect gives up the allocator, so the
 * next connection starts without one.
 */
#include "base_input_pin.h"

#include <evcode.h>
#include <vfwmsgs.h>

#include "base_filter.h"
#include "com_helpers.h"

namespace dshow {

namespace {

// The properties of a sample as IMediaSample2 gives them, or pieced together
// from IMediaSample. `changedType` receives a copy of a changed media type, or null.
HRESULT ReadSampleProperties(IMediaSample* sample, AM_SAMPLE2_PROPERTIES* props,
                             CMediaType* changedType) {
  changedType->InitMediaType();
  IMediaSample2* sample2 = nullptr;
  if (SUCCEEDED(sample->QueryInterface(IID_IMediaSample2, reinterpret_cast<void**>(&sample2)))) {
    HRESULT hr = sample2->GetProperties(sizeof(*props), reinterpret_cast<BYTE*>(props));
    sample2->Release();
    // A sample whose GetProperties fails is not rejected: control falls through and the same
    // fields are gathered one by one from IMediaSample.
    if (SUCCEEDED(hr)) {
      if ((props->dwSampleFlags & AM_SAMPLE_TYPECHANGED) && props->pMediaType)
        changedType->Set(*props->pMediaType);
      return hr;
    }
  }
  // The flags below are only ever added with OR, so the structure has to start from zero; it may
  // still hold the previous sample's values.
  memset(props, 0, sizeof(*props));
  props->cbData = sizeof(*props);
  props->dwStreamId = AM_STREAM_MEDIA;
  HRESULT hr = sample->GetTime(&props->tStart, &props->tStop);
  if (SUCCEEDED(hr)) {
    props->dwSampleFlags |= AM_SAMPLE_TIMEVALID;
    // GetTime has two kinds of success. S_OK means both times are set, giving TIMEVALID and
    // STOPVALID; VFW_S_NO_STOP_TIME gives TIMEVALID alone. A failure sets neither flag, so the
    // times must not be read without checking the flags.
    if (hr == S_OK) props->dwSampleFlags |= AM_SAMPLE_STOPVALID;
  }
  if (sample->IsSyncPoint() == S_OK) props->dwSampleFlags |= AM_SAMPLE_SPLICEPOINT;
  if (sample->IsPreroll() == S_OK) props->dwSampleFlags |= AM_SAMPLE_PREROLL;
  if (sample->IsDiscontinuity() == S_OK) props->dwSampleFlags |= AM_SAMPLE_DATADISCONTINUITY;
  AM_MEDIA_TYPE* type = nullptr;
  if (sample->GetMediaType(&type) == S_OK && type) {
    props->dwSampleFlags |= AM_SAMPLE_TYPECHANGED;
    changedType->Set(*type);
    // GetMediaType hands over an allocated type that the caller must free; changedType keeps its
    // own copy.
    DeleteMediaType(type);
  }
  sample->GetPointer(&props->pbBuffer);
  props->lActual = sample->GetActualDataLength();
  props->cbBuffer = sample->GetSize();
  return S_OK;
}

}  // namespace

CBaseInputPin::CBaseInputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock,
                             LPCWSTR pinName)
    : CBasePin(objectName, filter, lock, pinName, PINDIR_INPUT) {}

CBaseInputPin::~CBaseInputPin() {
  if (m_pAllocator) m_pAllocator->Release();
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IMemInputPin) return GetInterface(static_cast<IMemInputPin*>(this), ppv);
  return CBasePin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CBaseInputPin::GetAllocator(IMemAllocator** allocator) {
  if (!allocator) return E_POINTER;
  CAutoLock lock(m_pLock);
  // Created on first request and then kept, so repeated calls during one connection hand out the
  // same allocator.
  if (!m_pAllocator) {
    HRESULT hr = CreateMemoryAllocator(&m_pAllocator);
    if (FAILED(hr)) {
      *allocator = nullptr;
      return hr;
    }
  }
  *allocator = m_pAllocator;
  // The pin keeps the reference it got at creation; this second one belongs to the caller.
  m_pAllocator->AddRef();
  return S_OK;
}

STDMETHODIMP CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
  if (!allocator) return E_POINTER;
  CAutoLock lock(m_pLock);
  // AddRef comes before Release because the upstream pin often names the very allocator it got
  // from GetAllocator. Releasing first could destroy it while it is still being stored.
  allocator->AddRef();
  if (m_pAllocator) m_pAllocator->Release();
  m_pAllocator = allocator;
  m_bReadOnly = readOnly != FALSE;
  return S_OK;
}

HRESULT CBaseInputPin::SetMediaType(const CMediaType* type) {
  HRESULT hr = CBasePin::SetMediaType(type);
  // A new connection thereby discards any type that a sample brought during an earlier one.
  if (SUCCEEDED(hr)) m_mtSample = *type;
  return hr;
}

STDMETHODIMP CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) { return E_NOTIMPL; }

HRESULT CBaseInputPin::CheckStreaming() {
  if (!IsConnected()) return VFW_E_NOT_CONNECTED;
  if (IsStopped()) return VFW_E_WRONG_STATE;
  // Flushing is tested before the run-time error, so a pin in both states answers S_FALSE, a
  // success code, and not VFW_E_RUNTIME_ERROR. Callers must therefore compare with S_OK and not
  // use SUCCEEDED.
  if (m_bFlushing) return S_FALSE;
  if (m_bRunTimeError) return VFW_E_RUNTIME_ERROR;
  return S_OK;
}

STDMETHODIMP CBaseInputPin::Receive(IMediaSample* sample) {
  if (!sample) return E_POINTER;
  HRESULT hr = CheckStreaming();
  if (hr != S_OK) return hr;

  CMediaType changedType;
  hr = ReadSampleProperties(sample, &m_SampleProps, &changedType);
  if (FAILED(hr)) return hr;
  // The pointer may be the sample's own; it is not kept past this call.
  m_SampleProps.pMediaType = nullptr;
  // An ordinary sample ends here, and m_mtSample stays as earlier samples or the connection left
  // it.
  if (!(m_SampleProps.dwSampleFlags & AM_SAMPLE_TYPECHANGED) || !changedType.IsValid()) return S_OK;

  // A sample that changes the type must carry one that this pin accepts; the
  // type then holds for this sample and the ones after it.
  if (CheckMediaType(&changedType) == S_OK) {
    m_mtSample = changedType;
    return S_OK;
  }
  // From here CheckStreaming refuses further samples until EndFlush or Inactive clears the flag.
  // The stream is ended and the graph told to abort, since data of a refused type cannot be
  // processed.
  m_bRunTimeError = true;
  EndOfStream();
  m_pFilter->NotifyEvent(EC_ERRORABORT, VFW_E_TYPE_NOT_ACCEPTED, 0);
  return VFW_E_INVALIDMEDIATYPE;
}

STDMETHODIMP CBaseInputPin::ReceiveMultiple(IMediaSample** samples, long count, long* processed) {
  if (!samples || !processed) return E_POINTER;
  HRESULT hr = S_OK;
  *processed = 0;
  while (count-- > 0) {
    hr = Receive(samples[*processed]);
    if (hr != S_OK) break;
    // Counts only samples answered with S_OK, and doubles as the index of the next one. With five
    // samples and S_FALSE for the third, processed is 2 and the result is S_FALSE.
    ++*processed;
  }
  return hr;
}

STDMETHODIMP CBaseInputPin::ReceiveCanBlock() {
  int outputs = 0;
  for (int i = 0; i < m_pFilter->GetPinCount(); ++i) {
    CBasePin* pin = m_pFilter->GetPin(i);
    if (!pin || pin->Direction() != PINDIR_OUTPUT) continue;
    ++outputs;
    IPin* downstream = pin->GetConnected();
    // An unconnected output cannot block but still counts in outputs, so a filter whose outputs
    // are all unconnected answers S_FALSE, not S_OK.
    if (!downstream) continue;
    IMemInputPin* input = nullptr;
    if (SUCCEEDED(downstream->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input)))) {
      HRESULT hr = input->ReceiveCanBlock();
      input->Release();
      // Only a clear S_FALSE rules out blocking; an error counts as a possible block.
      if (hr != S_FALSE) return S_OK;
    } else {
      return S_OK;  // some other transport: assume it may block
    }
  }
  return outputs == 0 ? S_OK : S_FALSE;
}

STDMETHODIMP CBaseInputPin::BeginFlush() {
  CAutoLock lock(m_pLock);
  m_bFlushing = true;
  return S_OK;
}

STDMETHODIMP CBaseInputPin::EndFlush() {
  CAutoLock lock(m_pLock);
  m_bFlushing = false;
  m_bRunTimeError = false;
  return S_OK;
}

STDMETHODIMP CBaseInputPin::Notify(IBaseFilter*, Quality) { return E_NOTIMPL; }

HRESULT CBaseInputPin::PassNotify(Quality& quality) {
  // A sink replaces the upstream route entirely: its answer is returned even when it fails.
  if (m_pQSink) return m_pQSink->Notify(static_cast<IBaseFilter*>(m_pFilter), quality);
  if (!m_Connected) return VFW_E_NOT_FOUND;
  IQualityControl* upstream = nullptr;
  HRESULT hr = m_Connected->QueryInterface(IID_IQualityControl, reinterpret_cast<void**>(&upstream));
  if (FAILED(hr)) return VFW_E_NOT_FOUND;
  hr = upstream->Notify(static_cast<IBaseFilter*>(m_pFilter), quality);
  upstream->Release();
  return hr;
}

HRESULT CBaseInputPin::Inactive() {
  m_bRunTimeError = false;
  if (!m_pAllocator) return VFW_E_NO_ALLOCATOR;
  m_bFlushing = false;
  return m_pAllocator->Decommit();
}

HRESULT CBaseInputPin::BreakConnect() {
  if (m_pAllocator) {
    // Decommit comes before Release because others may still hold references to the allocator, and
    // it should hand out no more buffers for this connection.
    m_pAllocator->Decommit();
    m_pAllocator->Release();
    m_pAllocator = nullptr;
  }
  return S_OK;
}

}  // namespace dshow
