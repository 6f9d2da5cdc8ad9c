/*
 * Offers one fixed media type and sizes the allocator's buffers by it. The type is read through a
 * reference to the source's own object, so checking, offering and sizing all follow what that
 * object holds at the time of the call.
 */
#include "single_type_output_pin.h"

#include <vfwmsgs.h>

#include "com_helpers.h"

namespace dshow {

CSingleTypeOutputPin::CSingleTypeOutputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock,
                                           const CMediaType& type, long minBuffers)
    : CBaseOutputPin(objectName, filter, lock, L"Output"), type_(type), minBuffers_(minBuffers) {}

STDMETHODIMP CSingleTypeOutputPin::QueryId(LPWSTR* id) { return AMGetWideString(L"Out", id); }

HRESULT CSingleTypeOutputPin::CheckMediaType(const CMediaType* type) {
  // The comparison covers the format block but not the sample size.
  return *type == type_ ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CSingleTypeOutputPin::GetMediaType(int position, CMediaType* type) {
  if (position < 0) return E_INVALIDARG;
  // This is a success code other than S_OK, which is what ends CEnumMediaTypes' loops.
  if (position > 0) return VFW_S_NO_MORE_ITEMS;
  *type = type_;
  return S_OK;
}

HRESULT CSingleTypeOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
  const long frameBytes = static_cast<long>(type_.lSampleSize);
  ALLOCATOR_PROPERTIES wanted = *request;
  // Values are only ever raised: with minBuffers_ 2 and frames of 1000 bytes, a request for 1
  // buffer of 4000 bytes becomes 2 of 4000.
  if (wanted.cBuffers < minBuffers_) wanted.cBuffers = minBuffers_;
  if (wanted.cbBuffer < frameBytes) wanted.cbBuffer = frameBytes;
  if (wanted.cbAlign < 1) wanted.cbAlign = 1;
  ALLOCATOR_PROPERTIES actual{};
  HRESULT hr = allocator->SetProperties(&wanted, &actual);
  if (FAILED(hr)) return hr;
  // The allocator may round the request, but a frame must still fit.
  return actual.cbBuffer < frameBytes ? E_FAIL : S_OK;
}

}  // namespace dshow
