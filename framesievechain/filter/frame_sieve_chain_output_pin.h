// FrameSieveChainOutputPin: the filter's output pin. Accepts the pixel format
// that the filter's Alignment selects, on the in-place output pin's terms.
#pragma once

#include "trans_in_place_output_pin.h"

class FrameSieveChain;

class FrameSieveChainOutputPin : public CTransInPlaceOutputPin {
 public:
  FrameSieveChainOutputPin(FrameSieveChain* filter, HRESULT* phr);
  ~FrameSieveChainOutputPin() override = default;

  // The pixel-format check, then CTransInPlaceOutputPin's rule.
  HRESULT CheckMediaType(const CMediaType* type) override;

 private:
  const volatile LONG* const alignment_;  // the filter's Alignment
};
