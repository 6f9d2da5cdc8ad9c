// FrameSieveChainOutputPin: the filter's output pin, "Output". The in-place
// output pin's rules as they are: its type check asks the filter's
// CheckInputType, the pixel-format rule, first.
#pragma once

#include "trans_in_place_output_pin.h"

namespace fsc_filter {

class FrameSieveChain;

class FrameSieveChainOutputPin : public dshow::CTransInPlaceOutputPin {
 public:
  // Script thread, from the filter's constructor.
  explicit FrameSieveChainOutputPin(FrameSieveChain* filter);
};

}  // namespace fsc_filter
