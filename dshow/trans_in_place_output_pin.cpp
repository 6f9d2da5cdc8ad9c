#include "trans_in_place_output_pin.h"

#include <vfwmsgs.h>

#include "com_helpers.h"
#include "trans_in_place_filter.h"
#include "trans_in_place_input_pin.h"

CTransInPlaceOutputPin::CTransInPlaceOutputPin(LPCWSTR objectName, CTransInPlaceFilter* filter,
                                               HRESULT* phr, LPCWSTR pinName)
    : CTransformOutputPin(objectName, filter, phr, pinName), m_pTIPFilter(filter) {}

STDMETHODIMP CTransInPlaceOutputPin::EnumMediaTypes(IEnumMediaTypes** types) {
  if (!types) return E_POINTER;
  CAutoLock lock(m_pLock);
  CTransInPlaceInputPin* input = m_pTIPFilter->InputPin();
  if (!input || !input->IsConnected()) {
    *types = nullptr;
    return VFW_E_NOT_CONNECTED;
  }
  return input->GetConnected()->EnumMediaTypes(types);
}

HRESULT CTransInPlaceOutputPin::CheckMediaType(const CMediaType* type) {
  if (m_pTIPFilter->UsingDifferentAllocators() && !m_pTIPFilter->IsStopped())
    return *type == m_mt ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  HRESULT hr = m_pTIPFilter->CheckInputType(type);
  if (hr != S_OK) return hr;
  CTransInPlaceInputPin* input = m_pTIPFilter->InputPin();
  if (input && input->IsConnected()) return input->GetConnected()->QueryAccept(type);
  return S_OK;
}

HRESULT CTransInPlaceOutputPin::DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) {
  if (*allocator) {
    (*allocator)->Release();
    *allocator = nullptr;
  }
  CTransInPlaceInputPin* input = m_pTIPFilter->InputPin();
  IMemAllocator* upstream = input ? input->PeekAllocator() : nullptr;
  // Connected before the input pin: the input connection brings the allocator.
  if (!upstream) return S_OK;

  bool mustCopy = input->ReadOnly() && m_pTIPFilter->ModifiesData();
  if (!mustCopy && SUCCEEDED(pin->NotifyAllocator(upstream, input->ReadOnly()))) {
    *allocator = upstream;
    upstream->AddRef();
    return S_OK;
  }
  return DecideSeparateAllocator(pin, allocator, upstream);
}

void CTransInPlaceOutputPin::SetAllocator(IMemAllocator* allocator) {
  if (allocator) allocator->AddRef();
  if (m_pAllocator) m_pAllocator->Release();
  m_pAllocator = allocator;
}

HRESULT CTransInPlaceOutputPin::ReceiveAllocator(IMemAllocator* allocator, BOOL readOnly) {
  if (!m_pInputPin) return VFW_E_NOT_CONNECTED;
  if (!(readOnly && m_pTIPFilter->ModifiesData())) {
    HRESULT hr = m_pInputPin->NotifyAllocator(allocator, readOnly);
    if (FAILED(hr)) return hr;
    SetAllocator(allocator);
    return S_OK;
  }
  if (!m_pAllocator || IsEqualObject(m_pAllocator, allocator)) return UseSeparateAllocator(allocator);
  ALLOCATOR_PROPERTIES upstream{};
  HRESULT hr = allocator->GetProperties(&upstream);
  if (FAILED(hr)) return hr;
  return DecideBufferSize(m_pAllocator, &upstream);
}

HRESULT CTransInPlaceOutputPin::UseSeparateAllocator(IMemAllocator* apartFrom) {
  if (!m_pInputPin) return VFW_E_NOT_CONNECTED;
  return DecideSeparateAllocator(m_pInputPin, &m_pAllocator, apartFrom);
}

HRESULT CTransInPlaceOutputPin::DecideSeparateAllocator(IMemInputPin* pin, IMemAllocator** allocator,
                                                        IMemAllocator* apartFrom) {
  HRESULT hr = CBaseOutputPin::DecideAllocator(pin, allocator);
  if (FAILED(hr) || !IsEqualObject(*allocator, apartFrom)) return hr;
  // The downstream pin offered the upstream allocator back: copying needs another.
  (*allocator)->Release();
  *allocator = nullptr;
  ALLOCATOR_PROPERTIES request{};
  pin->GetAllocatorRequirements(&request);
  hr = InitAllocator(allocator);
  if (SUCCEEDED(hr)) hr = DecideBufferSize(*allocator, &request);
  if (SUCCEEDED(hr)) hr = pin->NotifyAllocator(*allocator, FALSE);
  if (FAILED(hr) && *allocator) {
    (*allocator)->Release();
    *allocator = nullptr;
  }
  return hr;
}
