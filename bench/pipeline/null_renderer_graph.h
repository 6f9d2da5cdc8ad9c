// A running graph for benchmarks: a test source, filters in the middle, and
// the system's Null Renderer, connected in a line by negotiation and run
// without a clock, so that every frame is rendered as soon as it arrives.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <initializer_list>

#include "test_graph.h"
#include "test_source.h"

namespace bench {

class NullRendererGraph {
 public:
  NullRendererGraph(const dshow::CMediaType& type, graph_test::FrameGenerator frames,
                    std::initializer_list<IBaseFilter*> middle);
  ~NullRendererGraph();
  NullRendererGraph(const NullRendererGraph&) = delete;
  NullRendererGraph& operator=(const NullRendererGraph&) = delete;

  // Whether the graph was built and runs.
  bool Running() const { return running_; }
  // Streams `count` frames from the source and waits until it has delivered
  // them: whether every delivery succeeded.
  bool SendFrames(int count);

 private:
  graph_test::TestGraph graph_;
  Microsoft::WRL::ComPtr<graph_test::TestSource> source_;
  Microsoft::WRL::ComPtr<IBaseFilter> renderer_;
  bool running_ = false;
};

// One of the system's filters by class ID, or null.
Microsoft::WRL::ComPtr<IBaseFilter> MakeSystemFilter(const CLSID& clsid);

}  // namespace bench
