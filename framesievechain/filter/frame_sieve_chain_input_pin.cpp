#include "frame_sieve_chain_input_pin.h"

#include "frame_sieve_chain.h"
#include "frame_sieve_chain_output_pin.h"
#include "pixel_format_check.h"

FrameSieveChainInputPin::FrameSieveChainInputPin(FrameSieveChain* filter, HRESULT* phr)
    : CTransInPlaceInputPin(nullptr, filter, phr, L"Input"),
      alignment_(&filter->Alignment),
      pipeline_(&filter->Alignment) {}

FrameSieveChainInputPin::~FrameSieveChainInputPin() = default;

HRESULT FrameSieveChainInputPin::Inactive() { return CBaseInputPin::Inactive(); }

HRESULT FrameSieveChainInputPin::CheckMediaType(const CMediaType* type) {
  HRESULT hr = CheckPixelFormat(*type, *alignment_);
  if (FAILED(hr)) return hr;
  CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
  if (output && output->IsConnected()) return output->GetConnected()->QueryAccept(type);
  return S_OK;
}

STDMETHODIMP FrameSieveChainInputPin::Receive(IMediaSample* sample) {
  RunFramePipeline(sample);
  return CTransInPlaceInputPin::Receive(sample);
}

void FrameSieveChainInputPin::RunFramePipeline(IMediaSample* sample) {
  // Read-only samples stay as upstream made them; the base path delivers a
  // copy, made after this work, so they go on unprocessed.
  if (ReadOnly()) return;
  BYTE* buffer = nullptr;
  if (!sample || FAILED(sample->GetPointer(&buffer)) || !buffer) return;
  pipeline_.ProcessSample(m_mt, buffer, sample->GetActualDataLength());
}
