// ImageFilter elements in FrameSieveChain's chain, as a movie builds it:
// both Xtras loaded through the test host, the chain's filter handed to the
// system's graph manager by IBaseFilter(), elements appended by their
// Pointer, frames from a test source to a test sink.
#include <atomic>
#include <functional>
#include <random>
#include <thread>

#include <opencv2/imgproc/imgproc_c.h>

#include "chain_in_graph.h"

using namespace testhost;
using namespace graph_test;
using namespace imagefilter_test;

namespace {

class ImageFilterInChain : public ChainInEachFormat {};
FOR_EACH_FORMAT(ImageFilterInChain);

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

// The image library's own blur of a frame, as the element makes it.
Bytes Blurred(Bytes frame, int bytesPerPixel, int radius) {
  IplImage* image = cvCreateImageHeader(cvSize(kWidth, kHeight), IPL_DEPTH_8U, bytesPerPixel);
  IplImage* blurred = cvCreateImage(cvSize(kWidth, kHeight), IPL_DEPTH_8U, bytesPerPixel);
  cvSetData(image, frame.data(), kWidth * bytesPerPixel);
  cvSmooth(image, blurred, CV_GAUSSIAN, 2 * radius + 1, 2 * radius + 1);
  cvCopy(blurred, image);
  cvReleaseImage(&blurred);
  cvReleaseImageHeader(&image);
  return frame;
}

// Frames are checked against every result that one consistent set of
// settings can give: anything else was made with a torn set. The kinds
// also make and remake the element's own images while the settings change.
TEST_P(ImageFilterInChain, SettingsChangedFromAnotherThreadWhileThousandsOfFramesStream) {
  constexpr int kFrames = 3000;
  const int levels[] = {64, 128, 192};
  const int radii[] = {1, 3};
  ScriptObject& element = AppendElement("invert");
  StartFrames(kFrames);

  std::atomic<int> changes{0};
  std::thread script([&] {
    std::mt19937 random(16);
    const char* kinds[] = {"invert", "threshold", "nothing", "grey", "blur", "edges"};
    while (!sink->WaitForFrames(kFrames, 0)) {
      element.Set("Kind", kinds[random() % 6]);
      element.Set("Level", levels[random() % 3]);
      element.Set("Radius", radii[random() % 2]);
      element.Set("Low", static_cast<int>(random() % 200));
      element.Set("High", static_cast<int>(random() % 400));
      element.Get("Kind");
      ++changes;
    }
  });
  std::vector<ReceivedFrame> frames = FinishFrames();
  script.join();
  ASSERT_EQ(frames.size(), size_t(kFrames));
  EXPECT_GT(changes.load(), 10);
  int torn = 0;
  for (const ReceivedFrame& frame : frames) {
    const Bytes in = SourceFrame(frame);
    // grey and edges are drawn into every colour channel alike.
    bool consistent = frame.data == in || frame.data == Inverted(in) ||
                      ColoursAreGrey(frame.data, BytesPerPixel());
    for (int level : levels) consistent = consistent || frame.data == Thresholded(in, level);
    for (int radius : radii)
      consistent = consistent || frame.data == Blurred(in, BytesPerPixel(), radius);
    torn += !consistent;
  }
  EXPECT_EQ(torn, 0);
}

TEST_P(ImageFilterInChain, ScriptObjectReleasedWhileItsElementRunsInAChain) {
  constexpr int kFrames = 2000;
  AppendElement("invert");
  StartFrames(kFrames);
  ASSERT_TRUE(sink->WaitForFrames(kFrames / 4, kPatienceMs));
  elements.clear();  // the movie lets go of its ImageFilter object
  EXPECT_EQ(elementModule->canUnloadNow(), kMoaErr_ObjectsAlive)
      << "the chain may still call the element";
  // Inverted until the release, passed through after it, never again inverted.
  std::vector<ReceivedFrame> frames = FinishFrames();
  ASSERT_EQ(frames.size(), size_t(kFrames));
  bool passing = false;
  int inverted = 0, passed = 0;
  for (const ReceivedFrame& frame : frames) {
    const Bytes in = SourceFrame(frame);
    if (!passing && frame.data == Inverted(in)) {
      ++inverted;
      continue;
    }
    passing = true;
    EXPECT_EQ(frame.data, in) << "frame at " << frame.start;
    ++passed;
  }
  EXPECT_GE(inverted, kFrames / 4);
  EXPECT_GT(passed, 0);

  // The filter's destruction still calls the element's Teardown.
  DestroyFilter();
  EXPECT_EQ(fscModule->canUnloadNow(), 0);
  EXPECT_EQ(elementModule->canUnloadNow(), kMoaErr_ObjectsAlive);
}

}  // namespace
