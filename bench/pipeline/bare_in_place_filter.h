// The baseline for FrameSieveChain's Receive: an in-place filter of ours on
// the same base classes, with their receive path alone and no frame pipeline.
#pragma once

#include "trans_in_place_filter.h"

namespace bench {

class BareInPlaceFilter : public dshow::CTransInPlaceFilter {
 public:
  BareInPlaceFilter();

  HRESULT CheckInputType(const dshow::CMediaType*) override { return S_OK; }
  HRESULT Transform(IMediaSample*) override { return S_OK; }
};

}  // namespace bench
