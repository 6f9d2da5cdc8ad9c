/*
 * Creates system filters by class ID and reads back the frame that a Sample Grabber has buffered.
 */
#include "system_filters.h"

namespace graph_test {

Microsoft::WRL::ComPtr<IBaseFilter> MakeSystemFilter(const CLSID& clsid) {
  Microsoft::WRL::ComPtr<IBaseFilter> filter;
  // The result is dropped because a failed creation leaves the pointer null, which is what callers
  // test.
  CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   reinterpret_cast<void**>(filter.GetAddressOf()));
  return filter;
}

HRESULT MakeGrabberAndRenderer(GrabberAndRenderer* filters) {
  filters->grabberFilter = MakeSystemFilter(CLSID_SampleGrabber);
  filters->renderer = MakeSystemFilter(CLSID_NullRenderer);
  if (!filters->grabberFilter || !filters->renderer) return E_NOINTERFACE;
  HRESULT hr = filters->grabberFilter.As(&filters->grabber);
  if (FAILED(hr)) return hr;
  return filters->grabber->SetBufferSamples(TRUE);
}

std::vector<BYTE> GrabbedFrame(ISampleGrabber* grabber) {
  long bytes = 0;
  // A null buffer asks for the size alone; the second call then copies into a vector of that size.
  if (FAILED(grabber->GetCurrentBuffer(&bytes, nullptr)) || bytes <= 0) return {};
  std::vector<BYTE> frame(static_cast<size_t>(bytes));
  // The interface types its byte buffer as long*, hence the cast.
  if (FAILED(grabber->GetCurrentBuffer(&bytes, reinterpret_cast<long*>(frame.data())))) return {};
  frame.resize(static_cast<size_t>(bytes));
  return frame;
}

}  // namespace graph_test
