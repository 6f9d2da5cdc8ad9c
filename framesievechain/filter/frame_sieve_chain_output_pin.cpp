#include "frame_sieve_chain_output_pin.h"

#include "frame_sieve_chain.h"

namespace fsc_filter {

FrameSieveChainOutputPin::FrameSieveChainOutputPin(FrameSieveChain* filter, HRESULT* phr)
    : dshow::CTransInPlaceOutputPin(nullptr, filter, phr, L"Output") {}

}  // namespace fsc_filter
