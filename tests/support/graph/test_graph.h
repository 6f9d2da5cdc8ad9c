// TestGraph: the system's filter graph manager (CLSID_FilterGraph) with the
// calls that tests make on it: add filters, connect pins directly, change
// state, wait for completion.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include "pin_lookup.h"

namespace graph_test {

class TestGraph {
 public:
  TestGraph();
  // Releases the graph as Release does.
  ~TestGraph();
  TestGraph(const TestGraph&) = delete;
  TestGraph& operator=(const TestGraph&) = delete;

  // Whether the graph manager was made.
  HRESULT Created() const { return created_; }
  IGraphBuilder* Builder() const { return builder_.Get(); }

  HRESULT Add(IBaseFilter* filter, LPCWSTR name);
  HRESULT Remove(IBaseFilter* filter);
  // Connects `from`'s first output pin to `to`'s first input pin, with `type` or by negotiation.
  HRESULT Connect(IBaseFilter* from, IBaseFilter* to, const AM_MEDIA_TYPE* type = nullptr);

  HRESULT Run();
  HRESULT Pause();
  HRESULT Stop();
  // The graph's state once a change has finished, waiting at most `timeoutMs`.
  HRESULT State(DWORD timeoutMs, OAFilterState* state);
  // IMediaEvent::WaitForCompletion: S_OK with the event code, or E_ABORT on timeout.
  HRESULT WaitForCompletion(long timeoutMs, long* eventCode);

  // Lets the graph go, every filter stopped first (dshow::StopGraph), so that
  // a graph left half started never keeps its release from ending: it then
  // disconnects and releases every filter.
  void Release();

 private:
  HRESULT created_;
  Microsoft::WRL::ComPtr<IGraphBuilder> builder_;
};

}  // namespace graph_test
