/*
 * Relays the upstream pin's connection questions to the pin connected downstream, so that both
 * connections can settle on one type and one allocator. GetAllocator offers the downstream
 * allocator upstream and stores it in the output pin as well; NotifyAllocator later brings
 * upstream's choice, which the output pin then shares or copies out of. The pin lock held
 * meanwhile is the filter lock, so both pins are covered by it.
 */
#include "trans_in_place_input_pin.h"

#include <vfwmsgs.h>

#include "com_helpers.h"
#include "trans_in_place_filter.h"
#include "trans_in_place_output_pin.h"

namespace dshow {

CTransInPlaceInputPin::CTransInPlaceInputPin(LPCWSTR objectName, CTransInPlaceFilter* filter,
                                             LPCWSTR pinName)
    : CTransformInputPin(objectName, filter, pinName), m_pTIPFilter(filter) {}

STDMETHODIMP CTransInPlaceInputPin::EnumMediaTypes(IEnumMediaTypes** types) {
  if (!types) return E_POINTER;
  CAutoLock lock(m_pLock);
  CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
  if (!output || !output->IsConnected()) {
    *types = nullptr;
    return VFW_E_NOT_CONNECTED;
  }
  return output->GetConnected()->EnumMediaTypes(types);
}

HRESULT CTransInPlaceInputPin::CheckMediaType(const CMediaType* type) {
  HRESULT hr = m_pTIPFilter->CheckInputType(type);
  // S_FALSE is a refusal too, so a SUCCEEDED test would let a refused type through.
  if (hr != S_OK) return hr;
  CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
  if (output && output->IsConnected()) return output->GetConnected()->QueryAccept(type);
  return S_OK;
}

STDMETHODIMP CTransInPlaceInputPin::GetAllocator(IMemAllocator** allocator) {
  if (!allocator) return E_POINTER;
  CAutoLock lock(m_pLock);
  CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
  if (output && output->IsConnected()) {
    HRESULT hr = output->ConnectedIMemInputPin()->GetAllocator(allocator);
    if (SUCCEEDED(hr)) {
      // SetAllocator takes a reference of its own; the one returned here stays the caller's.
      output->SetAllocator(*allocator);
      return hr;
    }
  }
  return CTransformInputPin::GetAllocator(allocator);
}

STDMETHODIMP CTransInPlaceInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
  if (!allocator) return E_POINTER;
  CAutoLock lock(m_pLock);
  // Stored first: the output pin sizes its buffers from this allocator.
  HRESULT hr = CTransformInputPin::NotifyAllocator(allocator, readOnly);
  if (FAILED(hr)) return hr;
  // Before this filter sizes it again where it copies within it.
  m_NotifiedProps = ALLOCATOR_PROPERTIES{};
  // ShareForCopies later adds one buffer to these numbers: 4 upstream buffers become a request for
  // 5.
  allocator->GetProperties(&m_NotifiedProps);
  CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
  // An output pin that connects later fetches the stored allocator in its DecideAllocator.
  if (output && output->IsConnected()) return output->ReceiveAllocator(allocator, readOnly);
  return S_OK;
}

STDMETHODIMP CTransInPlaceInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) {
  if (!props) return E_POINTER;
  CAutoLock lock(m_pLock);
  CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
  if (!output || !output->IsConnected()) return E_NOTIMPL;
  return output->ConnectedIMemInputPin()->GetAllocatorRequirements(props);
}

}  // namespace dshow
