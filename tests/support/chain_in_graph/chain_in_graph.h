// A movie's chain in a real graph: FrameSieveChain.x32 and ImageFilter.x32
// loaded through the test host, the chain's filter handed to the system's
// graph manager by IBaseFilter() between a test source and a test sink, and
// elements appended by the address a script hands to AppendFilter.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "script_object.h"
#include "stand_in.h"
#include "test_graph.h"
#include "test_sink.h"
#include "test_source.h"
#include "xtra_module.h"

namespace imagefilter_test {

using Bytes = std::vector<BYTE>;

constexpr long kPatienceMs = 60000;       // only bounds a hang
constexpr int kWidth = 32, kHeight = 24;  // rows need no padding in either format

// The two Xtras a movie's chains are made of, loaded through one test host,
// and the ImageFilter objects made from them.
struct ChainXtras {
  void Load();
  // A new ImageFilter object of that kind.
  testhost::ScriptObject& NewElement(const char* kind);

  testhost::TestHost host;
  testhost::StandInClass filterClass{host, CLSID_BaseFilterXtra, "IBaseFilter", true};
  std::unique_ptr<testhost::XtraModule> fscModule, elementModule;
  std::vector<std::unique_ptr<testhost::ScriptObject>> elements;  // go before the modules
};

// One FrameSieveChain object whose filter the system's graph manager runs
// between a test source and a test sink.
class ChainGraph {
 public:
  ~ChainGraph() { DestroyFilter(); }
  // The graph for RGB frames of that many bytes per pixel and that size,
  // Alignment to match, the source's frames patterned by `seed`.
  void Build(ChainXtras& xtras, int bytesPerPixel, int width = kWidth, int height = kHeight,
             int seed = 3);

  // A new ImageFilter object of that kind, appended to the chain by Pointer.
  testhost::ScriptObject& AppendElement(const char* kind);
  void Append(long address);

  // Runs `count` frames to the end of the stream and gives what the sink got.
  std::vector<graph_test::ReceivedFrame> RunFrames(int count);
  // Starts `count` frames and returns while they stream.
  void StartFrames(int count);
  // Waits for the end of a stream begun by StartFrames; the frames in order.
  std::vector<graph_test::ReceivedFrame> FinishFrames();
  // What the source filled a received frame with.
  Bytes SourceFrame(const graph_test::ReceivedFrame& frame) const;
  // Lets the graph go, which destroys the filter, and the FrameSieveChain object.
  void DestroyFilter();

  ChainXtras* xtras = nullptr;
  int seed = 3;
  std::unique_ptr<testhost::ScriptObject> fsc;
  std::unique_ptr<testhost::Answer> handed;
  dshow::CMediaType type;
  graph_test::TestGraph graph;
  Microsoft::WRL::ComPtr<graph_test::TestSource> source;
  Microsoft::WRL::ComPtr<graph_test::TestSink> sink;
};

// One chain at the tests' frame size.
class ChainWithFsc : public ::testing::Test, public ChainXtras, public ChainGraph {
 protected:
  ~ChainWithFsc() override;
  void Build(int bytesPerPixel);
};

// RGB24 and RGB32 frames.
class ChainInEachFormat : public ChainWithFsc, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { Build(GetParam()); }
  int BytesPerPixel() const { return GetParam(); }
};
#define FOR_EACH_FORMAT(suite)                                    \
  INSTANTIATE_TEST_SUITE_P(Formats, suite, ::testing::Values(3, 4), \
                           [](const auto& info) { return info.param == 3 ? "Rgb24" : "Rgb32"; })

Bytes Inverted(Bytes frame);
Bytes Thresholded(Bytes frame, int level);
// Sum of differences between horizontal neighbours of one channel.
long long Roughness(const Bytes& frame, int bytesPerPixel);
// Whether every pixel's blue, green and red are equal.
bool ColoursAreGrey(const Bytes& frame, int bytesPerPixel);
// A frame of the tests' size with its pixels left and right, or its rows
// top and bottom, exchanged.
Bytes Mirrored(const Bytes& frame, int bytesPerPixel);
Bytes Flipped(const Bytes& frame, int bytesPerPixel);
// Whether every channel byte of every pixel meets `want(channel, out, in)`.
testing::AssertionResult EachChannel(const Bytes& out, const Bytes& in, int bytesPerPixel,
                                     const std::function<bool(int, int, int)>& want);
// The blur that the element's does stand for: OpenCV's Gaussian over
// (2 * radius + 1) pixels square.
Bytes GaussianBlurred(Bytes frame, int bytesPerPixel, int radius);
// Box passes of those widths along the rows, then down the columns, each
// rounded to the byte, as the element blurs.
Bytes BoxBlurred(Bytes frame, int bytesPerPixel, const int (&widths)[3]);
// The mean of the bytes' differences.
double MeanDifference(const Bytes& a, const Bytes& b);

}  // namespace imagefilter_test
