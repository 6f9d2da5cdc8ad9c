// The system's filter graph manager (CLSID_FilterGraph) with the calls that
// xtrahost's video mode makes on it, as a player Xtra makes them.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <string>

namespace player_graph {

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
  HRESULT Pause();
  HRESULT Stop();
  // The state the graph is in or going to; VFW_S_STATE_INTERMEDIATE while a
  // change has not completed within `timeoutMs`.
  HRESULT State(long timeoutMs, OAFilterState* state);
  // The stream's current position, and a jump to `position`, in 100 ns units.
  HRESULT CurrentPosition(REFERENCE_TIME* position);
  HRESULT SetPosition(REFERENCE_TIME position);
  // Playback speed, 1.0 the stream's own.
  HRESULT SetRate(double rate);
  // One of the graph manager's interfaces (IVideoWindow, IBasicVideo, ...).
  template <class Interface>
  HRESULT Query(REFIID iid, Microsoft::WRL::ComPtr<Interface>& out) const {
    if (!builder_) return E_UNEXPECTED;
    return builder_->QueryInterface(iid, reinterpret_cast<void**>(out.ReleaseAndGetAddressOf()));
  }
  // S_OK with the event code once the stream completed or aborted; E_ABORT
  // when `timeoutMs` passed first.
  HRESULT WaitForCompletion(long timeoutMs, long* eventCode);
  IGraphBuilder* Builder() const { return builder_.Get(); }
  // Lets the graph go: every filter is stopped, also those that a Run that
  // failed left paused, and the graph disconnects and releases them.
  void Release();

 private:
  Microsoft::WRL::ComPtr<IGraphBuilder> builder_;
};

}  // namespace player_graph
