#include "video_graph.h"

#include "graph_stop.h"
#include "pin_lookup.h"

using Microsoft::WRL::ComPtr;

namespace player_graph {
namespace {

// The graph manager's interface `iid`, for a call on it. (mingw's headers
// give not every one of these interfaces a __uuidof.)
template <class Interface>
HRESULT GraphInterface(IGraphBuilder* builder, REFIID iid, ComPtr<Interface>& out) {
  return builder->QueryInterface(iid, reinterpret_cast<void**>(out.ReleaseAndGetAddressOf()));
}

// One call on the graph manager's interface `iid`.
template <class Interface, class Call>
HRESULT OnGraph(IGraphBuilder* builder, REFIID iid, Call call) {
  ComPtr<Interface> target;
  const HRESULT hr = GraphInterface(builder, iid, target);
  return FAILED(hr) ? hr : call(target.Get());
}

}  // namespace

HRESULT VideoGraph::Create() {
  return CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                          reinterpret_cast<void**>(builder_.ReleaseAndGetAddressOf()));
}

HRESULT VideoGraph::Add(IBaseFilter* filter, LPCWSTR name) {
  return builder_->AddFilter(filter, name);
}

HRESULT VideoGraph::Connect(IBaseFilter* from, IBaseFilter* to, const AM_MEDIA_TYPE* type) {
  ComPtr<IPin> out = dshow::FirstPin(from, PINDIR_OUTPUT);
  ComPtr<IPin> in = dshow::FirstPin(to, PINDIR_INPUT);
  if (!out || !in) return E_INVALIDARG;
  return builder_->ConnectDirect(out.Get(), in.Get(), type);
}

HRESULT VideoGraph::AddSource(const std::wstring& path, ComPtr<IBaseFilter>* source) {
  return builder_->AddSourceFilter(path.c_str(), path.c_str(), source->ReleaseAndGetAddressOf());
}

HRESULT VideoGraph::ConnectThroughSystemFilters(IPin* out, IPin* in) {
  return builder_->Connect(out, in);
}

HRESULT VideoGraph::Duration(REFERENCE_TIME* duration) {
  return OnGraph<IMediaSeeking>(builder_.Get(), IID_IMediaSeeking, [&](IMediaSeeking* seeking) {
    return seeking->GetDuration(duration);
  });
}

HRESULT VideoGraph::Run() {
  return OnGraph<IMediaControl>(builder_.Get(), IID_IMediaControl,
                                [&](IMediaControl* control) { return control->Run(); });
}

HRESULT VideoGraph::Pause() {
  return OnGraph<IMediaControl>(builder_.Get(), IID_IMediaControl,
                                [&](IMediaControl* control) { return control->Pause(); });
}

HRESULT VideoGraph::State(long timeoutMs, OAFilterState* state) {
  return OnGraph<IMediaControl>(builder_.Get(), IID_IMediaControl, [&](IMediaControl* control) {
    return control->GetState(timeoutMs, state);
  });
}

HRESULT VideoGraph::CurrentPosition(REFERENCE_TIME* position) {
  return OnGraph<IMediaSeeking>(builder_.Get(), IID_IMediaSeeking, [&](IMediaSeeking* seeking) {
    return seeking->GetCurrentPosition(position);
  });
}

HRESULT VideoGraph::SetPosition(REFERENCE_TIME position) {
  return OnGraph<IMediaSeeking>(builder_.Get(), IID_IMediaSeeking, [&](IMediaSeeking* seeking) {
    return seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr,
                                 AM_SEEKING_NoPositioning);
  });
}

HRESULT VideoGraph::SetRate(double rate) {
  return OnGraph<IMediaSeeking>(builder_.Get(), IID_IMediaSeeking,
                                [&](IMediaSeeking* seeking) { return seeking->SetRate(rate); });
}

HRESULT VideoGraph::Stop() {
  return OnGraph<IMediaControl>(builder_.Get(), IID_IMediaControl,
                                [&](IMediaControl* control) { return control->Stop(); });
}

HRESULT VideoGraph::WaitForCompletion(long timeoutMs, long* eventCode) {
  return OnGraph<IMediaEvent>(builder_.Get(), IID_IMediaEvent, [&](IMediaEvent* events) {
    return events->WaitForCompletion(timeoutMs, eventCode);
  });
}

// A graph whose Run failed part-way (a buffer that could not be committed)
// counts itself stopped while the filters it paused stay paused, and those
// refuse to be disconnected: letting it go would try for ever. Every filter
// is stopped first (dshow::StopGraph).
void VideoGraph::Release() {
  if (builder_) dshow::StopGraph(builder_.Get());
  builder_.Reset();
}

}  // namespace player_graph
