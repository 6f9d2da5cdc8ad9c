// A later connection that the images made at set-up do not fit: its frames
// pass through unprocessed, and frames that fit again are processed again.
#include <gtest/gtest.h>

#include "chain_graph.h"

using namespace fsc_filter_test;

namespace {

struct ReconnectionCase {
  const char* name;
  FrameGeometry later;
};

// Each case runs one fixture through three connections in turn: the first geometry, the later one,
// and the first again. The chain images made on the first run are the shared state that the checks
// follow.
class ChainReconnection : public ChainInGraph, public testing::WithParamInterface<ReconnectionCase> {};

TEST_P(ChainReconnection, FramesTheImagesDoNotFitPassUnprocessed) {
  // A row of 321 pixels at 3 bytes takes 963 bytes, which a bitmap pads to 964, so mixing up
  // picture width and row stride would show in the comparisons.
  const FrameGeometry first{321, 240, 3};
  const FrameGeometry& later = GetParam().later;
  Build(MakeRgbType(first.bytesPerPixel, first.width, first.height), first.bytesPerPixel);
  Append(&painter_);
  Append(&a_);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  // Two frames are needed: the painter's Setup takes the first, and only the second shows the
  // value that Process paints.
  SendFrames(2);
  IplImage* frame = FrameImage();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(SameBytes(Frames()[1].data, PaintedFrame(SourceFrame(1), first, 0x22)));

  Reconnect(MakeRgbType(later.bytesPerPixel, later.width, later.height), later.bytesPerPixel);
  // Drops the calls of the first connection, so that the emptiness check below speaks for the
  // later one alone.
  log_.clear();
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(3);
  std::vector<ReceivedFrame> frames = Frames();
  ASSERT_EQ(3u, frames.size());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameBytes(frames[i].data, SourceFrame(i))) << "frame " << i;
  EXPECT_TRUE(log_.empty()) << "no element sees a frame that the images do not fit";
  // The same pointer with the old geometry shows that the images were kept, neither rebuilt nor
  // resized for the later connection.
  EXPECT_EQ(frame, FrameImage());
  EXPECT_EQ(first.width, frame->width);
  EXPECT_EQ(first.height, frame->height);
  EXPECT_EQ(first.bytesPerPixel, frame->nChannels);

  // Back to the first geometry: processed again, without a second set-up.
  Reconnect(MakeRgbType(first.bytesPerPixel, first.width, first.height), first.bytesPerPixel);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(1);
  EXPECT_TRUE(SameBytes(Frames().at(0).data, PaintedFrame(SourceFrame(0), first, 0x22)));
  // The log was empty after the later connection, so this one entry belongs to the frame just
  // sent. A second set-up would have logged Setup instead.
  EXPECT_EQ(log_, (CallLog{{&a_, ElementEntry::Process, frame}}));
}

// The third case keeps 321 by 240 and changes only the bytes per pixel, so matching width and
// height alone must not count as a fit.
INSTANTIATE_TEST_SUITE_P(
    Connections, ChainReconnection,
    testing::Values(ReconnectionCase{"SmallerFrames", {160, 120, 3}},
                    ReconnectionCase{"LargerFrames", {640, 480, 3}},
                    ReconnectionCase{"OtherPixelFormat", {321, 240, 4}}),
    [](const testing::TestParamInfo<ReconnectionCase>& info) { return info.param.name; });

}  // namespace
