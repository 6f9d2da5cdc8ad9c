// FrameSieveChainInputPin: the filter's input pin, "Input". Its type check
// is the in-place input pin's: the filter's CheckInputType (the pixel-format
// rule), then what the pin downstream of the output pin accepts. It runs the
// filter's chain work on each sample that the base path accepts, on the
// sample that is delivered (a copy where upstream samples are read-only).
#pragma once

#include "trans_in_place_input_pin.h"

namespace fsc_filter {

class FrameSieveChain;

class FrameSieveChainInputPin : public dshow::CTransInPlaceInputPin {
 public:
  // Script thread, from the filter's constructor.
  explicit FrameSieveChainInputPin(FrameSieveChain* filter);

  // Streaming thread: the base receive path, with the chain work between
  // taking the sample and delivering it.
  STDMETHODIMP Receive(IMediaSample* sample) override;

 private:
  FrameSieveChain* const filter_;
};

}  // namespace fsc_filter
