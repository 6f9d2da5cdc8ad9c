// FrameSieveChainInputPin: the filter's input pin. Accepts the pixel format
// that the filter's Alignment selects (and what the downstream pin accepts),
// and runs the per-frame work on each sample before the base receive path.
#pragma once

#include "frame_pipeline.h"
#include "trans_in_place_input_pin.h"

class FrameSieveChain;

class FrameSieveChainInputPin : public CTransInPlaceInputPin {
 public:
  FrameSieveChainInputPin(FrameSieveChain* filter, HRESULT* phr);
  ~FrameSieveChainInputPin() override;

  // Only CBaseInputPin's: clears the run-time error and decommits the allocator.
  HRESULT Inactive() override;
  // The pixel-format check, then the answer of the pin downstream of the output pin.
  HRESULT CheckMediaType(const CMediaType* type) override;
  // The frame work, then the base receive path, whose result it returns.
  STDMETHODIMP Receive(IMediaSample* sample) override;

  // The chain of image filters and the drawing of its result.
  FramePipeline& Pipeline() { return pipeline_; }

 private:
  // The per-frame chain work on the sample in place, before the base receive
  // path takes the receive lock; none on read-only samples.
  void RunFramePipeline(IMediaSample* sample);

  const volatile LONG* const alignment_;  // the filter's Alignment
  FramePipeline pipeline_;                // torn down before the base pin goes
};
