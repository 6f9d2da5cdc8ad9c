/*
 * Puts the pin's own checks and locks in front of the filter's connection hooks and stream
 * methods. Samples and end of stream take turns under the receive lock. Flushing takes the filter
 * lock instead, so that it can get through while a sample still holds the receive lock, perhaps
 * waiting downstream.
 */
#include "transform_input_pin.h"

#include <vfwmsgs.h>

#include "com_helpers.h"
#include "transform_filter.h"
#include "transform_output_pin.h"

namespace dshow {

CTransformInputPin::CTransformInputPin(LPCWSTR objectName, CTransformFilter* filter,
                                       LPCWSTR pinName)
    : CBaseInputPin(objectName, filter, &filter->m_csFilter, pinName),
      m_pTransformFilter(filter) {}

STDMETHODIMP CTransformInputPin::QueryId(LPWSTR* id) { return AMGetWideString(L"In", id); }

HRESULT CTransformInputPin::CheckConnect(IPin* pin) {
  HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_INPUT, pin);
  if (FAILED(hr)) return hr;
  return CBaseInputPin::CheckConnect(pin);
}

HRESULT CTransformInputPin::BreakConnect() {
  // The hook's result is not looked at, so the filter cannot keep the pin from disconnecting.
  m_pTransformFilter->BreakConnect(PINDIR_INPUT);
  return CBaseInputPin::BreakConnect();
}

HRESULT CTransformInputPin::CompleteConnect(IPin* receivePin) {
  HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_INPUT, receivePin);
  if (FAILED(hr)) return hr;
  return CBaseInputPin::CompleteConnect(receivePin);
}

HRESULT CTransformInputPin::CheckMediaType(const CMediaType* type) {
  HRESULT hr = m_pTransformFilter->CheckInputType(type);
  if (hr != S_OK) return hr;
  // The output pin can still be null, as the filter makes its input pin first.
  CTransformOutputPin* output = m_pTransformFilter->m_pOutput;
  if (output && output->IsConnected())
    return m_pTransformFilter->CheckTransform(type, &output->CurrentMediaType());
  return S_OK;
}

HRESULT CTransformInputPin::SetMediaType(const CMediaType* type) {
  HRESULT hr = CBaseInputPin::SetMediaType(type);
  if (FAILED(hr)) return hr;
  // The filter hears only of types that the base class has taken.
  return m_pTransformFilter->SetMediaType(PINDIR_INPUT, type);
}

HRESULT CTransformInputPin::CheckStreaming() {
  CTransformOutputPin* output = m_pTransformFilter->m_pOutput;
  // EndOfStream asks here too, so it is refused in the same way as samples.
  if (!output || !output->IsConnected()) return VFW_E_NOT_CONNECTED;
  return CBaseInputPin::CheckStreaming();
}

STDMETHODIMP CTransformInputPin::Receive(IMediaSample* sample) {
  // Taken before the checks, so that Stop cannot make the output pin inactive between them and the
  // filter's Receive.
  CAutoLock receiveLock(&m_pTransformFilter->m_csReceive);
  HRESULT hr = CBaseInputPin::Receive(sample);
  if (hr == S_OK) hr = m_pTransformFilter->Receive(sample);
  return hr;
}

STDMETHODIMP CTransformInputPin::EndOfStream() {
  // Keeps end of stream from overtaking a sample still being transformed.
  CAutoLock receiveLock(&m_pTransformFilter->m_csReceive);
  HRESULT hr = CheckStreaming();
  if (hr == S_OK) hr = m_pTransformFilter->EndOfStream();
  return hr;
}

STDMETHODIMP CTransformInputPin::BeginFlush() {
  CAutoLock filterLock(&m_pTransformFilter->m_csFilter);
  if (!IsConnected()) return VFW_E_NOT_CONNECTED;
  CTransformOutputPin* output = m_pTransformFilter->m_pOutput;
  if (!output || !output->IsConnected()) return VFW_E_NOT_CONNECTED;
  // This pin starts flushing before downstream is told, so that no new sample follows the flush
  // down.
  HRESULT hr = CBaseInputPin::BeginFlush();
  if (FAILED(hr)) return hr;
  return m_pTransformFilter->BeginFlush();
}

STDMETHODIMP CTransformInputPin::EndFlush() {
  CAutoLock filterLock(&m_pTransformFilter->m_csFilter);
  if (!IsConnected()) return VFW_E_NOT_CONNECTED;
  CTransformOutputPin* output = m_pTransformFilter->m_pOutput;
  if (!output || !output->IsConnected()) return VFW_E_NOT_CONNECTED;
  // The reverse of BeginFlush: downstream ends its flush before this pin takes samples again.
  HRESULT hr = m_pTransformFilter->EndFlush();
  if (FAILED(hr)) return hr;
  return CBaseInputPin::EndFlush();
}

STDMETHODIMP CTransformInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  CBasePin::NewSegment(start, stop, rate);
  // The caller gets the filter's answer; the base class's result is not used.
  return m_pTransformFilter->NewSegment(start, stop, rate);
}

}  // namespace dshow
