// CTransInPlaceInputPin: the input pin of a CTransInPlaceFilter. Offers the
// downstream types and the downstream allocator upstream once the output pin
// is connected, and hands the allocator that upstream picks on to the output
// pin, which shares it or, for read-only samples in a filter that modifies
// data, copies out of it into an allocator of its own (or into other buffers
// of the same one, where downstream takes none but that).
#pragma once

#include "transform_input_pin.h"

namespace dshow {

class CTransInPlaceFilter;

class CTransInPlaceInputPin : public CTransformInputPin {
 public:
  // Application thread.
  CTransInPlaceInputPin(LPCWSTR objectName, CTransInPlaceFilter* filter, LPCWSTR pinName);

  // Application thread, takes the pin lock: the downstream pin's types;
  // VFW_E_NOT_CONNECTED while the output is unconnected.
  STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
  // As CBasePin's: the filter's CheckInputType, then the downstream pin's
  // QueryAccept.
  HRESULT CheckMediaType(const CMediaType* type) override;

  // Application thread (the upstream pin's connection), takes the pin lock:
  // the downstream allocator when the output pin is connected, else one of
  // the system's for the time being.
  STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
  // Application thread, takes the pin lock: keeps the allocator and the
  // buffers upstream gave it, then lets the output pin settle its own with it.
  STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
  // Application thread, takes the pin lock: the downstream pin's
  // requirements; E_NOTIMPL while the output is unconnected.
  STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) override;

  // Application thread, pin lock held: the buffers of the allocator as
  // upstream had set them when it named it.
  const ALLOCATOR_PROPERTIES& NotifiedProperties() const { return m_NotifiedProps; }

 protected:
  CTransInPlaceFilter* const m_pTIPFilter;
  ALLOCATOR_PROPERTIES m_NotifiedProps{};
};

}  // namespace dshow
