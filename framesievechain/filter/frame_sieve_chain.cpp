#include "frame_sieve_chain.h"

#include "frame_sieve_chain_input_pin.h"
#include "frame_sieve_chain_output_pin.h"
#include "module_objects.h"

const CLSID CLSID_FrameSieveChain = {
    0x02C8BB58, 0xE035, 0x4C82, {0xAD, 0x2F, 0x64, 0x53, 0x21, 0xF0, 0x64, 0xEC}};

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
