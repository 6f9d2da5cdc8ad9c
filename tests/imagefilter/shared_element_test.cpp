// One ImageFilter element in the chains of two graphs that stream at the
// same time, at two frame sizes: each chain must draw the element's result
// for its own frame, on every frame, and nothing may crash.
#include <string>
#include <utility>

#include <opencv2/imgproc/imgproc_c.h>

#include "chain_in_graph.h"

using namespace testhost;
using namespace graph_test;
using namespace imagefilter_test;

namespace {

constexpr int kFrames = 2000;

// What the chain draws for `kind` with Show 1 and Mixed 0: the grey picture
// of the frame (or its edges, at the default thresholds) in every colour
// channel. OpenCV makes it the way the element does.
Bytes GreyResultDrawn(const char* kind, Bytes frame, int width, int height) {
  IplImage* colour = cvCreateImageHeader(cvSize(width, height), IPL_DEPTH_8U, 3);
  cvSetData(colour, frame.data(), width * 3);
  IplImage* grey = cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, 1);
  cvCvtColor(colour, grey, CV_BGR2GRAY);
  if (std::string(kind) == "edges") {
    IplImage* edges = cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, 1);
    cvCanny(grey, edges, 50, 150, 3);
    std::swap(grey, edges);
    cvReleaseImage(&edges);
  }
  cvCvtColor(grey, colour, CV_GRAY2BGR);
  cvReleaseImage(&grey);
  cvReleaseImageHeader(&colour);
  return frame;
}

class ElementInTwoStreamingChains : public ::testing::TestWithParam<const char*>,
                                    public ChainXtras {};

TEST_P(ElementInTwoStreamingChains, EachChainDrawsTheResultOfItsOwnFrame) {
  const char* kind = GetParam();
  struct Stream {
    int width, height, seed;
    ChainGraph chain;
  } streams[] = {{64, 48, 5, {}}, {96, 72, 6, {}}};
  Load();
  ScriptObject& element = NewElement(kind);
  const long address = element.Get("Pointer").value.Int();
  for (Stream& stream : streams) {
    stream.chain.Build(*this, 3, stream.width, stream.height, stream.seed);
    stream.chain.Append(address);
  }
  for (Stream& stream : streams) stream.chain.StartFrames(kFrames);
  for (Stream& stream : streams) {
    SCOPED_TRACE(testing::Message() << stream.width << "x" << stream.height);
    std::vector<ReceivedFrame> frames = stream.chain.FinishFrames();
    ASSERT_EQ(frames.size(), size_t(kFrames));
    // The first frame only sets the chain up: nothing is drawn into it.
    EXPECT_EQ(frames[0].data, stream.chain.SourceFrame(frames[0]));
    int wrong = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
      const Bytes expected =
          GreyResultDrawn(kind, stream.chain.SourceFrame(frames[i]), stream.width, stream.height);
      wrong += frames[i].data != expected;
    }
    EXPECT_EQ(wrong, 0) << "of " << kFrames - 1 << " frames";
  }
  for (Stream& stream : streams) stream.chain.DestroyFilter();
  EXPECT_EQ(fscModule->canUnloadNow(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ElementInTwoStreamingChains, ::testing::Values("grey", "edges"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
