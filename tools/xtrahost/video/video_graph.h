// The system's filter graph manager (CLSID_FilterGraph) with the calls that
// xtrahost's video mode makes on it, as a player Xtra makes them.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <string>

namespace xtrahost {

class VideoGraph {
 public:
  // Whether the graph manager could be made.
  HRESULT Create();

  HRESULT Add(IBaseFilter* filter, LPCWSTR name);
  // The system's source filter for the file at `path`, added to the graph.
  HRESULT AddSource(const std::wstring& path, Microsoft::WRL::ComPtr<IBaseFilter>* source);
  // `from`'s first output pin straight to `to`'s first input pin.
  HRESULT Connect(IBaseFilter* from, IBaseFilter* to, const AM_MEDIA_TYPE* type);
  // `out` to `in` through whatever filters the graph finds for it (splitter,
  // decoder, colour converter), as IGraphBuilder::Connect does.
  HRESULT ConnectThroughSystemFilters(IPin* out, IPin* in);
  // The length of the stream in 100 ns units, from the graph's IMediaSeeking.
  HRESULT Duration(REFERENCE_TIME* duration);
  HRESULT Run();
  HRESULT Stop();
  // S_OK with the event code once the stream completed or aborted; E_ABORT
  // when `timeoutMs` passed first.
  HRESULT WaitForCompletion(long timeoutMs, long* eventCode);
  IGraphBuilder* Builder() const { return builder_.Get(); }
  // Lets the graph go: it disconnects and releases every filter it holds.
  void Release();

 private:
  Microsoft::WRL::ComPtr<IGraphBuilder> builder_;
};

}  // namespace xtrahost
