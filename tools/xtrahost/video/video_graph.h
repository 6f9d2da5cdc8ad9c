// The system's filter graph manager (CLSID_FilterGraph) with the calls that
// xtrahost's video mode makes on it, as a player Xtra makes them.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

namespace xtrahost {

class VideoGraph {
 public:
  // Whether the graph manager could be made.
  HRESULT Create();

  HRESULT Add(IBaseFilter* filter, LPCWSTR name);
  // `from`'s first output pin straight to `to`'s first input pin.
  HRESULT Connect(IBaseFilter* from, IBaseFilter* to, const AM_MEDIA_TYPE* type);
  HRESULT Run();
  HRESULT Stop();
  // S_OK with the event code once the stream completed or aborted; E_ABORT
  // when `timeoutMs` passed first.
  HRESULT WaitForCompletion(long timeoutMs, long* eventCode);
  // Lets the graph go: it disconnects and releases every filter it holds.
  void Release();

 private:
  Microsoft::WRL::ComPtr<IGraphBuilder> builder_;
};

}  // namespace xtrahost
