// The system's own filters that tests put downstream: made by class ID, and
// the Sample Grabber's copy of the last frame it saw.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <vector>

#include "qedit_ids.h"

namespace graph_test {

// The filter of `clsid`, or null when the system has none.
Microsoft::WRL::ComPtr<IBaseFilter> MakeSystemFilter(const CLSID& clsid);

// The system's Sample Grabber, buffering the samples it sees, and a Null
// Renderer to put after it.
struct GrabberAndRenderer {
  Microsoft::WRL::ComPtr<IBaseFilter> grabberFilter;
  Microsoft::WRL::ComPtr<ISampleGrabber> grabber;
  Microsoft::WRL::ComPtr<IBaseFilter> renderer;
};
HRESULT MakeGrabberAndRenderer(GrabberAndRenderer* filters);

// The Sample Grabber's buffered last frame (SetBufferSamples(TRUE)); empty
// when it has none.
std::vector<BYTE> GrabbedFrame(ISampleGrabber* grabber);

}  // namespace graph_test
