// What the pipeline leaves in the frame: drawn grey results, work in place,
// Show clear, an empty chain, and how frames are wrapped.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <opencv2/imgproc/imgproc_c.h>

#include "frame_pipeline.h"
#include "test_elements.h"
#include "test_frames.h"

using namespace fsc_filter_test;

namespace {

struct DrawCase {
  const char* name;
  int width, height, bytesPerPixel;
  int rowStep;
  FormatBlock block;
  bool mixed;
};
std::ostream& operator<<(std::ostream& out, const DrawCase& t) { return out << t.name; }

class PipelineDrawing : public ::testing::TestWithParam<DrawCase> {};

TEST_P(PipelineDrawing, GreyResultIsDrawnIntoEveryColourChannelByCopyOrSaturatingAdd) {
  const DrawCase& t = GetParam();
  GreyImage grey(t.width, t.height);
  CallLog log;
  RecordingElement element(&log);
  element.result = grey.image;
  ChainSettings settings;
  settings.alignment = t.bytesPerPixel;
  FramePipeline pipeline(settings);
  settings.mixed = t.mixed;
  pipeline.AppendElement(Address(&element));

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
      if (x < t.width * t.bytesPerPixel) {
        const int g = channel < 3 ? grey.At(x / t.bytesPerPixel, y) : 255;  // alpha: opaque
        expected = t.mixed ? std::min(original[at] + g, 255) : g;
      }
      if (frame[at] != expected && ++wrong <= 5)
        ADD_FAILURE() << "byte " << x << " of row " << y << ": " << int(frame[at])
                      << ", expected " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PipelineDrawing,
    ::testing::Values(DrawCase{"Rgb24Copy", 321, 240, 3, 964, FormatBlock::VideoInfo, false},
                      DrawCase{"Rgb24Add", 321, 240, 3, 964, FormatBlock::VideoInfo, true},
                      DrawCase{"Rgb32Copy", 320, 240, 4, 1280, FormatBlock::VideoInfo2, false},
                      DrawCase{"Rgb32Add", 320, 240, 4, 1280, FormatBlock::VideoInfo2, true}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

// A grey result with rows of `pitch` bytes (at least its width) over pixels
// that the test holds, or over another buffer given by the caller, with
// values that run through 0 to 255 so that adds saturate in places.
struct PitchedGrey {
  PitchedGrey(int width, int height, int pitch, BYTE* over = nullptr)
      : pixels(over ? 0 : size_t(pitch) * height),
        image(cvCreateImageHeader(cvSize(width, height), IPL_DEPTH_8U, 1)) {
    cvSetData(image, over ? over : pixels.data(), pitch);
    if (over) return;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < pitch; ++x) pixels[size_t(y) * pitch + x] = BYTE(x * 37 + y * 11 + 200);
  }
  ~PitchedGrey() { cvReleaseImageHeader(&image); }
  PitchedGrey(const PitchedGrey&) = delete;
  PitchedGrey& operator=(const PitchedGrey&) = delete;

  std::vector<BYTE> pixels;
  IplImage* image;
};

enum class GreyKind {
  Own,          // rows of its own
  InFrame,      // a header over the frame's own bytes
  RegionWhole,  // a region of interest that covers the whole image
  RegionPart,   // a region of interest smaller than the frame
  BottomLeft,   // labelled bottom-left origin, which the image library ignores
};

// The straightforward calls on a copy of `frame`: convert the grey result
// into a colour image of its own, then copy or add that onto the frame. An
// error of the image library leaves the frame as it was.
std::vector<BYTE> ConvertThenDraw(std::vector<BYTE> frame, int width, int height, int channels,
                                  int rowStep, GreyKind kind, const IplImage& grey, bool mixed) {
  IplImage* header = cvCreateImageHeader(cvSize(width, height), IPL_DEPTH_8U, channels);
  cvSetData(header, frame.data(), rowStep);
  IplImage* colour = cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, channels);
  PitchedGrey inFrame(width, height, grey.widthStep, frame.data());
  try {
    cvCvtColor(kind == GreyKind::InFrame ? inFrame.image : &grey, colour, 8);  // CV_GRAY2BGR
    if (mixed)
      cvAdd(colour, header, header, nullptr);
    else
      cvCopy(colour, header, nullptr);
  } catch (const cv::Exception&) {
  }
  cvReleaseImage(&colour);
  cvReleaseImageHeader(&header);
  return frame;
}

struct SameBytesCase {
  const char* name;
  int width, biHeight, bytesPerPixel;
  int greyPitch;  // 0: the width padded as the image library pads rows
  GreyKind kind;
};
std::ostream& operator<<(std::ostream& out, const SameBytesCase& t) { return out << t.name; }

// Calls `call(context)` with the stack pointer `misalignment` bytes past a
// 16-byte boundary at the call, as a host that keeps its stack only 4-byte
// aligned may; returns the stack pointer it called with.
extern "C" __attribute__((naked)) std::uintptr_t CallOnStackAt(void (*call)(void*), void* context,
                                                               std::uintptr_t misalignment) {
  asm(R"(
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    movl 8(%ebp), %eax
    movl 12(%ebp), %ecx
    andl $-16, %esp
    subl $32, %esp
    addl 16(%ebp), %esp
    subl $12, %esp
    pushl %ecx
    movl %esp, %ebx
    call *%eax
    movl %ebx, %eax
    movl -4(%ebp), %ebx
    movl %ebp, %esp
    popl %ebp
    ret
  )");
}

struct SampleToPush {
  FramePipeline* pipeline;
  const AM_MEDIA_TYPE* type;
  std::vector<BYTE>* frame;
};

void PushSample(void* context) {  // ProcessSample lets no exception out
  const SampleToPush& push = *static_cast<SampleToPush*>(context);
  push.pipeline->ProcessSample(*push.type, push.frame->data(), long(push.frame->size()));
}

constexpr int kAlignedCall = -1;

// Sets up a pipeline whose element returns the case's grey result, draws it
// into a second frame (on a stack `stackMisalignment` bytes off 16, unless
// kAlignedCall) and compares with what the straightforward calls give.
void ExpectDrawnAsConvertThenDraw(const SameBytesCase& t, bool mixed, int stackMisalignment) {
  const int height = t.biHeight < 0 ? -t.biHeight : t.biHeight;
  const int rowStep = BitmapRowBytes(t.width, t.bytesPerPixel);
  std::vector<BYTE> frame = PatternFrame(rowStep, height);
  PitchedGrey grey(t.width, height, t.greyPitch ? t.greyPitch : (t.width + 3) / 4 * 4,
                   t.kind == GreyKind::InFrame ? frame.data() : nullptr);
  if (t.kind == GreyKind::RegionWhole) cvSetImageROI(grey.image, cvRect(0, 0, t.width, height));
  if (t.kind == GreyKind::RegionPart) cvSetImageROI(grey.image, cvRect(0, 0, t.width, height - 1));
  if (t.kind == GreyKind::BottomLeft) grey.image->origin = IPL_ORIGIN_BL;

  CallLog log;
  RecordingElement element(&log);
  element.result = grey.image;
  ChainSettings settings;
  settings.alignment = t.bytesPerPixel;
  settings.mixed = mixed;
  FramePipeline pipeline(settings);
  pipeline.AppendElement(Address(&element));
  TestConnection connection(t.width, t.biHeight, 8 * t.bytesPerPixel);
  SampleToPush push{&pipeline, &connection.type, &frame};
  PushSample(&push);
  ASSERT_NE(pipeline.FrameImage(), nullptr);

  const std::vector<BYTE> expected = ConvertThenDraw(frame, t.width, height, t.bytesPerPixel,
                                                     rowStep, t.kind, *grey.image, mixed);
  if (stackMisalignment == kAlignedCall) {
    PushSample(&push);
  } else {
    const std::uintptr_t stack = CallOnStackAt(PushSample, &push, stackMisalignment);
    EXPECT_EQ(int(stack % 16), stackMisalignment) << "the call's stack was not placed as asked";
  }
  ASSERT_EQ(log.size(), 2u);
  const auto differ = std::mismatch(frame.begin(), frame.end(), expected.begin());
  EXPECT_TRUE(differ.first == frame.end())
      << "first difference at byte " << (differ.first - frame.begin()) << " of " << frame.size()
      << ": " << int(*differ.first) << ", expected " << int(*differ.second);
  if (t.kind == GreyKind::RegionPart) {
    EXPECT_EQ(frame, PatternFrame(rowStep, height)) << "a result that does not fit is not drawn";
  }
}

class PipelineDrawingBytes : public ::testing::TestWithParam<SameBytesCase> {};

TEST_P(PipelineDrawingBytes, EqualConvertingThenCopyingOrAdding) {
  for (bool mixed : {false, true}) {
    SCOPED_TRACE(mixed ? "add" : "copy");
    ExpectDrawnAsConvertThenDraw(GetParam(), mixed, kAlignedCall);
  }
}

// The row kernels and the image library's own (SSE4.1 where the processor
// has it), reached from a stack that is only 4-byte aligned: they keep their
// SSE values on a stack they realign, and give the same bytes.
TEST(PipelineDrawingStack, DrawsTheSameBytesFromAStackAlignedToFourBytesOnly) {
  const SameBytesCase cases[] = {
      {"Rgb24Rows", 321, 17, 3, 0, GreyKind::Own},
      {"Rgb32Rows", 321, 17, 4, 0, GreyKind::Own},
      {"Rgb24ImageLibrary", 321, 17, 3, 0, GreyKind::RegionWhole},
      {"Rgb32ImageLibrary", 321, 17, 4, 0, GreyKind::RegionWhole},
  };
  for (const SameBytesCase& t : cases)
    for (bool mixed : {false, true})
      for (int misalignment : {0, 4, 8, 12}) {
        SCOPED_TRACE(testing::Message() << t.name << (mixed ? " add" : " copy") << ", stack at 16n+"
                                        << misalignment);
        ExpectDrawnAsConvertThenDraw(t, mixed, misalignment);
      }
}

// Widths around the 16 pixels that are drawn at once, odd widths whose rows
// the bitmap pads, grey rows longer than the width, both row orders, and
// results that the image library must draw itself.
const SameBytesCase kGeometries[] = {
    {"Rgb24Width1", 1, 3, 3, 0, GreyKind::Own},
    {"Rgb24Width15", 15, 4, 3, 0, GreyKind::Own},
    {"Rgb24Width16", 16, 2, 3, 0, GreyKind::Own},
    {"Rgb24Width17TopDown", 17, -5, 3, 0, GreyKind::Own},
    {"Rgb24Width33GreyPitch41", 33, 6, 3, 41, GreyKind::Own},
    {"Rgb24Width321", 321, 240, 3, 0, GreyKind::Own},
    {"Rgb24Width321TopDownGreyPitch333", 321, -240, 3, 333, GreyKind::Own},
    {"Rgb24Width640", 640, 480, 3, 0, GreyKind::Own},
    {"Rgb32Width1", 1, 3, 4, 0, GreyKind::Own},
    {"Rgb32Width15TopDown", 15, -4, 4, 0, GreyKind::Own},
    {"Rgb32Width17GreyPitch19", 17, 5, 4, 19, GreyKind::Own},
    {"Rgb32Width321", 321, 240, 4, 0, GreyKind::Own},
    {"Rgb32Width640TopDown", 640, -480, 4, 0, GreyKind::Own},
    {"Rgb24GreyInTheFrame", 37, 9, 3, 0, GreyKind::InFrame},
    {"Rgb32GreyInTheFrame", 37, 9, 4, 0, GreyKind::InFrame},
    {"Rgb24GreyRegionWhole", 35, 7, 3, 0, GreyKind::RegionWhole},
    {"Rgb32GreyRegionPart", 35, 7, 4, 0, GreyKind::RegionPart},
    {"Rgb24GreyBottomLeft", 35, 7, 3, 0, GreyKind::BottomLeft},
};
INSTANTIATE_TEST_SUITE_P(
    Geometries, PipelineDrawingBytes, ::testing::ValuesIn(kGeometries),
    [](const ::testing::TestParamInfo<SameBytesCase>& info) { return info.param.name; });

class PipelineFrame : public ::testing::Test {
 protected:
  void Push() { pipeline.ProcessSample(connection.type, frame.data(), long(frame.size())); }

  // Elements outlive the pipeline, whose destruction may call them.
  CallLog log;
  RecordingElement element{&log};
  GreyImage grey{21, 6};
  PaintingElement painter{7};
  ChainSettings settings;
  FramePipeline pipeline{settings};
  TestConnection connection{21, 6, 24};  // rows of 63 bytes padded to 64
  std::vector<BYTE> frame = PatternFrame(64, 6);
};

TEST_F(PipelineFrame, ShowClearLeavesFrameAndDisplayImageAsTheyWere) {
  element.result = grey.image;
  pipeline.AppendElement(Address(&element));
  settings.show = false;
  Push();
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
  pipeline.AppendElement(Address(&painter));
  Push();
  for (bool show : {true, false}) {
    settings.show = show;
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

  pipeline.AppendElement(Address(&element));
  Push();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].entry, ElementEntry::Setup);
}

// Rows are wrapped in the order they are stored, the first stored row as the
// image's top row: a bottom-up bitmap is not flipped, a top-down one is
// wrapped with its height's magnitude.
class PipelineWrapping : public ::testing::TestWithParam<int> {};

TEST_P(PipelineWrapping, FrameImageWrapsTheBufferRowByRowAsStored) {
  const int biHeight = GetParam();
  GreyImage grey(8, 5);
  CallLog log;
  RecordingElement element(&log);
  element.result = grey.image;
  ChainSettings settings;
  settings.alignment = 4;
  FramePipeline pipeline(settings);
  pipeline.AppendElement(Address(&element));
  TestConnection connection(8, biHeight, 32);
  std::vector<BYTE> frame(32 * 5);
  pipeline.ProcessSample(connection.type, frame.data(), long(frame.size()));
  pipeline.ProcessSample(connection.type, frame.data(), long(frame.size()));

  const IplImage* image = pipeline.FrameImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->height, 5);
  EXPECT_EQ(image->origin, IPL_ORIGIN_TL);
  EXPECT_EQ(reinterpret_cast<BYTE*>(image->imageData), frame.data());
  for (int y = 0; y < 5; ++y) EXPECT_EQ(frame[y * 32], grey.At(0, y)) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(Orientations, PipelineWrapping, ::testing::Values(5, -5),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param > 0 ? "BottomUp" : "TopDown";
                         });

}  // namespace
