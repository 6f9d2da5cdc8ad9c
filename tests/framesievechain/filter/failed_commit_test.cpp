// Frames too large to buffer: the allocator's commit fails when the graph
// starts. The filter is left stopped; once the filters that the system's
// graph manager had paused are stopped too (dshow::StopGraph), its pins
// disconnect, the graph lets it go, and it connects and streams again at a
// size that fits: with the system's renderers downstream as with our own
// sink, in place and where it copies.
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include "filter_fixture.h"
#include "frame_patterns.h"
#include "frame_sieve_chain_input_pin.h"
#include "frame_sieve_chain_output_pin.h"
#include "graph_stop.h"
#include "system_filters.h"
#include "test_ends.h"
#include "test_graph.h"
#include "test_sink.h"
#include "test_source.h"
#include "video_types.h"

using Microsoft::WRL::ComPtr;
using namespace fsc_filter_test;

namespace {

const DWORD kPatienceMs = 10000;  // only bounds a hang; never an expectation

// 16384 x 16384 RGB32: 1 GiB a frame. Two buffers of it never fit in the
// 2 GiB that a 32-bit process has.
dshow::CMediaType UnbufferableType() { return MakeRgbType(4, 16384, 16384); }

enum class Downstream { TestSink, NullRenderer, SampleGrabberAndNullRenderer };

struct CommitCase {
  const char* name;
  Downstream downstream;
  bool readOnlySource;  // the filter copies into an allocator of its own
};

const CommitCase kCommitCases[] = {
    {"TestSink_InPlace", Downstream::TestSink, false},
    {"TestSink_Copying", Downstream::TestSink, true},
    {"NullRenderer_InPlace", Downstream::NullRenderer, false},
    {"NullRenderer_Copying", Downstream::NullRenderer, true},
    {"SampleGrabberAndNullRenderer_InPlace", Downstream::SampleGrabberAndNullRenderer, false},
    {"SampleGrabberAndNullRenderer_Copying", Downstream::SampleGrabberAndNullRenderer, true},
};

class FailedCommit : public testing::TestWithParam<CommitCase> {
 protected:
  // source -> FrameSieveChain -> the case's downstream filters, connected.
  void Build() {
    ASSERT_EQ(S_OK, graph_.Created());
    made_.object->Settings().alignment = 4;
    TestSourceOptions options;
    options.readOnlySamples = GetParam().readOnlySource;
    source_ = TestSource::Make(UnbufferableType(), PatternFrames(), options);
    ASSERT_EQ(S_OK, graph_.Add(source_.Get(), L"source"));
    ASSERT_EQ(S_OK, graph_.Add(made_.filter.Get(), L"FrameSieveChain"));
    switch (GetParam().downstream) {
      case Downstream::TestSink:
        downstream_.push_back(TestSink::Make());
        break;
      case Downstream::NullRenderer:
        downstream_.push_back(MakeSystemFilter(CLSID_NullRenderer));
        break;
      case Downstream::SampleGrabberAndNullRenderer:
        downstream_.push_back(MakeSystemFilter(CLSID_SampleGrabber));
        downstream_.push_back(MakeSystemFilter(CLSID_NullRenderer));
        break;
    }
    IBaseFilter* previous = made_.filter.Get();
    ASSERT_EQ(S_OK, graph_.Connect(source_.Get(), previous));
    for (const ComPtr<IBaseFilter>& next : downstream_) {
      ASSERT_TRUE(next);
      ASSERT_EQ(S_OK, graph_.Add(next.Get(), nullptr));
      ASSERT_EQ(S_OK, graph_.Connect(previous, next.Get()));
      previous = next.Get();
    }
    ASSERT_EQ(GetParam().readOnlySource, made_.object->CopiesSamples());
  }

  MadeFilter made_ = MakeFrameSieveChain();
  TestGraph graph_;
  ComPtr<TestSource> source_;
  std::vector<ComPtr<IBaseFilter>> downstream_;
};

TEST_P(FailedCommit, FilterStopsDisconnectsAndIsLetGo) {
  Build();
  HRESULT run = graph_.Run();
  OAFilterState graphState = State_Stopped;
  // A renderer that waits for its first frame makes the graph run on its own
  // thread; the failure then shows in the graph's state.
  if (run == S_FALSE) run = graph_.State(kPatienceMs, &graphState);
  EXPECT_TRUE(FAILED(run)) << "the graph ran without buffers";
  FILTER_STATE state = State_Running;
  EXPECT_EQ(S_OK, made_.filter->GetState(0, &state));
  EXPECT_EQ(State_Stopped, state) << "a failed commit leaves the filter stopped";

  EXPECT_EQ(S_OK, dshow::StopGraph(graph_.Builder()));
  graphState = State_Running;
  EXPECT_EQ(S_OK, graph_.State(kPatienceMs, &graphState));
  EXPECT_EQ(State_Stopped, graphState);
  for (const ComPtr<IBaseFilter>& filter : downstream_) {
    state = State_Running;
    EXPECT_EQ(S_OK, filter->GetState(0, &state));
    EXPECT_EQ(State_Stopped, state);
  }

  // Removing a filter disconnects its pins.
  ASSERT_EQ(S_OK, graph_.Remove(made_.filter.Get()));
  EXPECT_FALSE(made_.object->Input()->IsConnected());
  EXPECT_FALSE(made_.object->Output()->IsConnected());
  EXPECT_EQ(nullptr, made_.object->Input()->PeekAllocator());
  EXPECT_EQ(nullptr, made_.object->Output()->PeekAllocator());

  // The same filter in a graph of frames that fit.
  TestGraph next;
  ASSERT_EQ(S_OK, next.Created());
  const dshow::CMediaType fitting = MakeRgbType(4, 64, 48);
  ComPtr<TestSource> source;
  ComPtr<TestSink> sink;
  ConnectBetweenTestEnds(next, made_.filter.Get(), L"FrameSieveChain", fitting, PatternFrames(),
                         source, sink);
  ASSERT_TRUE(SUCCEEDED(next.Run()));
  source->StartFrames(3, false);
  ASSERT_EQ(S_OK, source->WaitFrames());
  std::vector<ReceivedFrame> frames = sink->Frames();
  ASSERT_EQ(3u, frames.size());
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(frames[i].data == PatternFrame(i, FrameBytes(fitting))) << "frame " << i;
  EXPECT_TRUE(SUCCEEDED(next.Stop()));

  next.Release();
  graph_.Release();
  made_.filter->AddRef();
  EXPECT_EQ(1u, made_.filter->Release()) << "only the creator's reference is left";
}

INSTANTIATE_TEST_SUITE_P(Downstreams, FailedCommit, testing::ValuesIn(kCommitCases),
                         [](const testing::TestParamInfo<CommitCase>& info) { return info.param.name; });

}  // namespace
