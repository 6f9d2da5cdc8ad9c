// ImageFilter's work on frames large enough to be spread over the system
// thread pool, in FrameSieveChain's chain inside the system's filter graph:
// the same bytes as with one thread, a fault inside a spread part, and the
// modules loaded, run and unloaded again and again.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "chain_in_graph.h"
#include "fsc_element.h"
#include "process_use.h"

using namespace testhost;
using namespace graph_test;
using namespace imagefilter_test;

namespace {

// Large enough that every kind the element spreads uses more than one
// thread (grey and edges one for each 768 KB of the frame, see
// image_work.cpp).
constexpr int kWide = 1280, kHigh = 720;

struct KindCase {
  const char* kind;
  std::vector<std::pair<const char*, int>> settings;
};

const KindCase kKinds[] = {
    {"invert", {}},
    {"grey", {}},
    {"threshold", {{"Level", 90}}},
    {"blur", {{"Radius", 2}}},
    {"blur", {{"Radius", 20}}},
    {"edges", {{"Low", 20}, {"High", 90}}},
    {"sharpen", {{"Radius", 3}, {"Amount", 200}}},
    {"mirror", {}},
    {"flip", {}},
    {"pixelate", {{"Block", 7}}},
    {"sepia", {}},
    {"posterize", {{"Levels", 5}}},
    {"adjust", {{"Brightness", -30}, {"Contrast", 140}, {"Saturation", 60}, {"Gamma", 180}}},
};

// OpenCV's thread count comes from the environment when the module loads.
void AllowThreads(bool many) { _putenv(many ? "OPENCV_FOR_THREADS_NUM=" : "OPENCV_FOR_THREADS_NUM=1"); }

bool ModulesGone() {
  return GetModuleHandleW(L"ImageFilter.x32") == nullptr &&
         GetModuleHandleW(L"FrameSieveChain.x32") == nullptr;
}

// Every kind of the table on two frames, with the modules loaded afresh.
std::vector<Bytes> FramesOfEachKind(bool manyThreads) {
  AllowThreads(manyThreads);
  std::vector<Bytes> results;
  {
    ChainXtras xtras;
    xtras.Load();
    ChainGraph chain;
    chain.Build(xtras, 3, kWide, kHigh);
    chain.AppendElement("nothing");
    EXPECT_EQ(chain.RunFrames(1).size(), 1u);  // the set-up frame
    for (const KindCase& c : kKinds) {
      chain.fsc->Call("ClearFilter");
      ScriptObject& element = chain.AppendElement(c.kind);
      for (const auto& [name, value] : c.settings) element.Set(name, value);
      for (const ReceivedFrame& frame : chain.RunFrames(2)) results.push_back(frame.data);
    }
    chain.DestroyFilter();
  }
  EXPECT_TRUE(ModulesGone());
  AllowThreads(true);
  return results;
}

TEST(ParallelWork, EveryKindGivesWhatOneThreadGivesByteForByte) {
  const std::vector<Bytes> one = FramesOfEachKind(false);
  const std::vector<Bytes> many = FramesOfEachKind(true);
  ASSERT_EQ(one.size(), 2 * std::size(kKinds));
  ASSERT_EQ(many.size(), one.size());
  for (size_t i = 0; i < one.size(); ++i) {
    SCOPED_TRACE(testing::Message() << kKinds[i / 2].kind << " frame " << i % 2);
    EXPECT_TRUE(one[i] == many[i]);
  }
}

// The box passes of `widths` along the rows and then down the columns, as
// OpenCV's own box filter makes them on one thread.
Bytes BoxPasses(Bytes frame, int width, int height, const int (&widths)[3]) {
  cv::Mat image(height, width, CV_8UC3, frame.data());
  for (int box : widths)
    if (box > 1) cv::blur(image.clone(), image, cv::Size(box, 1));
  for (int box : widths)
    if (box > 1) cv::blur(image.clone(), image, cv::Size(1, box));
  return frame;
}

// A frame whose rows and columns end in a part of the blur's split that is
// narrower than the others, and narrower than sixteen bytes: the spread
// blur gives the box passes' bytes at each radius, with the processor's
// AVX2 and with OpenCV told not to use it (the modules' OpenCV reads
// OPENCV_CPU_DISABLE as they load), which leaves the blur's SSE2 passes.
TEST(ParallelWork, TheSpreadBlurGivesTheBoxPassesBytesAtAnEvenlyUnsplittableSize) {
  constexpr int kOddWide = 1292, kOddHigh = 746;
  const struct {
    int radius;
    int widths[3];
  } radii[] = {{2, {1, 3, 3}}, {9, {5, 7, 7}}, {20, {13, 13, 13}}};
  for (const char* disabled : {"", "AVX2"}) {
    SCOPED_TRACE(testing::Message() << "OPENCV_CPU_DISABLE=" << disabled);
    _putenv((std::string("OPENCV_CPU_DISABLE=") + disabled).c_str());
    {
      ChainXtras xtras;
      xtras.Load();
      ChainGraph chain;
      chain.Build(xtras, 3, kOddWide, kOddHigh);
      ScriptObject& blur = chain.AppendElement("blur");
      for (const auto& r : radii) {
        SCOPED_TRACE(r.radius);
        blur.Set("Radius", r.radius);
        for (const ReceivedFrame& frame : chain.RunFrames(2))
          EXPECT_TRUE(frame.data == BoxPasses(chain.SourceFrame(frame), kOddWide, kOddHigh, r.widths));
      }
      chain.DestroyFilter();
    }
    EXPECT_TRUE(ModulesGone());
  }
  _putenv("OPENCV_CPU_DISABLE=");
}

// An element of another module that hands on an image whose pixels cannot
// be read: the next element's work faults wherever it reads them.
class UnreadableImageElement final : public fsc::Element {
 public:
  UnreadableImageElement() {
    pixels_ = VirtualAlloc(nullptr, kBytes, MEM_RESERVE, PAGE_NOACCESS);
    image_.nSize = sizeof(image_);
    image_.nChannels = 3;
    image_.depth = 8;
    image_.width = kWide;
    image_.height = kHigh;
    image_.imageSize = kBytes;
    image_.widthStep = kWide * 3;
    image_.imageData = static_cast<char*>(pixels_);
    image_.imageDataOrigin = image_.imageData;
  }
  ~UnreadableImageElement() { VirtualFree(pixels_, 0, MEM_RELEASE); }
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image*) override { return &image_; }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image*) override { return &image_; }
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }

 private:
  static constexpr int kBytes = kWide * kHigh * 3;
  void* pixels_;
  fsc::Image image_{};
};

TEST(ParallelWork, AFaultInsideASpreadPartIsTheElementsAndTheVideoGoesOn) {
  ChainXtras xtras;
  xtras.Load();
  ChainGraph chain;
  chain.Build(xtras, 3, kWide, kHigh);
  UnreadableImageElement unreadable;
  chain.Append(reinterpret_cast<long>(static_cast<fsc::Element*>(&unreadable)));
  ScriptObject& blur = chain.AppendElement("blur");
  blur.Set("Radius", 5);
  // Every frame faults inside the blur's spread passes; each is delivered
  // as it came.
  std::vector<ReceivedFrame> frames = chain.RunFrames(20);
  ASSERT_EQ(frames.size(), 20u);
  for (const ReceivedFrame& frame : frames) EXPECT_TRUE(frame.data == chain.SourceFrame(frame));
  // Without the faulting element the same blur element works on, spread.
  chain.fsc->Call("RemoveFilter", {static_cast<int>(reinterpret_cast<long>(
                                      static_cast<fsc::Element*>(&unreadable)))});
  frames = chain.RunFrames(5);
  ASSERT_EQ(frames.size(), 5u);
  for (const ReceivedFrame& frame : frames) EXPECT_FALSE(frame.data == chain.SourceFrame(frame));
  chain.DestroyFilter();
}

// Both modules loaded, a spread chain streamed and everything let go, forty
// times: every FreeLibrary returns and takes the module away, and handles
// and memory stay where the first cycles left them.
TEST(ParallelWork, FortyLoadStreamUnloadCyclesLeaveNothingBehind) {
  constexpr int kCycles = 40, kSettled = 5;
  process_use::Use settled;
  for (int cycle = 1; cycle <= kCycles; ++cycle) {
    {
      ChainXtras xtras;
      xtras.Load();
      ChainGraph chain;
      chain.Build(xtras, 3, kWide, kHigh);
      chain.AppendElement("blur").Set("Radius", 9);
      chain.AppendElement("edges");
      ASSERT_EQ(chain.RunFrames(4).size(), 4u);
      chain.DestroyFilter();
      xtras.elements.clear();
      EXPECT_EQ(xtras.fscModule->canUnloadNow(), 0);
    }
    ASSERT_TRUE(ModulesGone()) << "cycle " << cycle;
    if (cycle == kSettled) settled = process_use::Measure();
  }
  const process_use::Use end = process_use::Measure();
  EXPECT_LE(end.handles, settled.handles + 10);
  EXPECT_LE(end.heapBytes, settled.heapBytes + 8u * 1024 * 1024)
      << "heap bytes " << settled.heapBytes << " -> " << end.heapBytes;
}

}  // namespace
