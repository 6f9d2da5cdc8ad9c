#include "trans_in_place_output_pin.h"

#include <vfwmsgs.h>

#include "com_helpers.h"
#include "trans_in_place_filter.h"
#include "trans_in_place_input_pin.h"

namespace dshow {

CTransInPlaceOutputPin::CTransInPlaceOutputPin(LPCWSTR objectName, CTransInPlaceFilter* filter,
                                               LPCWSTR pinName)
    : CTransformOutputPin(objectName, filter, pinName), m_pTIPFilter(filter) {}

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
  HRESULT hr = m_pTIPFilter->CheckInputType(type);
  if (hr != S_OK) return hr;
  if (m_pTIPFilter->CopiesSamples() && !m_pTIPFilter->IsStopped())
    return *type == m_mt ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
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

  bool mustCopy = input->IsReadOnly() && m_pTIPFilter->ModifiesData();
  if (!mustCopy && SUCCEEDED(pin->NotifyAllocator(upstream, input->IsReadOnly()))) {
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
    if (SUCCEEDED(m_pInputPin->NotifyAllocator(allocator, readOnly))) {
      SetAllocator(allocator);
      return S_OK;
    }
  } else if (m_pAllocator && m_pAllocator != allocator) {
    // Samples are copied into this pin's allocator: sized for the upstream
    // buffers, and the downstream pin told that its samples come from it.
    ALLOCATOR_PROPERTIES upstream{};
    if (SUCCEEDED(allocator->GetProperties(&upstream)) &&
        SUCCEEDED(DecideBufferSize(m_pAllocator, &upstream)) &&
        SUCCEEDED(m_pInputPin->NotifyAllocator(m_pAllocator, FALSE)))
      return S_OK;
  }
  // Downstream wants an allocator of its own, or the samples must be copied
  // out of the one upstream writes (the downstream's own, offered upstream).
  return UseSeparateAllocator(allocator);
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
  if (SUCCEEDED(hr)) return hr;
  if (*allocator) {
    (*allocator)->Release();
    *allocator = nullptr;
  }
  // A downstream pin that takes no allocator but its own (a renderer that
  // draws into surfaces of its own), which upstream writes too: the copies
  // go into other buffers of that one.
  return ShareForCopies(pin, allocator, apartFrom);
}

HRESULT CTransInPlaceOutputPin::ShareForCopies(IMemInputPin* pin, IMemAllocator** allocator,
                                               IMemAllocator* shared) {
  ALLOCATOR_PROPERTIES request = m_pTIPFilter->InputPin()->NotifiedProperties();
  request.cBuffers += 1;
  HRESULT hr = DecideBufferSize(shared, &request);
  if (FAILED(hr)) return hr;
  ALLOCATOR_PROPERTIES actual{};
  hr = shared->GetProperties(&actual);
  if (FAILED(hr)) return hr;
  // With no buffer left over, each copy would wait for upstream's own sample.
  if (actual.cBuffers < request.cBuffers) return VFW_E_NO_ALLOCATOR;
  hr = pin->NotifyAllocator(shared, FALSE);
  if (FAILED(hr)) return hr;
  *allocator = shared;
  shared->AddRef();
  return S_OK;
}

}  // namespace dshow
