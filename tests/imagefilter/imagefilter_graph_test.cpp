// ImageFilter elements in FrameSieveChain's chain, as a movie builds it:
// both Xtras loaded through the test host, the chain's filter handed to the
// system's graph manager by IBaseFilter(), elements appended by their
// Pointer, frames from a test source to a test sink.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include <opencv2/imgproc/imgproc_c.h>

#include "chain_in_graph.h"

using namespace testhost;
using namespace graph_test;
using namespace imagefilter_test;

namespace {

// Runs ImageFilter elements inside a real filter graph, once for each format the fixture offers,
// and judges the frames that reach the sink. A test appends elements to the chain, sets their
// properties through the script object, streams frames, and compares each received frame with the
// source frame it came from. Two of the tests stream in the background between StartFrames and
// FinishFrames, so that settings can change or the script object can go away while the element is
// working. The byte layout is taken as blue, green, red and, at four bytes per pixel, alpha.
class ImageFilterInChain : public ChainInEachFormat {};
FOR_EACH_FORMAT(ImageFilterInChain);

// Table-driven: each row names a kind, an optional set-up, the Mixed setting and a check of output
// against source. The checks compute their expected pixels here or in the helpers, independently
// of the element, so a row shows what its kind promises.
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
         // No byte is greater than 255, so at this level the whole frame must turn to 0. That
         // fixes the comparison as strictly greater: a byte equal to the level goes dark.
         return out == Bytes(out.size(), 0) ? testing::AssertionSuccess()
                                            : testing::AssertionFailure();
       }},
      {"blur", nullptr, false,
       [bpp](const Bytes& out, const Bytes& in) {
         // The measure has to fall below half: from 10, a result of 4 passes and 5 does not.
         return Roughness(out, bpp) * 2 < Roughness(in, bpp)
                    ? testing::AssertionSuccess()
                    : testing::AssertionFailure() << Roughness(out, bpp) << " against "
                                                  << Roughness(in, bpp);
       }},
      {"mirror", nullptr, false,
       [bpp](const Bytes& out, const Bytes& in) {
         return out == Mirrored(in, bpp) ? testing::AssertionSuccess()
                                         : testing::AssertionFailure();
       }},
      {"flip", nullptr, false,
       [bpp](const Bytes& out, const Bytes& in) {
         return out == Flipped(in, bpp) ? testing::AssertionSuccess()
                                        : testing::AssertionFailure();
       }},
      {"posterize", [](ScriptObject& e) { e.Set("Levels", 3); }, false,
       [](const Bytes& out, const Bytes& in) {
         // Three levels spread over 0 to 255 lie at 0, 127.5 and 255, the middle one rounded to
         // 128. The set must also hold three values, so a frame that uses only two of them fails.
         std::set<BYTE> values(out.begin(), out.end());
         for (BYTE v : values)
           if (v != 0 && v != 128 && v != 255)
             return testing::AssertionFailure() << "value " << int(v);
         return out != in && values.size() == 3 ? testing::AssertionSuccess()
                                                : testing::AssertionFailure();
       }},
      {"sepia", nullptr, false,
       [bpp](const Bytes& out, const Bytes& in) {
         // Blue, green and red from the classic weights of red, green, blue.
         const double weights[3][3] = {
             {0.131, 0.534, 0.272}, {0.168, 0.686, 0.349}, {0.189, 0.769, 0.393}};
         for (size_t p = 0; p + bpp <= in.size(); p += bpp) {
           for (int c = 0; c < 3; ++c) {
             // Row c of the weights gives output channel c from the source's blue, green and red.
             // A pixel of 100, 100, 100 becomes 93.7, 120.3, 135.1. The red weights add up to
             // 1.351, so white would reach 344.5 and is cut to 255.
             const double want = std::min(
                 255.0, weights[c][0] * in[p] + weights[c][1] * in[p + 1] + weights[c][2] * in[p + 2]);
             // A difference of 1 leaves room for either rounding or truncating the exact value.
             if (std::abs(out[p + c] - want) > 1)
               return testing::AssertionFailure() << "pixel " << p / bpp << " channel " << c;
           }
           // Each weight grows from the blue row to the green to the red, so the channels must
           // keep that order. Equality is allowed because black and cut-off bright pixels have
           // equal channels.
           if (out[p] > out[p + 1] || out[p + 1] > out[p + 2])
             return testing::AssertionFailure() << "pixel " << p / bpp << " is not warm";
           if (bpp == 4 && out[p + 3] != in[p + 3]) return testing::AssertionFailure() << "alpha";
         }
         return testing::AssertionSuccess();
       }},
      {"adjust", nullptr, false,
       [](const Bytes& out, const Bytes& in) {
         // With its default settings adjust must be an exact identity, with no rounding loss.
         return out == in ? testing::AssertionSuccess() : testing::AssertionFailure();
       }},
      {"adjust",
       [](ScriptObject& e) {
         e.Set("Brightness", 20);
         e.Set("Contrast", 150);
       },
       false,
       [bpp](const Bytes& out, const Bytes& in) {
         return EachChannel(out, in, bpp, [](int c, int o, int i) {
           if (c == 3) return o == i;
           // Contrast 150 stretches by 1.5 around 128, then brightness is added. A byte of 100
           // gives -42 + 128 + 20 = 106, 200 gives 256 and is cut to 255, and 20 gives -14 and is
           // cut to 0. Alpha stays as it was.
           return std::abs(o - std::clamp(1.5 * (i - 128) + 128 + 20, 0.0, 255.0)) <= 1;
         });
       }},
      {"adjust", [](ScriptObject& e) { e.Set("Gamma", 200); }, false,
       [bpp](const Bytes& out, const Bytes& in) {
         return EachChannel(out, in, bpp, [](int c, int o, int i) {
           if (c == 3) return o == i;
           // Gamma 200 means an exponent of 100 / 200, a square root. A byte of 64 gives about
           // 127.7, so 127 and 128 both pass.
           return std::abs(o - 255 * std::sqrt(i / 255.0)) <= 1;
         });
       }},
      {"adjust", [](ScriptObject& e) { e.Set("Saturation", 0); }, false,
       [bpp](const Bytes& out, const Bytes& in) {
         return ColoursAreGrey(out, bpp) && out != in ? testing::AssertionSuccess()
                                                      : testing::AssertionFailure();
       }},
      {"sharpen", nullptr, false,
       [bpp](const Bytes& out, const Bytes& in) {
         return Roughness(out, bpp) > Roughness(in, bpp)
                    ? testing::AssertionSuccess()
                    : testing::AssertionFailure() << Roughness(out, bpp) << " against "
                                                  << Roughness(in, bpp);
       }},
      {"pixelate", [](ScriptObject& e) { e.Set("Block", 4); }, false,
       [bpp](const Bytes& out, const Bytes& in) {
         // 32 x 24 pixels: blocks of 4 x 4 fill it exactly.
         for (int y = 0; y < kHeight; ++y)
           for (int x = 0; x < kWidth; ++x)
             for (int c = 0; c < bpp; ++c)
               if (out[(y * kWidth + x) * bpp + c] !=
                   out[((y / 4 * 4) * kWidth + x / 4 * 4) * bpp + c])
                 return testing::AssertionFailure() << "pixel " << x << "," << y;
         // The loop compares the output with itself: pixel 13,6 must equal 12,4, the top left of
         // its block. Only this comparison with the source shows that the element did anything.
         return out != in ? testing::AssertionSuccess() : testing::AssertionFailure();
       }},
      {"edges", nullptr, true,
       [](const Bytes& out, const Bytes& in) {
         size_t raised = 0;
         for (size_t b = 0; b < in.size(); ++b) {
           if (out[b] < in[b]) return testing::AssertionFailure() << "byte " << b << " fell";
           // Edges mixed into the frame may brighten bytes but not darken them. Counting the
           // raised ones keeps an untouched frame from passing.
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
    // Without this the elements of earlier rows would stay in the chain and their effects would
    // add up.
    fsc->Call("ClearFilter");
    ScriptObject& element = AppendElement(c.kind);
    // Calling an empty std::function throws, so rows with nullptr have to be skipped here.
    if (c.configure) c.configure(element);
    // Written on every round, so that the 1 of one row does not carry over to the next.
    fsc->Set("Mixed", c.mixed ? 1 : 0);
    std::vector<ReceivedFrame> frames = RunFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    for (const ReceivedFrame& frame : frames) EXPECT_TRUE(c.check(frame.data, SourceFrame(frame)));
  }
  // A blur of a larger radius is smoother still.
  fsc->Call("ClearFilter");
  ScriptObject& wide = AppendElement("blur");
  wide.Set("Radius", 1);
  // Copied out of the temporary vector, because the frame list is gone at the end of the
  // statement.
  const Bytes narrow = RunFrames(1)[0].data;
  wide.Set("Radius", 8);
  const Bytes broad = RunFrames(1)[0].data;
  EXPECT_LT(Roughness(broad, bpp), Roughness(narrow, bpp));
  // and close to the Gaussian it stands for, at either radius: far closer
  // than the frame itself is.
  for (int radius : {2, 8}) {
    SCOPED_TRACE(radius);
    wide.Set("Radius", radius);
    const ReceivedFrame frame = RunFrames(1)[0];
    const Bytes gaussian = GaussianBlurred(SourceFrame(frame), bpp, radius);
    // With the source at a mean distance of 8 from the Gaussian, the element's frame has to be
    // closer than 2.
    EXPECT_LT(MeanDifference(frame.data, gaussian) * 4, MeanDifference(SourceFrame(frame), gaussian))
        << MeanDifference(frame.data, gaussian);
  }
}

// Checks both the order of the chain and that the second element works on the first one's output
// and not on the source frame.
TEST_P(ImageFilterInChain, ElementsThreadTheirResultsInChainOrder) {
  // The grey image of the first feeds the second, which inverts it in place.
  AppendElement("grey");
  AppendElement("invert");
  std::vector<ReceivedFrame> frames = RunFrames(3);
  ASSERT_EQ(frames.size(), 3u);
  // Starts at 1 because the chain's set-up takes the first frame. The bound below looks at the
  // first byte alone: a source of 200 must come out below 95, where an exact inverted grey of 200
  // is 55. The spare 40 covers the gap between that channel and the pixel's grey.
  for (size_t i = 1; i < frames.size(); ++i) {
    EXPECT_TRUE(ColoursAreGrey(frames[i].data, BytesPerPixel()));
    const Bytes& in = SourceFrame(frames[i]);
    // A bright source pixel comes out dark: inverted grey.
    EXPECT_LT(frames[i].data[0] + in[0], 255 + 40) << "frame " << i;
  }
}

// Frames are checked against every result that one consistent set of
// settings can give: anything else was made with a torn set. The kinds
// also make and remake the element's own images while the settings change.
TEST_P(ImageFilterInChain, SettingsChangedFromAnotherThreadWhileThousandsOfFramesStream) {
  constexpr int kFrames = 3000;
  // 128 is also the Level an element starts with, so a threshold frame made before the first write
  // is still among the expected results.
  const int levels[] = {64, 128, 192};
  const int radii[] = {1, 3};
  // The box widths that stand for the Gaussians of those radii.
  const int boxWidths[][3] = {{1, 1, 3}, {3, 3, 3}};
  ScriptObject& element = AppendElement("invert");
  StartFrames(kFrames);

  std::atomic<int> changes{0};
  // Plays the script's part: it keeps writing settings until the sink has all the frames. The
  // writes are separate calls, so a frame may fall between a new Kind and its new Level. That is
  // still a consistent set, and the check below accepts it.
  std::thread script([&] {
    // The fixed seed repeats the same sequence of settings on each run; only their timing against
    // the frames differs.
    std::mt19937 random(16);
    const char* kinds[] = {"invert", "threshold", "nothing", "grey", "blur", "edges"};
    while (!sink->WaitForFrames(kFrames, 0)) {
      element.Set("Kind", kinds[random() % 6]);
      element.Set("Level", levels[random() % 3]);
      element.Set("Radius", radii[random() % 2]);
      element.Set("Low", static_cast<int>(random() % 200));
      // High may be drawn below Low, so the edge kind also meets the two in reverse order.
      element.Set("High", static_cast<int>(random() % 400));
      element.Get("Kind");
      ++changes;
    }
  });
  std::vector<ReceivedFrame> frames = FinishFrames();
  // Has to come before the first ASSERT: one that fails returns from the test, and destroying a
  // thread that is still joinable ends the process.
  script.join();
  ASSERT_EQ(frames.size(), size_t(kFrames));
  // Shows that the settings really did change during the stream, since otherwise a count of 0 torn
  // frames would mean little.
  EXPECT_GT(changes.load(), 10);
  // Counted rather than asserted per frame, so a failure gives one number instead of up to 3000
  // messages.
  int torn = 0;
  for (const ReceivedFrame& frame : frames) {
    const Bytes in = SourceFrame(frame);
    // grey and edges are drawn into every colour channel alike.
    bool consistent = frame.data == in || frame.data == Inverted(in) ||
                      ColoursAreGrey(frame.data, BytesPerPixel());
    for (int level : levels) consistent = consistent || frame.data == Thresholded(in, level);
    for (const auto& widths : boxWidths)
      consistent = consistent || frame.data == BoxBlurred(in, BytesPerPixel(), widths);
    torn += !consistent;
  }
  EXPECT_EQ(torn, 0);
}

TEST_P(ImageFilterInChain, ScriptObjectReleasedWhileItsElementRunsInAChain) {
  constexpr int kFrames = 2000;
  AppendElement("invert");
  StartFrames(kFrames);
  // A quarter of the frames, 500, must have arrived first, so the release falls in the middle of
  // the stream.
  ASSERT_TRUE(sink->WaitForFrames(kFrames / 4, kPatienceMs));
  elements.clear();  // the movie lets go of its ImageFilter object
  EXPECT_EQ(elementModule->canUnloadNow(), kMoaErr_ObjectsAlive)
      << "the chain may still call the element";
  // Inverted until the release, passed through after it, never again inverted.
  std::vector<ReceivedFrame> frames = FinishFrames();
  ASSERT_EQ(frames.size(), size_t(kFrames));
  // Latches at the first frame that is not inverted. From then on each frame must equal its
  // source, so an inverted one arriving later fails.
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
  // The 500 frames awaited before the release were made while the object was alive, so at least
  // that many are inverted.
  EXPECT_GE(inverted, kFrames / 4);
  EXPECT_GT(passed, 0);

  // The filter's destruction still calls the element's Teardown.
  DestroyFilter();
  EXPECT_EQ(fscModule->canUnloadNow(), 0);
  // The element's module stays in use even with the chain gone, because the element's address was
  // handed out through Pointer.
  EXPECT_EQ(elementModule->canUnloadNow(), kMoaErr_ObjectsAlive);
}

}  // namespace
