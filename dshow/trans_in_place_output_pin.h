// CTransInPlaceOutputPin: the output pin of a CTransInPlaceFilter. Passes the
// upstream types and the upstream allocator downstream; takes an allocator of
// its own only when the two connections cannot share one.
#pragma once

#include "transform_output_pin.h"

namespace dshow {

class CTransInPlaceFilter;

class CTransInPlaceOutputPin : public CTransformOutputPin {
 public:
  // Application thread.
  CTransInPlaceOutputPin(LPCWSTR objectName, CTransInPlaceFilter* filter, LPCWSTR pinName);

  // Application thread, takes the pin lock: the upstream pin's types;
  // VFW_E_NOT_CONNECTED while the input is unconnected.
  STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
  // As CBasePin's: the filter's CheckInputType; then, while the filter
  // copies samples and is not stopped, only the current type; otherwise the
  // upstream pin's QueryAccept.
  HRESULT CheckMediaType(const CMediaType* type) override;
  // Application thread, pin lock held: the input pin's allocator, passed
  // downstream; none yet while the input pin has none; a separate one where
  // samples must be copied.
  HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) override;

  // The input pin's allocator steps, application thread, pin lock held (the
  // input pin's, which is this pin's too).
  // The downstream allocator that the input pin hands upstream, kept as this pin's.
  void SetAllocator(IMemAllocator* allocator);
  // The allocator that the upstream pin picked, already stored by the input
  // pin: shared with the downstream pin where it takes it, otherwise (also
  // for read-only samples that the filter modifies) only its buffer sizes
  // given to an allocator of this pin's, which the downstream pin is told of.
  HRESULT ReceiveAllocator(IMemAllocator* allocator, BOOL readOnly);
  // Gives this pin the allocator it copies samples into, agreed with the
  // downstream pin: one other than `apartFrom`, the one upstream writes;
  // or, where the downstream pin takes no allocator but that one, its own,
  // `apartFrom` itself.
  HRESULT UseSeparateAllocator(IMemAllocator* apartFrom);

 protected:
  // Application thread, pin lock held: UseSeparateAllocator's decision.
  HRESULT DecideSeparateAllocator(IMemInputPin* pin, IMemAllocator** allocator,
                                  IMemAllocator* apartFrom);
  // Application thread, pin lock held: `shared`, which upstream writes, for
  // this pin's copies too: told to the downstream pin, and sized so that a
  // buffer is left for the copy while upstream holds as many as it asked for.
  HRESULT ShareForCopies(IMemInputPin* pin, IMemAllocator** allocator, IMemAllocator* shared);

  CTransInPlaceFilter* const m_pTIPFilter;
};

}  // namespace dshow
