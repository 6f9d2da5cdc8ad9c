#include "frame_sieve_chain_output_pin.h"

#include "frame_sieve_chain.h"
#include "pixel_format_check.h"

FrameSieveChainOutputPin::FrameSieveChainOutputPin(FrameSieveChain* filter, HRESULT* phr)
    : CTransInPlaceOutputPin(nullptr, filter, phr, L"Output"), alignment_(&filter->Alignment) {}

HRESULT FrameSieveChainOutputPin::CheckMediaType(const CMediaType* type) {
  HRESULT hr = CheckPixelFormat(*type, *alignment_);
  if (FAILED(hr)) return hr;
  return CTransInPlaceOutputPin::CheckMediaType(type);
}
