/*
 * Builds the three-filter chain of source, filter and sink, adding all of them to the graph before
 * connecting from upstream to downstream.
 */
#include "test_ends.h"

#include <gtest/gtest.h>

#include <utility>

namespace graph_test {

void ConnectBetweenTestEnds(TestGraph& graph, IBaseFilter* filter, LPCWSTR name,
                            const dshow::CMediaType& type, FrameGenerator frames,
                            Microsoft::WRL::ComPtr<TestSource>& source,
                            Microsoft::WRL::ComPtr<TestSink>& sink) {
  source = TestSource::Make(type, std::move(frames));
  sink = TestSink::Make();
  // A failed ASSERT returns from this function only, so the caller has to check for a fatal
  // failure itself; source and sink are already set by then.
  ASSERT_EQ(graph.Add(source.Get(), L"source"), S_OK);
  ASSERT_EQ(graph.Add(filter, name), S_OK);
  ASSERT_EQ(graph.Add(sink.Get(), L"sink"), S_OK);
  ASSERT_EQ(graph.Connect(source.Get(), filter), S_OK);
  ASSERT_EQ(graph.Connect(filter, sink.Get()), S_OK);
}

}  // namespace graph_test
