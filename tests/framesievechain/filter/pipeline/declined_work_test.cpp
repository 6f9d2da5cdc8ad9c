// Samples that the pipeline must pass on unprocessed, results it must not
// draw, and errors that must not leave the per-sample call.

#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <cstring>
#include <thread>

#include "frame_pipeline.h"
#include "test_elements.h"
#include "test_frames.h"

using namespace fsc_filter_test;

namespace {

// Every test here sets up on 16 × 4 RGB24 frames (48-byte rows).
class PipelineDeclines : public ::testing::Test {
 protected:
  void Push(const TestConnection& type, std::vector<BYTE>& buffer, long bytes = -1) {
    pipeline.ProcessSample(type.type, buffer.data(), bytes < 0 ? long(buffer.size()) : bytes);
  }
  void SetUpPipeline() {
    Push(connection, frame);
    ASSERT_NE(pipeline.FrameImage(), nullptr);
    log.clear();
  }
  size_t Processed() const { return log.size(); }

  // Elements outlive the pipeline, whose destruction may call them.
  CallLog log;
  RecordingElement recorder{&log};
  GreyImage grey{16, 4};
  PaintingElement painter{7};
  ChainSettings settings;
  FramePipeline pipeline{settings};
  TestConnection connection{16, 4, 24};
  std::vector<BYTE> frame = PatternFrame(48, 4);
};

TEST_F(PipelineDeclines, BufferShorterThanAFrameIsNeitherSetUpNorProcessed) {
  pipeline.AppendElement(Address(&recorder));
  pipeline.AppendElement(Address(&painter));
  Push(connection, frame, long(frame.size()) - 1);
  EXPECT_EQ(pipeline.FrameImage(), nullptr);
  EXPECT_TRUE(log.empty());

  SetUpPipeline();
  std::vector<BYTE> shortFrame = PatternFrame(48, 3);
  const std::vector<BYTE> before = shortFrame;
  Push(connection, shortFrame);
  EXPECT_EQ(shortFrame, before);
  EXPECT_EQ(Processed(), 0u);
}

TEST_F(PipelineDeclines, NullBufferIsPassedOn) {
  pipeline.AppendElement(Address(&recorder));
  pipeline.ProcessSample(connection.type, nullptr, 0);
  SetUpPipeline();
  pipeline.ProcessSample(connection.type, nullptr, 192);
  EXPECT_EQ(Processed(), 0u);
}

struct OtherConnection {
  const char* name;
  int width, height, bitsPerPixel;
};
std::ostream& operator<<(std::ostream& out, const OtherConnection& t) { return out << t.name; }

class PipelineReconnection : public PipelineDeclines,
                             public ::testing::WithParamInterface<OtherConnection> {};

// The images keep the first connection's geometry; samples of a later
// connection that differs go on unprocessed, and matching ones again work.
TEST_P(PipelineReconnection, SamplesTheImagesDoNotFitGoOnUnprocessed) {
  const OtherConnection& t = GetParam();
  pipeline.AppendElement(Address(&recorder));
  pipeline.AppendElement(Address(&painter));
  SetUpPipeline();

  TestConnection other(t.width, t.height, t.bitsPerPixel);
  std::vector<BYTE> otherFrame = PatternFrame(BitmapRowBytes(t.width, t.bitsPerPixel / 8),
                                              t.height < 0 ? -t.height : t.height);
  const std::vector<BYTE> before = otherFrame;
  Push(other, otherFrame);
  EXPECT_EQ(otherFrame, before);
  EXPECT_EQ(Processed(), 0u);

  Push(connection, frame);
  EXPECT_EQ(Processed(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Connections, PipelineReconnection,
    ::testing::Values(OtherConnection{"Wider", 32, 4, 24}, OtherConnection{"Narrower", 8, 4, 24},
                      OtherConnection{"Taller", 16, 8, 24}, OtherConnection{"Rgb32", 16, 4, 32},
                      OtherConnection{"Rgb16", 16, 4, 16}),
    [](const ::testing::TestParamInfo<OtherConnection>& info) { return info.param.name; });

struct SetUpRefusal {
  const char* name;
  LONG alignment;
  int width, height, bitsPerPixel;
};
std::ostream& operator<<(std::ostream& out, const SetUpRefusal& t) { return out << t.name; }

class PipelineSetUpRefusal : public PipelineDeclines,
                             public ::testing::WithParamInterface<SetUpRefusal> {};

// No images are made for frames that the current Alignment cannot wrap; the
// set-up waits for a frame that fits.
TEST_P(PipelineSetUpRefusal, NoImagesForFramesThatCannotBeWrapped) {
  const SetUpRefusal& t = GetParam();
  settings.alignment = t.alignment;
  pipeline.AppendElement(Address(&recorder));
  TestConnection other(t.width, t.height, t.bitsPerPixel);
  std::vector<BYTE> big(1 << 16);
  Push(other, big);
  EXPECT_EQ(pipeline.FrameImage(), nullptr);
  EXPECT_TRUE(log.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PipelineSetUpRefusal,
    ::testing::Values(SetUpRefusal{"Rgb24WithAlignment4", 4, 16, 4, 24},
                      SetUpRefusal{"Rgb32WithAlignment3", 3, 16, 4, 32},
                      SetUpRefusal{"Alignment0", 0, 16, 4, 0},
                      SetUpRefusal{"AlignmentMinus1", -1, 16, 4, 24},
                      SetUpRefusal{"Alignment5", 5, 16, 4, 40},
                      SetUpRefusal{"ZeroWidth", 3, 0, 4, 24},
                      SetUpRefusal{"ZeroHeight", 3, 16, 0, 24},
                      SetUpRefusal{"HugeHeight", 3, 16, INT_MIN, 24},
                      SetUpRefusal{"RowsBeyondAnyBuffer", 4, 0x20000000, 4, 32}),
    [](const ::testing::TestParamInfo<SetUpRefusal>& info) { return info.param.name; });

TEST_F(PipelineDeclines, AlignmentChangedAfterSetUpKeepsTheImagesAndTheirWork) {
  pipeline.AppendElement(Address(&recorder));
  SetUpPipeline();
  settings.alignment = 4;
  Push(connection, frame);
  EXPECT_EQ(pipeline.FrameImage()->nChannels, 3);
  EXPECT_EQ(Processed(), 1u);
}

struct FormatCase {
  const char* name;
  FormatBlock block;
  int cutBytes;  // taken off the end of the format block
  bool nullBlock;
};
std::ostream& operator<<(std::ostream& out, const FormatCase& t) { return out << t.name; }

class PipelineFormatBlock : public PipelineDeclines,
                            public ::testing::WithParamInterface<FormatCase> {};

TEST_P(PipelineFormatBlock, SamplesWithoutAReadableBitmapHeaderGoOnUnprocessed) {
  const FormatCase& t = GetParam();
  pipeline.AppendElement(Address(&recorder));
  TestConnection other(16, 4, 24, t.block);
  other.type.cbFormat -= t.cutBytes;
  if (t.nullBlock) other.type.pbFormat = nullptr;
  Push(other, frame);
  EXPECT_EQ(pipeline.FrameImage(), nullptr);

  SetUpPipeline();
  Push(other, frame);
  EXPECT_EQ(Processed(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, PipelineFormatBlock,
    ::testing::Values(FormatCase{"OtherFormatType", FormatBlock::None, 0, false},
                      FormatCase{"ShortVideoInfo", FormatBlock::VideoInfo, 1, false},
                      FormatCase{"ShortVideoInfo2", FormatBlock::VideoInfo2, 1, false},
                      FormatCase{"NoBlock", FormatBlock::VideoInfo, 0, true}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// Results that are neither the frame image nor a grey image of the frame's
// size. Each is tried after a grey result has been drawn, so that the
// display image holds content that must not reach the frame again.
struct ResultCase {
  const char* name;
  int width, height, channels;
  bool labelledGrey;
  int dataOrder;
};
std::ostream& operator<<(std::ostream& out, const ResultCase& t) { return out << t.name; }

class PipelineUndrawable : public PipelineDeclines,
                           public ::testing::WithParamInterface<ResultCase> {};

TEST_P(PipelineUndrawable, ResultIsNotDrawn) {
  const ResultCase& t = GetParam();
  IplImage* result = cvCreateImage(cvSize(t.width, t.height), IPL_DEPTH_8U, t.channels);
  std::memset(result->imageData, 0x55, result->imageSize);
  if (t.labelledGrey) {
    std::memcpy(result->colorModel, "GRAY", 4);
    std::memcpy(result->channelSeq, "gray", 4);
  }
  result->dataOrder = t.dataOrder;

  recorder.result = grey.image;
  pipeline.AppendElement(Address(&recorder));
  SetUpPipeline();
  Push(connection, frame);  // draws the grey result

  recorder.result = result;
  frame = PatternFrame(48, 4);
  const std::vector<BYTE> before = frame;
  Push(connection, frame);
  EXPECT_EQ(frame, before);
  EXPECT_EQ(Processed(), 2u);

  // The chain lock was left: another thread can edit the chain.
  std::thread([&] { pipeline.RemoveElement(Address(&recorder)); }).join();
  cvReleaseImage(&result);
}

INSTANTIATE_TEST_SUITE_P(
    Results, PipelineUndrawable,
    ::testing::Values(ResultCase{"ColourOfFrameSize", 16, 4, 3, false, 0},
                      ResultCase{"GreyNarrower", 15, 4, 1, false, 0},
                      ResultCase{"GreyShorter", 16, 3, 1, false, 0},
                      ResultCase{"GreyLabelPlanar", 16, 4, 1, true, 1},
                      ResultCase{"GreyLabelOnColour", 16, 4, 3, true, 0}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

TEST_F(PipelineDeclines, NullResultOfAFaultyElementIsNotDrawn) {
  NullResultElement faulty;
  pipeline.AppendElement(Address(&faulty));
  SetUpPipeline();
  const std::vector<BYTE> before = frame;
  Push(connection, frame);
  EXPECT_EQ(frame, before);
  pipeline.RemoveElement(Address(&faulty));
}

TEST_F(PipelineDeclines, ErrorOfAnElementEndsOnlyThatSamplesChainWork) {
  ThrowingElement thrower(/*inSetup=*/true, /*inProcess=*/true, /*inTeardown=*/false);
  pipeline.AppendElement(Address(&thrower));
  pipeline.AppendElement(Address(&recorder));
  Push(connection, frame);  // Setup throws: the images stay made
  ASSERT_NE(pipeline.FrameImage(), nullptr);
  EXPECT_TRUE(log.empty());

  Push(connection, frame);
  EXPECT_TRUE(log.empty());
  std::thread([&] { pipeline.RemoveElement(Address(&thrower)); }).join();

  Push(connection, frame);
  EXPECT_EQ(Processed(), 1u);
}

TEST(PipelineTeardown, ErrorOfAnElementDoesNotLeaveTheDestructor) {
  ThrowingElement thrower(false, false, /*inTeardown=*/true);
  ChainSettings settings;
  {
    FramePipeline pipeline(settings);
    pipeline.AppendElement(Address(&thrower));
    TestConnection connection(16, 4, 24);
    std::vector<BYTE> frame(192);
    pipeline.ProcessSample(connection.type, frame.data(), long(frame.size()));
    ASSERT_NE(pipeline.FrameImage(), nullptr);
  }
  SUCCEED();  // an escaping exception would have ended the program
}

}  // namespace
