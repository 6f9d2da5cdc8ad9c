/*
 * Wraps the system's graph manager behind one owned builder pointer. State changes and waits query
 * that builder for the control or event interface on each call, so the builder is the only
 * reference kept between calls. The other methods use the pointer without testing it, so Created
 * must have succeeded and Release must not have run yet.
 */
#include "test_graph.h"

#include "graph_stop.h"

namespace graph_test {

using Microsoft::WRL::ComPtr;

TestGraph::TestGraph() {
  created_ = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              reinterpret_cast<void**>(builder_.GetAddressOf()));
}

HRESULT TestGraph::Add(IBaseFilter* filter, LPCWSTR name) { return builder_->AddFilter(filter, name); }

HRESULT TestGraph::Remove(IBaseFilter* filter) { return builder_->RemoveFilter(filter); }

// ConnectDirect puts no other filter in between, so the two pins must agree on a type themselves.
// E_INVALIDARG means that one of the filters lacks a pin of the needed direction.
HRESULT TestGraph::Connect(IBaseFilter* from, IBaseFilter* to, const AM_MEDIA_TYPE* type) {
  ComPtr<IPin> out = dshow::FirstPin(from, PINDIR_OUTPUT);
  ComPtr<IPin> in = dshow::FirstPin(to, PINDIR_INPUT);
  if (!out || !in) return E_INVALIDARG;
  return builder_->ConnectDirect(out.Get(), in.Get(), type);
}

namespace {

// Queries the control interface, makes one call on it and lets it go on return; a failed query is
// returned in place of the call's result.
template <class Call>
HRESULT WithControl(IGraphBuilder* builder, Call call) {
  ComPtr<IMediaControl> control;
  HRESULT hr = builder->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(control.GetAddressOf()));
  if (FAILED(hr)) return hr;
  return call(control.Get());
}

}  // namespace

HRESULT TestGraph::Run() {
  return WithControl(builder_.Get(), [](IMediaControl* control) { return control->Run(); });
}

HRESULT TestGraph::Pause() {
  return WithControl(builder_.Get(), [](IMediaControl* control) { return control->Pause(); });
}

HRESULT TestGraph::Stop() {
  return WithControl(builder_.Get(), [](IMediaControl* control) { return control->Stop(); });
}

// On a timeout GetState gives VFW_S_STATE_INTERMEDIATE, which is a success code, so SUCCEEDED
// alone does not show that the change has finished.
HRESULT TestGraph::State(DWORD timeoutMs, OAFilterState* state) {
  return WithControl(builder_.Get(), [&](IMediaControl* control) {
    return control->GetState(static_cast<LONG>(timeoutMs), state);
  });
}

HRESULT TestGraph::WaitForCompletion(long timeoutMs, long* eventCode) {
  ComPtr<IMediaEvent> events;
  HRESULT hr = builder_->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(events.GetAddressOf()));
  if (FAILED(hr)) return hr;
  return events->WaitForCompletion(timeoutMs, eventCode);
}

TestGraph::~TestGraph() { Release(); }

// The null test lets the destructor run after an explicit Release.
void TestGraph::Release() {
  if (builder_) dshow::StopGraph(builder_.Get());
  builder_.Reset();
}

}  // namespace graph_test
