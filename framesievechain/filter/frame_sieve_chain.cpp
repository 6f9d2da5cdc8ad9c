#include "frame_sieve_chain.h"

#include "frame_sieve_chain_input_pin.h"
#include "frame_sieve_chain_output_pin.h"
#include "pixel_format_check.h"

namespace fsc_filter {

FrameSieveChain::FrameSieveChain()
    : dshow::CTransInPlaceFilter(nullptr, nullptr, CLSID_FrameSieveChain, true) {
  m_pInput = new FrameSieveChainInputPin(this);
  m_pOutput = new FrameSieveChainOutputPin(this);
}

// The pipeline goes first, with the members; the base destructors then
// delete the pins, and ModuleLifetime counts the filter out last.
FrameSieveChain::~FrameSieveChain() = default;

HRESULT STDMETHODCALLTYPE FrameSieveChain::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  return CTransInPlaceFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT FrameSieveChain::CheckInputType(const dshow::CMediaType* type) {
  return CheckPixelFormat(*type, settings_.alignment.load(std::memory_order_relaxed));
}

FrameSieveChainInputPin* FrameSieveChain::Input() const {
  return static_cast<FrameSieveChainInputPin*>(m_pInput);
}

FrameSieveChainOutputPin* FrameSieveChain::Output() const {
  return static_cast<FrameSieveChainOutputPin*>(m_pOutput);
}

}  // namespace fsc_filter
