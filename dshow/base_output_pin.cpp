/*
 * Implements the sending end of the sample transport. CheckConnect fetches the downstream
 * IMemInputPin, CompleteConnect uses it to settle a shared allocator, and BreakConnect drops both,
 * also after a failed attempt. Active must commit the allocator before GetDeliveryBuffer can
 * supply samples for Deliver. Samples travel through m_pInputPin, while end of stream, flushes and
 * segments go through m_Connected, the peer's IPin.
 */
#include "base_output_pin.h"

#include <vfwmsgs.h>

#include "com_helpers.h"

namespace dshow {

CBaseOutputPin::CBaseOutputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock,
                               LPCWSTR pinName)
    : CBasePin(objectName, filter, lock, pinName, PINDIR_OUTPUT) {}

CBaseOutputPin::~CBaseOutputPin() {
  if (m_pAllocator) m_pAllocator->Release();
  if (m_pInputPin) m_pInputPin->Release();
}

HRESULT CBaseOutputPin::CheckConnect(IPin* pin) {
  HRESULT hr = CBasePin::CheckConnect(pin);
  if (FAILED(hr)) return hr;
  // Any interface left from an earlier check is released first, or the query below would overwrite
  // a counted pointer and leak it.
  if (m_pInputPin) m_pInputPin->Release();
  m_pInputPin = nullptr;
  hr = pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&m_pInputPin));
  if (FAILED(hr)) {
    m_pInputPin = nullptr;
    return VFW_E_NO_TRANSPORT;
  }
  return S_OK;
}

HRESULT CBaseOutputPin::BreakConnect() {
  if (m_pAllocator) {
    m_pAllocator->Decommit();
    m_pAllocator->Release();
    m_pAllocator = nullptr;
  }
  if (m_pInputPin) {
    m_pInputPin->Release();
    m_pInputPin = nullptr;
  }
  return S_OK;
}

// The interface pointer was fetched by CheckConnect, so that step must have succeeded first; an
// override of it has to call this class's version.
HRESULT CBaseOutputPin::CompleteConnect(IPin*) { return DecideAllocator(m_pInputPin, &m_pAllocator); }

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) {
  if (*allocator) {
    (*allocator)->Release();
    *allocator = nullptr;
  }
  ALLOCATOR_PROPERTIES request{};
  pin->GetAllocatorRequirements(&request);
  // A pin without requirements leaves the request zeroed, but allocators do not accept an
  // alignment of 0; 1 means no constraint.
  if (request.cbAlign == 0) request.cbAlign = 1;

  // The input pin's allocator first, then one of our own; an allocator that
  // cannot be sized or that the input pin refuses is let go.
  auto settle = [&](HRESULT hr) {
    // Each step runs only if the one before succeeded, so the input pin is notified only of an
    // allocator that already has its size. A failed hr passed in skips both steps and goes
    // straight to the cleanup.
    if (SUCCEEDED(hr)) hr = DecideBufferSize(*allocator, &request);
    if (SUCCEEDED(hr)) hr = pin->NotifyAllocator(*allocator, FALSE);
    if (FAILED(hr) && *allocator) {
      (*allocator)->Release();
      *allocator = nullptr;
    }
    return hr;
  };
  if (SUCCEEDED(settle(pin->GetAllocator(allocator)))) return S_OK;
  HRESULT hr = settle(InitAllocator(allocator));
  // Other success codes from the overridable steps are folded into S_OK.
  return SUCCEEDED(hr) ? S_OK : hr;
}

HRESULT CBaseOutputPin::InitAllocator(IMemAllocator** allocator) {
  return CreateMemoryAllocator(allocator);
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start,
                                          REFERENCE_TIME* stop, DWORD flags) {
  if (!m_pAllocator) return VFW_E_NO_ALLOCATOR;
  return m_pAllocator->GetBuffer(sample, start, stop, flags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* sample) {
  if (!m_pInputPin) return VFW_E_NOT_CONNECTED;
  return m_pInputPin->Receive(sample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream() {
  if (!m_Connected) return VFW_E_NOT_CONNECTED;
  return m_Connected->EndOfStream();
}

HRESULT CBaseOutputPin::DeliverBeginFlush() {
  if (!m_Connected) return VFW_E_NOT_CONNECTED;
  return m_Connected->BeginFlush();
}

HRESULT CBaseOutputPin::DeliverEndFlush() {
  if (!m_Connected) return VFW_E_NOT_CONNECTED;
  return m_Connected->EndFlush();
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  if (!m_Connected) return VFW_E_NOT_CONNECTED;
  return m_Connected->NewSegment(start, stop, rate);
}

HRESULT CBaseOutputPin::Active() {
  // An output that was never connected has no allocator, so the caller gets an error here and not
  // a silent success.
  if (!m_pAllocator) return VFW_E_NO_ALLOCATOR;
  return m_pAllocator->Commit();
}

HRESULT CBaseOutputPin::Inactive() {
  m_bRunTimeError = false;
  if (!m_pAllocator) return VFW_E_NO_ALLOCATOR;
  return m_pAllocator->Decommit();
}

}  // namespace dshow
