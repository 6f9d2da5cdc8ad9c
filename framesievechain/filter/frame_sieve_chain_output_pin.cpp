/*
 * Hands the filter and the pin's name to the in-place base pin.
 */
#include "frame_sieve_chain_output_pin.h"

#include "frame_sieve_chain.h"

namespace fsc_filter {

FrameSieveChainOutputPin::FrameSieveChainOutputPin(FrameSieveChain* filter)
    : dshow::CTransInPlaceOutputPin(nullptr, filter, L"Output") {}

}  // namespace fsc_filter
