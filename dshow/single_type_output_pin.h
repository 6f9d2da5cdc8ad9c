// CSingleTypeOutputPin: the output pin of a push source with one pin, "Out",
// that offers exactly one media type, accepts only that type, and asks for
// buffers that each hold one frame of it (the type's lSampleSize).
#pragma once

#include "base_output_pin.h"

namespace dshow {

class CSingleTypeOutputPin : public CBaseOutputPin {
 public:
  // Application thread. `type` belongs to the source and must outlive the
  // pin; `minBuffers` is the fewest buffers the pin settles for.
  CSingleTypeOutputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock,
                       const CMediaType& type, long minBuffers);

  // Any thread, no lock: "Out".
  STDMETHODIMP QueryId(LPWSTR* id) override;
  // Any thread, no lock: the source's type alone.
  HRESULT CheckMediaType(const CMediaType* type) override;
  // Application thread, no lock: the source's type at position 0.
  HRESULT GetMediaType(int position, CMediaType* type) override;
  // Application thread, pin lock held: buffers of one frame each.
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

 private:
  const CMediaType& type_;
  const long minBuffers_;
};

}  // namespace dshow
