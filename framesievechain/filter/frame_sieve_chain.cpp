#include "frame_sieve_chain.h"

#include "frame_sieve_chain_input_pin.h"
#include "frame_sieve_chain_output_pin.h"
#include "module_objects.h"

FrameSieveChain::FrameSieveChain(HRESULT* phr)
    : CTransInPlaceFilter(nullptr, nullptr, CLSID_FrameSieveChain, phr, true), Alignment(3) {
  // A graph may call the filter after its script object is gone: the module
  // must stay loaded while the filter lives.
  xtra::ModuleObjectCreated();
  HRESULT pinResult = S_OK;
  m_pInput = new FrameSieveChainInputPin(this, &pinResult);
  m_pOutput = new FrameSieveChainOutputPin(this, &pinResult);
}

FrameSieveChain::~FrameSieveChain() { xtra::ModuleObjectDestroyed(); }

HRESULT STDMETHODCALLTYPE FrameSieveChain::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  return CTransInPlaceFilter::NonDelegatingQueryInterface(riid, ppv);
}

FrameSieveChainInputPin* FrameSieveChain::Input() const {
  return static_cast<FrameSieveChainInputPin*>(m_pInput);
}

FrameSieveChainOutputPin* FrameSieveChain::Output() const {
  return static_cast<FrameSieveChainOutputPin*>(m_pOutput);
}
