#include "graph_stop.h"

#include <control.h>
#include <wrl/client.h>

namespace dshow {

using Microsoft::WRL::ComPtr;

HRESULT StopGraph(IFilterGraph* graph) {
  ComPtr<IMediaControl> control;
  if (SUCCEEDED(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(control.GetAddressOf()))))
    control->Stop();
  ComPtr<IEnumFilters> filters;
  HRESULT result = graph->EnumFilters(filters.GetAddressOf());
  if (FAILED(result)) return result;
  ComPtr<IBaseFilter> filter;
  while (filters->Next(1, filter.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
    FILTER_STATE state = State_Stopped;
    // A filter in the middle of a change answers with a success code other than S_OK.
    if (FAILED(filter->GetState(0, &state)) || state != State_Stopped) {
      HRESULT hr = filter->Stop();
      if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    }
  }
  return result;
}

}  // namespace dshow
