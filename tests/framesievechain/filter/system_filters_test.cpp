// The filter with filters that we did not write: the system's Sample Grabber
// and Null Renderer downstream of it.
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <vector>

#include "filter_fixture.h"
#include "frame_patterns.h"
#include "module_objects.h"
#include "system_filters.h"
#include "test_graph.h"
#include "test_source.h"
#include "video_types.h"

using Microsoft::WRL::ComPtr;
using namespace fsc_filter_test;

namespace {

// Builds a DirectShow graph for each test, with a test source feeding the filter and the system's
// filters behind it, and pushes a counted run of frames through to completion. The tests connect
// from the source downwards, run the graph, wait for the source to finish and then for the
// completion event, and stop the graph last. The parameterized test also compares the last grabbed
// frame with the pattern the source made, and checks that the module's object count comes back to
// where it began.
const long kPatienceMs = 10000;  // only bounds a hang; never an expectation

struct SystemCase {
  const char* name;
  int bytesPerPixel;
  VideoFormat format;
};

const SystemCase kSystemCases[] = {
    {"Rgb24", 3, VideoFormat::VideoInfo},
    {"Rgb32_VideoInfo2", 4, VideoFormat::VideoInfo2},
};

class SystemFiltersDownstream : public testing::TestWithParam<SystemCase> {};

TEST_P(SystemFiltersDownstream, SampleGrabberSeesTheFramesAndNullRendererCompletes) {
  // Read before the filter is made, so the comparison at the end covers what this test created and
  // released.
  LONG before = xtra::ModuleObjectCount();
  dshow::CMediaType type = MakeRgbType(GetParam().bytesPerPixel, 160, 120, GetParam().format);
  TestGraph graph;
  ASSERT_EQ(S_OK, graph.Created());
  MadeFilter made = MakeFrameSieveChain();
  // The media type above is made from the same case value, so the filter and the type agree on 3
  // or 4 bytes per pixel.
  made.object->Settings().alignment = GetParam().bytesPerPixel;
  ComPtr<TestSource> source = TestSource::Make(type, PatternFrames(7));
  GrabberAndRenderer downstream;
  ASSERT_EQ(S_OK, MakeGrabberAndRenderer(&downstream));

  ASSERT_EQ(S_OK, graph.Add(source.Get(), L"source"));
  ASSERT_EQ(S_OK, graph.Add(made.filter.Get(), L"FrameSieveChain"));
  ASSERT_EQ(S_OK, graph.Add(downstream.grabberFilter.Get(), L"grabber"));
  ASSERT_EQ(S_OK, graph.Add(downstream.renderer.Get(), L"renderer"));
  ASSERT_EQ(S_OK, graph.Connect(source.Get(), made.filter.Get()));
  ASSERT_EQ(S_OK, graph.Connect(made.filter.Get(), downstream.grabberFilter.Get()));
  ASSERT_EQ(S_OK, graph.Connect(downstream.grabberFilter.Get(), downstream.renderer.Get()));

  ASSERT_TRUE(SUCCEEDED(graph.Run()));
  const int frames = 4;
  source->StartFrames(frames, true);
  ASSERT_EQ(S_OK, source->WaitFrames());
  long code = 0;
  ASSERT_EQ(S_OK, graph.WaitForCompletion(kPatienceMs, &code));
  EXPECT_EQ(EC_COMPLETE, code);

  // Frames count from 0, so the last of the four is frame 3. No element was appended to the chain,
  // so the bytes must equal the source's own; the 7 has to match the one given to PatternFrames.
  EXPECT_TRUE(GrabbedFrame(downstream.grabber.Get()) == PatternFrame(frames - 1, FrameBytes(type), 7));
  EXPECT_TRUE(SUCCEEDED(graph.Stop()));

  // The grabber pair, the graph and made.filter can each keep the filter alive through references,
  // so they are let go before the count is compared.
  downstream = {};
  graph.Release();
  made.filter.Reset();
  EXPECT_EQ(before, xtra::ModuleObjectCount());
}

INSTANTIATE_TEST_SUITE_P(Types, SystemFiltersDownstream, testing::ValuesIn(kSystemCases),
                         [](const testing::TestParamInfo<SystemCase>& info) { return info.param.name; });

TEST(SystemFilters, NullRendererRightAfterTheFilter) {
  dshow::CMediaType type = MakeRgbType(3, 160, 120);
  TestGraph graph;
  ASSERT_EQ(S_OK, graph.Created());
  MadeFilter made = MakeFrameSieveChain();
  ComPtr<TestSource> source = TestSource::Make(type, PatternFrames());
  // The result is tested for null here because a missing system filter would otherwise surface
  // only as a failed Add.
  ComPtr<IBaseFilter> renderer = MakeSystemFilter(CLSID_NullRenderer);
  ASSERT_TRUE(renderer);
  ASSERT_EQ(S_OK, graph.Add(source.Get(), L"source"));
  ASSERT_EQ(S_OK, graph.Add(made.filter.Get(), L"FrameSieveChain"));
  ASSERT_EQ(S_OK, graph.Add(renderer.Get(), L"renderer"));
  ASSERT_EQ(S_OK, graph.Connect(source.Get(), made.filter.Get()));
  ASSERT_EQ(S_OK, graph.Connect(made.filter.Get(), renderer.Get()));

  ASSERT_TRUE(SUCCEEDED(graph.Run()));
  source->StartFrames(3, true);
  ASSERT_EQ(S_OK, source->WaitFrames());
  long code = 0;
  ASSERT_EQ(S_OK, graph.WaitForCompletion(kPatienceMs, &code));
  EXPECT_EQ(EC_COMPLETE, code);
  EXPECT_TRUE(SUCCEEDED(graph.Stop()));
}

}  // namespace
