// A filter under test between the graph tests' own ends: a TestSource in
// front of it and a TestSink behind it, connected in a TestGraph.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include "test_graph.h"
#include "test_sink.h"
#include "test_source.h"

namespace graph_test {

// Adds `filter` to `graph` as `name` between a new source of `type` frames
// that `frames` fills and a new sink, and connects the three.
void ConnectBetweenTestEnds(TestGraph& graph, IBaseFilter* filter, LPCWSTR name,
                            const dshow::CMediaType& type, FrameGenerator frames,
                            Microsoft::WRL::ComPtr<TestSource>& source,
                            Microsoft::WRL::ComPtr<TestSink>& sink);

}  // namespace graph_test
