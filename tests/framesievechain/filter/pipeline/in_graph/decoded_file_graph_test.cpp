// Files made by ffmpeg, parsed and decoded by Wine's own filters, reach the
// chain through the graph's intelligent Connect and go on to the system's
// Sample Grabber and Null Renderer: the chain's in-place work arrives, and an
// element that faults on every frame stops neither the stream nor an edit.
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "filter_fixture.h"
#include "pin_lookup.h"
#include "staged_painter.h"
#include "system_filters.h"
#include "test_elements.h"
#include "test_graph.h"

using namespace fsc_filter_test;

namespace {

const long kPatienceMs = 20000;  // only bounds a hang; never an expectation

struct Clip {
  const char* name;
  const wchar_t* file;
};

class DecodedFile : public testing::TestWithParam<Clip> {
 protected:
  // file -> (Wine's parts) -> FrameSieveChain -> Sample Grabber -> Null Renderer
  void Build() {
    ASSERT_EQ(S_OK, graph_.Created());
    const std::wstring path = std::wstring(L"" CLIP_FOLDER) + GetParam().file;
    ASSERT_EQ(S_OK, graph_.Builder()->AddSourceFilter(path.c_str(), L"file", file_.GetAddressOf()));
    ASSERT_EQ(S_OK, MakeGrabberAndRenderer(&downstream_));
    ASSERT_EQ(S_OK, graph_.Add(made_.filter.Get(), L"FrameSieveChain"));
    ASSERT_EQ(S_OK, graph_.Add(downstream_.grabberFilter.Get(), L"grabber"));
    ASSERT_EQ(S_OK, graph_.Add(downstream_.renderer.Get(), L"renderer"));
    Microsoft::WRL::ComPtr<IPin> decoded = dshow::FirstPin(file_.Get(), PINDIR_OUTPUT);
    Microsoft::WRL::ComPtr<IPin> input = dshow::FirstPin(made_.filter.Get(), PINDIR_INPUT);
    ASSERT_TRUE(decoded && input);
    ASSERT_EQ(S_OK, graph_.Builder()->Connect(decoded.Get(), input.Get()));
    ASSERT_EQ(S_OK, graph_.Connect(made_.filter.Get(), downstream_.grabberFilter.Get()));
    ASSERT_EQ(S_OK, graph_.Connect(downstream_.grabberFilter.Get(), downstream_.renderer.Get()));
  }

  void RunToTheEnd() {
    ASSERT_TRUE(SUCCEEDED(graph_.Run()));
    long code = 0;
    ASSERT_EQ(S_OK, graph_.WaitForCompletion(kPatienceMs, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    graph_.Stop();
  }

  // Whether every byte of the grabbed last frame is `value` (64 × 48 RGB24
  // rows have no padding).
  bool LastFrameIsAll(BYTE value) {
    std::vector<BYTE> last = GrabbedFrame(downstream_.grabber.Get());
    return last.size() == 64 * 48 * 3 &&
           std::all_of(last.begin(), last.end(), [value](BYTE b) { return b == value; });
  }

  // Declared before the filter: its destruction still calls them.
  StagedPainter painter_{0x11, 0x22};
  FaultingElement faulting_{Fault::AccessViolation, false, /*inProcess=*/true, false};

  MadeFilter made_ = MakeFrameSieveChain();
  TestGraph graph_;
  Microsoft::WRL::ComPtr<IBaseFilter> file_;
  GrabberAndRenderer downstream_;
};

TEST_P(DecodedFile, TheChainsInPlaceWorkReachesTheSampleGrabber) {
  Build();
  made_.object->Pipeline().AppendElement(Address(&painter_));
  RunToTheEnd();
  EXPECT_TRUE(LastFrameIsAll(0x22));
}

TEST_P(DecodedFile, AnElementThatFaultsOnEveryFrameStopsNeitherTheStreamNorAnEdit) {
  Build();
  made_.object->Pipeline().AppendElement(Address(&faulting_));
  made_.object->Pipeline().AppendElement(Address(&painter_));
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  // An edit from another thread while the decoder's thread streams.
  const DWORD deadline = GetTickCount() + kPatienceMs;
  while (faulting_.calls.load() < 3 && GetTickCount() < deadline) Sleep(1);
  std::thread([&] { made_.object->Pipeline().AppendElement(Address(&painter_)); }).join();
  long code = 0;
  ASSERT_EQ(S_OK, graph_.WaitForCompletion(kPatienceMs, &code));
  EXPECT_EQ(EC_COMPLETE, code);
  graph_.Stop();
  EXPECT_GE(faulting_.calls.load(), 3);
  EXPECT_FALSE(LastFrameIsAll(0x22)) << "the fault ends each frame's work before the painter";
}

INSTANTIATE_TEST_SUITE_P(Clips, DecodedFile,
                         testing::Values(Clip{"Mjpeg", L"mjpeg.avi"}, Clip{"H264", L"h264.mp4"}),
                         [](const testing::TestParamInfo<Clip>& info) { return info.param.name; });

}  // namespace
