// ImageFilter elements in FrameSieveChain's chain, as a movie builds it:
// both Xtras loaded through the test host, the chain's filter handed to the
// system's graph manager by IBaseFilter(), elements appended by their
// Pointer, frames from a test source to a test sink.
#include <dshow.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

#include "../frame/xtra_fixture.h"
#include "frame_patterns.h"
#include "stand_in.h"
#include "test_graph.h"
#include "test_sink.h"
#include "test_source.h"
#include "video_types.h"

using Microsoft::WRL::ComPtr;
using namespace testhost;

namespace {

constexpr REFERENCE_TIME kFrameTime = 333333;  // the test source's frame time
constexpr long kPatienceMs = 60000;            // only bounds a hang
constexpr int kWidth = 32, kHeight = 24;       // rows need no padding in either format

using Bytes = std::vector<BYTE>;

Bytes Inverted(Bytes frame) {
  for (BYTE& b : frame) b = static_cast<BYTE>(~b);
  return frame;
}
Bytes Thresholded(Bytes frame, int level) {
  for (BYTE& b : frame) b = b > level ? 255 : 0;
  return frame;
}
// Sum of differences between horizontal neighbours of one channel.
long long Roughness(const Bytes& frame, int bytesPerPixel) {
  long long sum = 0;
  for (size_t i = bytesPerPixel; i < frame.size(); ++i)
    if ((i / bytesPerPixel) % kWidth != 0) sum += std::abs(frame[i] - frame[i - bytesPerPixel]);
  return sum;
}
bool ColoursAreGrey(const Bytes& frame, int bytesPerPixel) {
  for (size_t p = 0; p + bytesPerPixel <= frame.size(); p += bytesPerPixel)
    if (frame[p] != frame[p + 1] || frame[p] != frame[p + 2]) return false;
  return true;
}

class ImageFilterInChain : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    fscModule = std::make_unique<XtraModule>(host, XtraPath(L"FrameSieveChain.x32"));
    elementModule = std::make_unique<XtraModule>(host, XtraPath(L"ImageFilter.x32"));
    ASSERT_TRUE(fscModule->Loaded() && elementModule->Loaded());
    fsc = std::make_unique<ScriptObject>(host, fscModule->New());
    fsc->Set("Alignment", BytesPerPixel());
    handed = std::make_unique<Answer>(fsc->Call("IBaseFilter"));
    ASSERT_EQ(handed->value.Type(), kObject);
    IBaseFilter* filter = static_cast<IBaseFilter*>(filterClass.Made().back()->data);

    type = MakeRgbType(BytesPerPixel(), kWidth, kHeight);
    source = TestSource::Make(type, PatternFrames(3));
    sink = TestSink::Make();
    ASSERT_EQ(graph.Add(source.Get(), L"source"), S_OK);
    ASSERT_EQ(graph.Add(filter, L"FrameSieveChain"), S_OK);
    ASSERT_EQ(graph.Add(sink.Get(), L"sink"), S_OK);
    ASSERT_EQ(graph.Connect(source.Get(), filter), S_OK);
    ASSERT_EQ(graph.Connect(filter, sink.Get()), S_OK);
  }
  void TearDown() override {
    handed.reset();
    fsc.reset();
    graph.Release();  // the filter goes, and gives its elements Teardown
    source.Reset();
    sink.Reset();
    EXPECT_EQ(fscModule->canUnloadNow(), 0);
    elements.clear();
  }
  int BytesPerPixel() const { return GetParam(); }

  // A new ImageFilter object of that kind, appended to the chain by Pointer.
  ScriptObject& AppendElement(const char* kind) {
    elements.push_back(std::make_unique<ScriptObject>(host, elementModule->New()));
    ScriptObject& element = *elements.back();
    element.Set("Kind", kind);
    fsc->Call("AppendFilter", {static_cast<int>(element.Get("Pointer").value.Int())});
    return element;
  }

  // Runs `count` frames to the end of the stream and gives what the sink got.
  std::vector<ReceivedFrame> RunFrames(int count) {
    sink->ClearFrames();
    EXPECT_EQ(graph.Run(), S_OK);
    source->StartFrames(count, true);
    long event = 0;
    EXPECT_EQ(graph.WaitForCompletion(kPatienceMs, &event), S_OK);
    EXPECT_EQ(source->WaitFrames(), S_OK);
    EXPECT_EQ(graph.Stop(), S_OK);
    return sink->Frames();
  }
  Bytes SourceFrame(const ReceivedFrame& frame) const {
    return PatternFrame(static_cast<int>(frame.start / kFrameTime), FrameBytes(type), 3);
  }

  TestHost host;
  StandInClass filterClass{host, CLSID_BaseFilterXtra, "IBaseFilter", true};
  std::unique_ptr<XtraModule> fscModule, elementModule;
  std::unique_ptr<ScriptObject> fsc;
  std::unique_ptr<Answer> handed;
  std::vector<std::unique_ptr<ScriptObject>> elements;
  CMediaType type;
  TestGraph graph;
  ComPtr<TestSource> source;
  ComPtr<TestSink> sink;
};
INSTANTIATE_TEST_SUITE_P(Formats, ImageFilterInChain, ::testing::Values(3, 4),
                         [](const auto& info) { return info.param == 3 ? "Rgb24" : "Rgb32"; });

TEST_P(ImageFilterInChain, EachKindWorksOnTheFramePixels) {
  const int bpp = BytesPerPixel();
  struct Case {
    const char* kind;
    std::function<void(ScriptObject&)> configure;
    bool mixed;
    std::function<testing::AssertionResult(const Bytes& out, const Bytes& in)> check;
  } cases[] = {
      {"invert", nullptr, false,
       [](const Bytes& out, const Bytes& in) {
         return out == Inverted(in) ? testing::AssertionSuccess() : testing::AssertionFailure();
       }},
      {"nothing", nullptr, false,
       [](const Bytes& out, const Bytes& in) {
         return out == in ? testing::AssertionSuccess() : testing::AssertionFailure();
       }},
      {"grey", nullptr, false,
       [bpp](const Bytes& out, const Bytes& in) {
         return ColoursAreGrey(out, bpp) && out != in ? testing::AssertionSuccess()
                                                      : testing::AssertionFailure();
       }},
      {"threshold", [](ScriptObject& e) { e.Set("Level", 100); }, false,
       [](const Bytes& out, const Bytes& in) {
         return out == Thresholded(in, 100) ? testing::AssertionSuccess()
                                            : testing::AssertionFailure();
       }},
      {"threshold", [](ScriptObject& e) { e.Set("Level", 255); }, false,
       [](const Bytes& out, const Bytes&) {
         return out == Bytes(out.size(), 0) ? testing::AssertionSuccess()
                                            : testing::AssertionFailure();
       }},
      {"blur", nullptr, false,
       [bpp](const Bytes& out, const Bytes& in) {
         return Roughness(out, bpp) * 2 < Roughness(in, bpp)
                    ? testing::AssertionSuccess()
                    : testing::AssertionFailure() << Roughness(out, bpp) << " against "
                                                  << Roughness(in, bpp);
       }},
      {"edges", nullptr, true,
       [](const Bytes& out, const Bytes& in) {
         size_t raised = 0;
         for (size_t b = 0; b < in.size(); ++b) {
           if (out[b] < in[b]) return testing::AssertionFailure() << "byte " << b << " fell";
           raised += out[b] > in[b];
         }
         return raised > 0 ? testing::AssertionSuccess()
                           : testing::AssertionFailure() << "no byte raised";
       }},
  };
  // The chain's set-up takes the first frame; every kind then starts at its
  // first frame.
  AppendElement("nothing");
  ASSERT_EQ(RunFrames(1).size(), 1u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    fsc->Call("ClearFilter");
    ScriptObject& element = AppendElement(c.kind);
    if (c.configure) c.configure(element);
    fsc->Set("Mixed", c.mixed ? 1 : 0);
    std::vector<ReceivedFrame> frames = RunFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    for (const ReceivedFrame& frame : frames) EXPECT_TRUE(c.check(frame.data, SourceFrame(frame)));
  }
  // A blur of a larger radius is smoother still.
  fsc->Call("ClearFilter");
  ScriptObject& wide = AppendElement("blur");
  wide.Set("Radius", 1);
  const Bytes narrow = RunFrames(1)[0].data;
  wide.Set("Radius", 8);
  const Bytes broad = RunFrames(1)[0].data;
  EXPECT_LT(Roughness(broad, bpp), Roughness(narrow, bpp));
}

TEST_P(ImageFilterInChain, ElementsThreadTheirResultsInChainOrder) {
  // The grey image of the first feeds the second, which inverts it in place.
  AppendElement("grey");
  AppendElement("invert");
  std::vector<ReceivedFrame> frames = RunFrames(3);
  ASSERT_EQ(frames.size(), 3u);
  for (size_t i = 1; i < frames.size(); ++i) {
    EXPECT_TRUE(ColoursAreGrey(frames[i].data, BytesPerPixel()));
    const Bytes& in = SourceFrame(frames[i]);
    // A bright source pixel comes out dark: inverted grey.
    EXPECT_LT(frames[i].data[0] + in[0], 255 + 40) << "frame " << i;
  }
}

// Frames are checked against every result that one consistent set of
// settings can give: anything else was made with a torn set.
TEST_P(ImageFilterInChain, SettingsChangedFromAnotherThreadWhileThousandsOfFramesStream) {
  constexpr int kFrames = 3000;
  const int levels[] = {64, 128, 192};
  ScriptObject& element = AppendElement("invert");
  ASSERT_EQ(graph.Run(), S_OK);
  source->StartFrames(kFrames, true);

  std::atomic<int> changes{0};
  std::thread script([&] {
    std::mt19937 random(16);
    const char* kinds[] = {"invert", "threshold", "nothing", "grey", "threshold"};
    while (!sink->WaitForFrames(kFrames, 0)) {
      element.Set("Kind", kinds[random() % 5]);
      element.Set("Level", levels[random() % 3]);
      element.Get("Kind");
      ++changes;
    }
  });
  long event = 0;
  EXPECT_EQ(graph.WaitForCompletion(kPatienceMs, &event), S_OK);
  script.join();
  EXPECT_EQ(source->WaitFrames(), S_OK);
  EXPECT_EQ(graph.Stop(), S_OK);

  std::vector<ReceivedFrame> frames = sink->Frames();
  ASSERT_EQ(frames.size(), size_t(kFrames));
  EXPECT_GT(changes.load(), 10);
  int torn = 0;
  for (const ReceivedFrame& frame : frames) {
    const Bytes in = SourceFrame(frame);
    bool consistent = frame.data == in || frame.data == Inverted(in) ||
                      ColoursAreGrey(frame.data, BytesPerPixel());
    for (int level : levels) consistent = consistent || frame.data == Thresholded(in, level);
    torn += !consistent;
  }
  EXPECT_EQ(torn, 0);
}

TEST_P(ImageFilterInChain, ScriptObjectReleasedWhileItsElementRunsInAChain) {
  constexpr int kFrames = 600;
  AppendElement("invert");
  ASSERT_EQ(graph.Run(), S_OK);
  source->StartFrames(kFrames, true);
  ASSERT_TRUE(sink->WaitForFrames(kFrames / 4, kPatienceMs));
  elements.clear();  // the movie lets go of its ImageFilter object
  EXPECT_EQ(elementModule->canUnloadNow(), kMoaErr_ObjectsAlive)
      << "the chain may still call the element";
  long event = 0;
  EXPECT_EQ(graph.WaitForCompletion(kPatienceMs, &event), S_OK);
  EXPECT_EQ(source->WaitFrames(), S_OK);
  EXPECT_EQ(graph.Stop(), S_OK);

  // Inverted until the release, passed through after it, never again inverted.
  std::vector<ReceivedFrame> frames = sink->Frames();
  ASSERT_EQ(frames.size(), size_t(kFrames));
  std::sort(frames.begin(), frames.end(),
            [](const ReceivedFrame& x, const ReceivedFrame& y) { return x.start < y.start; });
  bool passing = false;
  int inverted = 0, passed = 0;
  for (const ReceivedFrame& frame : frames) {
    const Bytes in = SourceFrame(frame);
    if (!passing && frame.data == Inverted(in)) {
      ++inverted;
      continue;
    }
    passing = true;
    EXPECT_EQ(frame.data, in) << "frame " << frame.start / kFrameTime;
    ++passed;
  }
  EXPECT_GE(inverted, kFrames / 4);
  EXPECT_GT(passed, 0);

  // The filter's destruction still calls the element's Teardown.
  graph.Release();
  handed.reset();
  fsc.reset();
  EXPECT_EQ(fscModule->canUnloadNow(), 0);
  EXPECT_EQ(elementModule->canUnloadNow(), kMoaErr_ObjectsAlive);
}

}  // namespace
