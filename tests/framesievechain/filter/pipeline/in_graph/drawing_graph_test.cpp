// A grey chain result drawn into the frames that a real graph delivers: by
// copy, by saturating add, or not at all with Show clear.
#include <gtest/gtest.h>

#include "chain_graph.h"

using namespace fsc_filter_test;

namespace {

struct DrawCase {
  const char* name;
  FrameGeometry geometry;
  VideoFormat format;
  int rowStep;
  bool show;
  bool mixed;
  bool topDown = false;  // negative biHeight: the first stored row is the picture's top
};

class ChainDrawing : public ChainInGraph, public testing::WithParamInterface<DrawCase> {};

TEST_P(ChainDrawing, GreyResultReachesEveryFrameAfterTheFirst) {
  const DrawCase& t = GetParam();
  const FrameGeometry& g = t.geometry;
  Build(MakeRgbType(g.bytesPerPixel, g.width, t.topDown ? -g.height : g.height, t.format),
        g.bytesPerPixel);
  IplImage* grey = MakeGrey(g.width, g.height);
  a_.result = grey;
  Append(&a_);
  Settings().show = t.show;
  Settings().mixed = t.mixed;
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(3);

  EXPECT_EQ(t.rowStep, Pipeline().RowStep());
  std::vector<ReceivedFrame> frames = Frames();
  ASSERT_EQ(3u, frames.size());
  EXPECT_TRUE(SameBytes(frames[0].data, SourceFrame(0))) << "the set-up frame is not drawn into";
  for (int i = 1; i < 3; ++i) {
    const std::vector<BYTE> expected =
        t.show ? DrawnFrame(SourceFrame(i), g, *grey, t.mixed) : SourceFrame(i);
    EXPECT_TRUE(SameBytes(frames[i].data, expected)) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ChainDrawing,
    testing::Values(
        DrawCase{"Rgb24_321x240_Copy", {321, 240, 3}, VideoFormat::VideoInfo, 964, true, false},
        DrawCase{"Rgb24_321x240_Add", {321, 240, 3}, VideoFormat::VideoInfo, 964, true, true},
        DrawCase{"Rgb24_321x240_ShowClear", {321, 240, 3}, VideoFormat::VideoInfo, 964, false, true},
        DrawCase{"Rgb32_320x240_Copy", {320, 240, 4}, VideoFormat::VideoInfo2, 1280, true, false},
        DrawCase{"Rgb32_320x240_Add", {320, 240, 4}, VideoFormat::VideoInfo2, 1280, true, true},
        DrawCase{"Rgb32_320x240_ShowClear", {320, 240, 4}, VideoFormat::VideoInfo, 1280, false, false},
        // Either way up, rows are wrapped as stored: the image's row 0 is the first stored row.
        DrawCase{"Rgb24_321x240_TopDown_Copy", {321, 240, 3}, VideoFormat::VideoInfo, 964, true, false,
                 true}),
    [](const testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

TEST_F(ChainInGraph, ShowAndMixedTakeEffectWithTheNextFrame) {
  const FrameGeometry g{321, 240, 3};
  Build(MakeRgbType(3, g.width, g.height), 3);
  IplImage* grey = MakeGrey(g.width, g.height);
  a_.result = grey;
  Append(&a_);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(2);  // set-up, then drawn by copy
  Settings().show = false;
  SendFrames(1);
  Settings().show = true;
  Settings().mixed = true;
  SendFrames(1);

  std::vector<ReceivedFrame> frames = Frames();
  ASSERT_EQ(4u, frames.size());
  EXPECT_TRUE(SameBytes(frames[1].data, DrawnFrame(SourceFrame(1), g, *grey, false)));
  EXPECT_TRUE(SameBytes(frames[2].data, SourceFrame(2)));
  EXPECT_TRUE(SameBytes(frames[3].data, DrawnFrame(SourceFrame(3), g, *grey, true)));
}

}  // namespace
