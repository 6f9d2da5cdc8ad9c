/*
 * Runs media samples through a transform that works on the buffer itself, copying first only where
 * it has to. Receive gets a work sample from WorkSample, which is either the input sample with one
 * more reference or a copy, then has it transformed and delivered. Whether a copy is needed
 * depends on the allocators the two pins hold, on read-only input and on whether the filter
 * modifies data. CompleteConnect therefore reconnects the input once the output is connected,
 * which gives both sides a chance to share one allocator.
 */
#include "trans_in_place_filter.h"

#include <vfwmsgs.h>

#include <cstring>

#include "trans_in_place_input_pin.h"
#include "trans_in_place_output_pin.h"

namespace dshow {

CTransInPlaceFilter::CTransInPlaceFilter(LPCWSTR name, LPUNKNOWN outer, REFCLSID clsid,
                                         bool modifiesData)
    : CTransformFilter(name, outer, clsid), m_bModifiesData(modifiesData) {}

// Both pins are made on the first call, whatever the index, so testing the input pin alone is
// enough.
CBasePin* CTransInPlaceFilter::GetPin(int index) {
  if (!m_pInput) {
    m_pInput = new CTransInPlaceInputPin(L"TransInPlace input pin", this, L"Input");
    m_pOutput = new CTransInPlaceOutputPin(L"TransInPlace output pin", this, L"Output");
  }
  if (index == 0) return m_pInput;
  if (index == 1) return m_pOutput;
  return nullptr;
}

CTransInPlaceInputPin* CTransInPlaceFilter::InputPin() const {
  return static_cast<CTransInPlaceInputPin*>(m_pInput);
}

CTransInPlaceOutputPin* CTransInPlaceFilter::OutputPin() const {
  return static_cast<CTransInPlaceOutputPin*>(m_pOutput);
}

HRESULT CTransInPlaceFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
  ALLOCATOR_PROPERTIES wanted = *request;
  IMemAllocator* upstream = m_pInput ? InputPin()->PeekAllocator() : nullptr;
  // The upstream allocator's figures serve as a floor: a request for 1 buffer of 0 bytes, against
  // 4 of 4096 upstream, becomes 4 of 4096.
  if (upstream && m_pInput->IsConnected()) {
    ALLOCATOR_PROPERTIES current{};
    if (SUCCEEDED(upstream->GetProperties(&current))) {
      if (current.cBuffers > wanted.cBuffers) wanted.cBuffers = current.cBuffers;
      if (current.cbBuffer > wanted.cbBuffer) wanted.cbBuffer = current.cbBuffer;
      if (current.cbAlign > wanted.cbAlign) wanted.cbAlign = current.cbAlign;
      if (current.cbPrefix > wanted.cbPrefix) wanted.cbPrefix = current.cbPrefix;
    }
  }
  if (wanted.cBuffers < 1) wanted.cBuffers = 1;
  if (wanted.cbBuffer < 1) wanted.cbBuffer = 1;
  if (wanted.cbAlign < 1) wanted.cbAlign = 1;
  ALLOCATOR_PROPERTIES actual{};
  HRESULT hr = allocator->SetProperties(&wanted, &actual);
  if (FAILED(hr)) return hr;
  // A larger buffer is fine, but a smaller one might not hold a full upstream sample.
  return actual.cbBuffer < wanted.cbBuffer ? E_FAIL : S_OK;
}

HRESULT CTransInPlaceFilter::CompleteConnect(PIN_DIRECTION direction, IPin*) {
  CAutoLock lock(&m_csFilter);
  if (direction == PINDIR_OUTPUT) {
    // The input connection was made without the downstream allocator; make it
    // again so that the upstream pin is offered that allocator now.
    if (m_pInput && m_pInput->IsConnected()) return ReconnectPin(m_pInput, &m_pOutput->CurrentMediaType());
    return S_OK;
  }
  // Reconnecting only on a difference ends the chain: once the input has been remade with the
  // output's type, the two are equal.
  if (m_pOutput && m_pOutput->IsConnected() &&
      m_pInput->CurrentMediaType() != m_pOutput->CurrentMediaType())
    return ReconnectPin(m_pOutput, &m_pInput->CurrentMediaType());
  return S_OK;
}

bool CTransInPlaceFilter::UsingDifferentAllocators() const {
  if (!m_pInput || !m_pOutput) return false;
  // Both pins keep IMemAllocator pointers, which are equal for one object.
  return InputPin()->PeekAllocator() != OutputPin()->PeekAllocator();
}

bool CTransInPlaceFilter::CopiesSamples() const {
  if (!m_pInput || !m_pOutput) return false;
  // Different allocators force a copy even for a filter that only reads. With a shared one, a copy
  // is made only if the filter modifies data and the input is read-only.
  return UsingDifferentAllocators() || (m_bModifiesData && InputPin()->IsReadOnly());
}

IMediaSample* CTransInPlaceFilter::Copy(IMediaSample* source) {
  IMediaSample* target = nullptr;
  if (FAILED(InitializeOutputSample(source, &target))) return nullptr;
  if (FAILED(CopyData(source, target))) {
    target->Release();
    return nullptr;
  }
  return target;
}

HRESULT CTransInPlaceFilter::CopyData(IMediaSample* source, IMediaSample* target) {
  BYTE* from = nullptr;
  BYTE* to = nullptr;
  long length = source->GetActualDataLength();
  // An output buffer too small for the data: never write past it.
  if (length < 0 || length > target->GetSize()) return E_UNEXPECTED;
  if (FAILED(source->GetPointer(&from)) || FAILED(target->GetPointer(&to))) return E_UNEXPECTED;
  memcpy(to, from, length);
  return target->SetActualDataLength(length);
}

// A non-null result carries a reference that the caller must release, whichever path it came from;
// after null there is nothing to release.
IMediaSample* CTransInPlaceFilter::WorkSample(IMediaSample* sample, IMediaSample* outputBuffer) {
  if (outputBuffer) {
    SetOutputSampleProperties(sample, outputBuffer);
    if (FAILED(CopyData(sample, outputBuffer))) return nullptr;
    // The caller keeps its own reference to the buffer, so the result needs another.
    outputBuffer->AddRef();
    return outputBuffer;
  }
  if (CopiesSamples()) return Copy(sample);
  sample->AddRef();
  return sample;
}

HRESULT CTransInPlaceFilter::TransformAndDeliver(IMediaSample* work) {
  return DeliverTransformed(Transform(work), work);
}

HRESULT CTransInPlaceFilter::Receive(IMediaSample* sample) {
  // Samples of any stream other than the media stream go downstream as they are, without a copy or
  // Transform.
  if (m_pInput->SampleProps()->dwStreamId != AM_STREAM_MEDIA) return m_pOutput->Deliver(sample);
  IMediaSample* work = WorkSample(sample);
  if (!work) return E_UNEXPECTED;
  HRESULT hr = TransformAndDeliver(work);
  work->Release();
  return hr;
}

}  // namespace dshow
