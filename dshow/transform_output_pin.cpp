/*
 * Puts the transform filter in front of the base output pin: when a connection is made, the filter
 * is asked first, and its failure ends the step before the base class acts. A type passes only
 * against that of a connected input pin, so the input side has to be connected before this one.
 * Quality messages run against the data flow, from downstream to the filter and then to the input
 * pin.
 */
#include "transform_output_pin.h"

#include <control.h>
#include <vfwmsgs.h>

#include "com_helpers.h"
#include "seeking_pass_through.h"
#include "transform_filter.h"
#include "transform_input_pin.h"

namespace dshow {

CTransformOutputPin::CTransformOutputPin(LPCWSTR objectName, CTransformFilter* filter,
                                         LPCWSTR pinName)
    : CBaseOutputPin(objectName, filter, &filter->m_csFilter, pinName),
      m_pTransformFilter(filter) {}

CTransformOutputPin::~CTransformOutputPin() {
  // Null if neither position interface was ever asked for, as the pass-through is made on demand.
  if (m_pPosition) m_pPosition->Release();
}

HRESULT STDMETHODCALLTYPE CTransformOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IMediaPosition || riid == IID_IMediaSeeking) {
    // Not the pin lock: a renderer asks for these from inside the end of
    // stream that this filter passes on under its receive lock, while Stop
    // may hold the filter lock and wait for the receive lock.
    CAutoLock lock(&m_PositionLock);
    if (!m_pPosition) {
      // The pin's owner becomes the outer object, so the pass-through's interfaces share the pin's
      // identity and count; m_pPosition is the inner IUnknown, which the pin itself releases.
      HRESULT hr = CreatePosPassThru(GetOwner(), FALSE, m_pTransformFilter->m_pInput, &m_pPosition);
      if (FAILED(hr)) {
        *ppv = nullptr;
        return hr;
      }
    }
    return m_pPosition->QueryInterface(riid, ppv);
  }
  return CBaseOutputPin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CTransformOutputPin::QueryId(LPWSTR* id) { return AMGetWideString(L"Out", id); }

HRESULT CTransformOutputPin::CheckConnect(IPin* pin) {
  HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_OUTPUT, pin);
  if (FAILED(hr)) return hr;
  return CBaseOutputPin::CheckConnect(pin);
}

HRESULT CTransformOutputPin::BreakConnect() {
  // The filter's result is dropped, so the base class disconnects whatever the hook returns.
  m_pTransformFilter->BreakConnect(PINDIR_OUTPUT);
  return CBaseOutputPin::BreakConnect();
}

HRESULT CTransformOutputPin::CompleteConnect(IPin* receivePin) {
  HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_OUTPUT, receivePin);
  if (FAILED(hr)) return hr;
  return CBaseOutputPin::CompleteConnect(receivePin);
}

HRESULT CTransformOutputPin::CheckMediaType(const CMediaType* type) {
  CTransformInputPin* input = m_pTransformFilter->m_pInput;
  if (!input || !input->IsConnected()) return E_INVALIDARG;
  return m_pTransformFilter->CheckTransform(&input->CurrentMediaType(), type);
}

HRESULT CTransformOutputPin::SetMediaType(const CMediaType* type) {
  // Base class first here, unlike in the connection steps: the filter hears only of a type that
  // the base class accepted.
  HRESULT hr = CBaseOutputPin::SetMediaType(type);
  if (FAILED(hr)) return hr;
  return m_pTransformFilter->SetMediaType(PINDIR_OUTPUT, type);
}

HRESULT CTransformOutputPin::GetMediaType(int position, CMediaType* type) {
  CTransformInputPin* input = m_pTransformFilter->m_pInput;
  if (!input || !input->IsConnected()) return E_UNEXPECTED;
  return m_pTransformFilter->GetMediaType(position, type);
}

HRESULT CTransformOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
  return m_pTransformFilter->DecideBufferSize(allocator, request);
}

STDMETHODIMP CTransformOutputPin::Notify(IBaseFilter*, Quality quality) {
  HRESULT hr = m_pTransformFilter->AlterQuality(quality);
  // S_FALSE means the filter left the message to others; S_OK or an error ends it here.
  if (hr != S_FALSE) return hr;
  CTransformInputPin* input = m_pTransformFilter->m_pInput;
  return input ? input->PassNotify(quality) : VFW_E_NOT_FOUND;
}

}  // namespace dshow
