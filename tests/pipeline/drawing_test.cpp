// What the pipeline leaves in the frame: drawn grey results, work in place,
// Show clear, an empty chain, and how frames are wrapped.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstring>

#include "frame_pipeline.h"
#include "test_elements.h"
#include "test_frames.h"

namespace {

// The row step is given by hand rather than computed, so the test checks the pipeline's own
// rounding against a known number.
struct DrawCase {
  const char* name;
  int width, height, bytesPerPixel;
  int rowStep;
  FormatBlock block;
  bool mixed;
};
// GoogleTest prints the parameter of a failing test through this operator; without it the case
// would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const DrawCase& t) { return out << t.name; }

class PipelineDrawing : public ::testing::TestWithParam<DrawCase> {};

// The first sample only sets the chain up and the second is drawn into. Each byte is then compared
// with a value worked out here from the original frame and the grey picture, by copy or by capped
// addition.
TEST_P(PipelineDrawing, GreyResultIsDrawnIntoEveryColourChannelByCopyOrSaturatingAdd) {
  const DrawCase& t = GetParam();
  GreyImage grey(t.width, t.height);
  CallLog log;
  RecordingElement element(&log);
  element.result = grey.image;
  FilterSettings settings;
  settings.alignment = t.bytesPerPixel;
  FramePipeline pipeline(settings);
  // Set after the pipeline was built, so the Add cases pass only if the pipeline sees later
  // changes to the settings it was given.
  settings.mixed = t.mixed;
  pipeline.AppendFilter(Address(&element));

  TestConnection connection(t.width, t.height, 8 * t.bytesPerPixel, t.block);
  std::vector<BYTE> frame = PatternFrame(t.rowStep, t.height);
  const std::vector<BYTE> original = frame;
  pipeline.ProcessSample(connection.type, frame.data(), long(frame.size()));
  EXPECT_EQ(frame, original) << "the set-up frame is not drawn into";

  const IplImage* image = pipeline.FrameImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(pipeline.RowStep(), t.rowStep);
  EXPECT_EQ(image->widthStep, t.rowStep);
  EXPECT_EQ(image->width, t.width);
  EXPECT_EQ(image->height, t.height);
  EXPECT_EQ(image->nChannels, t.bytesPerPixel);
  EXPECT_EQ(pipeline.DisplayImage()->nChannels, t.bytesPerPixel);

  pipeline.ProcessSample(connection.type, frame.data(), long(frame.size()));
  int wrong = 0;
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.rowStep; ++x) {
      const size_t at = size_t(y) * t.rowStep + x;
      const int channel = x % t.bytesPerPixel;
      int expected = original[at];  // row padding stays as it was
      // At 321 pixels of 3 bytes a row holds 963 picture bytes, so the byte at x = 963 is padding
      // and must keep its original value.
      if (x < t.width * t.bytesPerPixel) {
        const int g = channel < 3 ? grey.At(x / t.bytesPerPixel, y) : 255;  // alpha: opaque
        // A byte of 200 with a grey of 100 becomes 255 when mixed, not 300 wrapped round to 44,
        // and 100 when copied. The fourth channel ends at 255 either way.
        expected = t.mixed ? std::min(original[at] + g, 255) : g;
      }
      // Mismatches are all counted, but only the first five are printed, so a wholly wrong frame
      // does not flood the output.
      if (frame[at] != expected && ++wrong <= 5)
        ADD_FAILURE() << "byte " << x << " of row " << y << ": " << int(frame[at])
                      << ", expected " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The 24-bit rows take 963 bytes and are padded to 964, which covers the padding check; the 32-bit
// rows take exactly 1280 and have none.
INSTANTIATE_TEST_SUITE_P(
    Formats, PipelineDrawing,
    ::testing::Values(DrawCase{"Rgb24Copy", 321, 240, 3, 964, FormatBlock::VideoInfo, false},
                      DrawCase{"Rgb24Add", 321, 240, 3, 964, FormatBlock::VideoInfo, true},
                      DrawCase{"Rgb32Copy", 320, 240, 4, 1280, FormatBlock::VideoInfo2, false},
                      DrawCase{"Rgb32Add", 320, 240, 4, 1280, FormatBlock::VideoInfo2, true}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

class PipelineFrame : public ::testing::Test {
 protected:
  void Push() { pipeline.ProcessSample(connection.type, frame.data(), long(frame.size())); }

  // Elements outlive the pipeline, whose destruction may call them.
  CallLog log;
  RecordingElement element{&log};
  GreyImage grey{21, 6};
  PaintingElement painter{7};
  FilterSettings settings;
  // Built from the member above it, so settings must stay declared first. Tests change
  // settings.show later and expect the next frame to follow it.
  FramePipeline pipeline{settings};
  TestConnection connection{21, 6, 24};  // rows of 63 bytes padded to 64
  std::vector<BYTE> frame = PatternFrame(64, 6);
};

// The two log entries show that the element is still called with Show clear; only the drawing of
// its result is left out.
TEST_F(PipelineFrame, ShowClearLeavesFrameAndDisplayImageAsTheyWere) {
  element.result = grey.image;
  pipeline.AppendFilter(Address(&element));
  settings.show = false;
  Push();
  // The pointer is taken after the set-up frame and read again after the next one, so the
  // comparison needs the pipeline to keep the same display image between frames.
  const IplImage* display = pipeline.DisplayImage();
  // imageData is signed char: compare the bytes as bytes.
  const BYTE* displayBytes = reinterpret_cast<const BYTE*>(display->imageData);
  const std::vector<BYTE> displayBefore(displayBytes, displayBytes + display->imageSize);
  const std::vector<BYTE> before = frame;
  Push();
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(frame, before);
  EXPECT_TRUE(std::equal(displayBefore.begin(), displayBefore.end(), displayBytes));
}

TEST_F(PipelineFrame, InPlaceWorkStaysInTheFrameWithShowSetOrClear) {
  pipeline.AppendFilter(Address(&painter));
  Push();
  for (bool show : {true, false}) {
    settings.show = show;
    // The frame is refilled on each turn because the painter has overwritten it. Painting covers
    // the 63 picture bytes of each row, so the 64th must still hold the pattern.
    std::vector<BYTE> expected = frame = PatternFrame(64, 6);
    for (int y = 0; y < 6; ++y) std::fill_n(expected.begin() + y * 64, 63, BYTE{7});
    Push();
    EXPECT_EQ(frame, expected) << "Show " << show;
  }
}

TEST_F(PipelineFrame, EmptyChainPassesFramesUntouchedAndMakesNoImages) {
  const std::vector<BYTE> before = frame;
  Push();
  Push();
  EXPECT_EQ(frame, before);
  EXPECT_EQ(pipeline.FrameImage(), nullptr);
  EXPECT_EQ(pipeline.DisplayImage(), nullptr);

  // An element added after frames have already passed still gets Setup first, and the frame that
  // brings Setup does not bring a second call.
  pipeline.AppendFilter(Address(&element));
  Push();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].entry, ImageFilterEntry::Setup);
}

// Rows are wrapped in the order they are stored, the first stored row as the
// image's top row: a bottom-up bitmap is not flipped, a top-down one is
// wrapped with its height's magnitude.
class PipelineWrapping : public ::testing::TestWithParam<int> {};

// Both heights must give the same image: five rows, top-left origin, and data starting at the
// buffer's first byte. Only the sign of the height in the format differs.
TEST_P(PipelineWrapping, FrameImageWrapsTheBufferRowByRowAsStored) {
  const int biHeight = GetParam();
  GreyImage grey(8, 5);
  CallLog log;
  RecordingElement element(&log);
  element.result = grey.image;
  FilterSettings settings;
  settings.alignment = 4;
  FramePipeline pipeline(settings);
  pipeline.AppendFilter(Address(&element));
  TestConnection connection(8, biHeight, 32);
  std::vector<BYTE> frame(32 * 5);
  pipeline.ProcessSample(connection.type, frame.data(), long(frame.size()));
  // The same buffer is pushed twice, since the first sample only sets up and leaves no grey values
  // to check.
  pipeline.ProcessSample(connection.type, frame.data(), long(frame.size()));

  const IplImage* image = pipeline.FrameImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->height, 5);
  EXPECT_EQ(image->origin, IPL_ORIGIN_TL);
  EXPECT_EQ(reinterpret_cast<BYTE*>(image->imageData), frame.data());
  // A row takes 8 pixels of 4 bytes, so row y starts at y * 32. A flipped image would put grey row
  // 4 - y there instead.
  for (int y = 0; y < 5; ++y) EXPECT_EQ(frame[y * 32], grey.At(0, y)) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(Orientations, PipelineWrapping, ::testing::Values(5, -5),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Test names may not hold a minus sign, so the height -5 cannot serve
                           // as its own name.
                           return info.param > 0 ? "BottomUp" : "TopDown";
                         });

}  // namespace
