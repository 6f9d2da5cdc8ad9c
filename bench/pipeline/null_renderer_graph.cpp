/*
 * Builds a straight line of filters in the constructor, starts it, and then pushes frames through
 * it on request. Construction returns at the first step that fails and leaves running_ false, so a
 * caller checks Running() before SendFrames.
 */
#include "null_renderer_graph.h"

#include <string>
#include <vector>

#include "qedit_ids.h"

using Microsoft::WRL::ComPtr;
using namespace graph_test;

namespace bench {

ComPtr<IBaseFilter> MakeSystemFilter(const CLSID& clsid) {
  ComPtr<IBaseFilter> filter;
  // The result code is dropped: on failure the pointer stays null, which is what the constructor
  // tests.
  CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   reinterpret_cast<void**>(filter.GetAddressOf()));
  return filter;
}

NullRendererGraph::NullRendererGraph(const dshow::CMediaType& type, FrameGenerator frames,
                                     std::initializer_list<IBaseFilter*> middle)
    : source_(TestSource::Make(type, std::move(frames))),
      renderer_(MakeSystemFilter(CLSID_NullRenderer)) {
  if (FAILED(graph_.Created()) || !renderer_) return;
  std::vector<IBaseFilter*> line{source_.Get()};
  line.insert(line.end(), middle.begin(), middle.end());
  line.push_back(renderer_.Get());
  // Names are positions in the line: with one middle filter, "0" is the source and "2" the
  // renderer.
  for (size_t i = 0; i < line.size(); ++i)
    if (FAILED(graph_.Add(line[i], std::to_wstring(i).c_str()))) return;
  for (size_t i = 1; i < line.size(); ++i)
    if (FAILED(graph_.Connect(line[i - 1], line[i]))) return;
  // The clock is cleared before Run, because a graph left to itself picks a default clock when it
  // starts.
  ComPtr<IMediaFilter> timing;
  if (FAILED(graph_.Builder()->QueryInterface(IID_IMediaFilter,
                                              reinterpret_cast<void**>(timing.GetAddressOf()))) ||
      FAILED(timing->SetSyncSource(nullptr)) || FAILED(graph_.Run()))
    return;
  running_ = true;
}

NullRendererGraph::~NullRendererGraph() { graph_.Stop(); }

bool NullRendererGraph::SendFrames(int count) {
  source_->StartFrames(count, false);
  return source_->WaitFrames() == S_OK;
}

}  // namespace bench
