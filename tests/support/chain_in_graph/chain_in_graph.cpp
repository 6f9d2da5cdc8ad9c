/*
 * Runs the modules' filter inside a real filter graph between a test source and a test sink, and
 * gives the tests reference pictures to compare with what arrives. Loading the modules comes
 * first, then building the graph, then appending elements and running frames. A run clears the
 * sink, streams a number of frames and returns them in time order; the source picture of each is
 * made again from its start time. The picture helpers at the end work on tightly packed frames of
 * one fixed size.
 */
#include "chain_in_graph.h"

#include <algorithm>
#include <cstdlib>

#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/imgproc_c.h>

#include "frame_patterns.h"
#include "moa_ids.h"
#include "test_ends.h"
#include "video_types.h"

namespace imagefilter_test {

using namespace testhost;
using namespace graph_test;

namespace {
// In units of 100 nanoseconds, so about 33 milliseconds a frame.
constexpr REFERENCE_TIME kFrameTime = 333333;  // the test source's frame time
}  // namespace

// The filter goes first, while its elements still exist, and the unload check follows once nothing
// here holds the filter any more.
ChainWithFsc::~ChainWithFsc() {
  DestroyFilter();  // the filter gives its elements Teardown
  if (fscModule) {
    EXPECT_EQ(fscModule->canUnloadNow(), 0);
  }
  elements.clear();
}

void ChainWithFsc::Build(int bytesPerPixel) {
  Load();
  ChainGraph::Build(*this, bytesPerPixel);
}

void ChainXtras::Load() {
  fscModule = std::make_unique<XtraModule>(host, XtraPath(L"FrameSieveChain.x32"));
  elementModule = std::make_unique<XtraModule>(host, XtraPath(L"ImageFilter.x32"));
  ASSERT_TRUE(fscModule->Loaded() && elementModule->Loaded());
}

// Each element is held through a pointer of its own, so the returned reference stays good when the
// list grows.
ScriptObject& ChainXtras::NewElement(const char* kind) {
  elements.push_back(std::make_unique<ScriptObject>(host, elementModule->New()));
  ScriptObject& element = *elements.back();
  element.Set("Kind", kind);
  return element;
}

void ChainGraph::Build(ChainXtras& chainXtras, int bytesPerPixel, int width, int height,
                       int patternSeed) {
  xtras = &chainXtras;
  seed = patternSeed;
  ASSERT_TRUE(xtras->fscModule && xtras->fscModule->Loaded());
  fsc = std::make_unique<ScriptObject>(xtras->host, xtras->fscModule->New());
  fsc->Set("Alignment", bytesPerPixel);
  // This call must come before the lookup below, which takes the newest object of the filter class
  // to be this chain's filter.
  handed = std::make_unique<Answer>(fsc->Call("IBaseFilter"));
  ASSERT_EQ(handed->value.Type(), kObject);
  IBaseFilter* filter = static_cast<IBaseFilter*>(xtras->filterClass.Made().back()->data);

  type = MakeRgbType(bytesPerPixel, width, height);
  ConnectBetweenTestEnds(graph, filter, L"FrameSieveChain", type, PatternFrames(seed), source,
                         sink);
}

ScriptObject& ChainGraph::AppendElement(const char* kind) {
  ScriptObject& element = xtras->NewElement(kind);
  Append(element.Get("Pointer").value.Int());
  return element;
}

void ChainGraph::Append(long address) {
  EXPECT_EQ(fsc->Call("AppendFilter", {static_cast<int>(address)}).status, 0);
}

// Old frames are cleared before the graph runs, so the sink then holds this run's frames only.
void ChainGraph::StartFrames(int count) {
  sink->ClearFrames();
  EXPECT_EQ(graph.Run(), S_OK);
  source->StartFrames(count, true);
}

std::vector<ReceivedFrame> ChainGraph::FinishFrames() {
  long event = 0;
  EXPECT_EQ(graph.WaitForCompletion(kPatienceMs, &event), S_OK);
  EXPECT_EQ(source->WaitFrames(), S_OK);
  EXPECT_EQ(graph.Stop(), S_OK);
  std::vector<ReceivedFrame> frames = sink->Frames();
  // Frames are put in order of start time; frames with equal times keep the order they arrived in.
  std::stable_sort(frames.begin(), frames.end(),
                   [](const ReceivedFrame& x, const ReceivedFrame& y) { return x.start < y.start; });
  return frames;
}

std::vector<ReceivedFrame> ChainGraph::RunFrames(int count) {
  StartFrames(count);
  return FinishFrames();
}

// Whole division turns the time back into the frame's number: a start of 666666 gives frame 2.
Bytes ChainGraph::SourceFrame(const ReceivedFrame& frame) const {
  return PatternFrame(static_cast<int>(frame.start / kFrameTime), FrameBytes(type), seed);
}

// The graph is stopped before anything is let go, and the script object goes last. With no graph
// builder there is nothing to stop, so this can follow a build that failed early.
void ChainGraph::DestroyFilter() {
  if (graph.Builder()) graph.Stop();
  graph.Release();
  source.Reset();
  sink.Reset();
  handed.reset();
  fsc.reset();
}

Bytes Inverted(Bytes frame) {
  for (BYTE& b : frame) b = static_cast<BYTE>(~b);
  return frame;
}

// The comparison is strict: at level 90 a byte of 90 becomes 0 and one of 91 becomes 255.
Bytes Thresholded(Bytes frame, int level) {
  for (BYTE& b : frame) b = b > level ? 255 : 0;
  return frame;
}

// Sums the differences between each byte and the same channel of the pixel to its left. The first
// pixel of a row is skipped, as its neighbour in memory belongs to the row above.
long long Roughness(const Bytes& frame, int bytesPerPixel) {
  long long sum = 0;
  for (size_t i = bytesPerPixel; i < frame.size(); ++i)
    if ((i / bytesPerPixel) % kWidth != 0) sum += std::abs(frame[i] - frame[i - bytesPerPixel]);
  return sum;
}

// A fourth byte, where there is one, is not looked at.
bool ColoursAreGrey(const Bytes& frame, int bytesPerPixel) {
  for (size_t p = 0; p + bytesPerPixel <= frame.size(); p += bytesPerPixel)
    if (frame[p] != frame[p + 1] || frame[p] != frame[p + 2]) return false;
  return true;
}

Bytes Mirrored(const Bytes& frame, int bytesPerPixel) {
  Bytes out(frame.size());
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < bytesPerPixel; ++c)
        out[(y * kWidth + x) * bytesPerPixel + c] =
            frame[(y * kWidth + kWidth - 1 - x) * bytesPerPixel + c];
  return out;
}

Bytes Flipped(const Bytes& frame, int bytesPerPixel) {
  Bytes out(frame.size());
  const size_t row = static_cast<size_t>(kWidth) * bytesPerPixel;
  for (int y = 0; y < kHeight; ++y)
    std::copy_n(frame.begin() + (kHeight - 1 - y) * row, row, out.begin() + y * row);
  return out;
}

// The predicate gets the channel, the output byte and the input byte, in that order. The first
// byte it rejects ends the check and is reported.
testing::AssertionResult EachChannel(const Bytes& out, const Bytes& in, int bytesPerPixel,
                                     const std::function<bool(int, int, int)>& want) {
  for (size_t b = 0; b < in.size(); ++b)
    if (!want(static_cast<int>(b % bytesPerPixel), out[b], in[b]))
      return testing::AssertionFailure() << "byte " << b << ": " << int(in[b]) << " gave "
                                         << int(out[b]);
  return testing::AssertionSuccess();
}

namespace {
// The matrix wraps the frame's bytes without copying them, so what is written to it lands in the
// frame, which must outlive it.
cv::Mat FrameMat(Bytes& frame, int bytesPerPixel) {
  return cv::Mat(kHeight, kWidth, CV_8UC(bytesPerPixel), frame.data());
}
}  // namespace

Bytes GaussianBlurred(Bytes frame, int bytesPerPixel, int radius) {
  cv::Mat image = FrameMat(frame, bytesPerPixel);
  // Filters from a copy, and the result has the same size and type, so it is written into the
  // frame itself. Radius 2 gives a 5 by 5 kernel, and the zero lets OpenCV derive sigma from that
  // size.
  cv::GaussianBlur(image.clone(), image, cv::Size(2 * radius + 1, 2 * radius + 1), 0);
  return frame;
}

Bytes BoxBlurred(Bytes frame, int bytesPerPixel, const int (&widths)[3]) {
  cv::Mat image = FrameMat(frame, bytesPerPixel);
  // Every pass rounds to whole bytes, so the order of rows before columns is part of the expected
  // result.
  for (int width : widths) cv::blur(image.clone(), image, cv::Size(width, 1));
  for (int width : widths) cv::blur(image.clone(), image, cv::Size(1, width));
  return frame;
}

double MeanDifference(const Bytes& a, const Bytes& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
  return sum / a.size();
}

}  // namespace imagefilter_test
