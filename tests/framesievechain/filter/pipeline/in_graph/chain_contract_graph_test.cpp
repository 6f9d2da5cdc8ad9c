// The chain contract with frames that a real graph delivers: which element
// gets which call, with which image, when, and what the first frame carries.
#include <gtest/gtest.h>

#include "chain_graph.h"

using namespace fsc_filter_test;

namespace {

constexpr ElementEntry kSetup = ElementEntry::Setup;
constexpr ElementEntry kProcess = ElementEntry::Process;
constexpr ElementEntry kTeardown = ElementEntry::Teardown;

// Results are chained: A's grey image becomes B's input and B's becomes C's, while C has no result
// set and hands on what it got. Of the three frames, the first yields one round of Setup and the
// other two a round of Process each, nine calls in all.
TEST_F(ChainInGraph, SetupAtTheFirstFrameProcessAfterwardsTeardownAtDestruction) {
  Build(MakeRgbType(3, 64, 48), 3);
  IplImage* aResult = MakeGrey(64, 48);
  IplImage* bResult = MakeGrey(64, 48);
  a_.result = aResult;
  b_.result = bResult;
  for (const void* element : {&a_, &b_, &c_}) Append(element);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(3);

  IplImage* frame = FrameImage();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(log_, (CallLog{{&a_, kSetup, frame}, {&b_, kSetup, aResult}, {&c_, kSetup, bResult},
                           {&a_, kProcess, frame}, {&b_, kProcess, aResult}, {&c_, kProcess, bResult},
                           {&a_, kProcess, frame}, {&b_, kProcess, aResult}, {&c_, kProcess, bResult}}));
  std::vector<ReceivedFrame> frames = Frames();
  ASSERT_EQ(3u, frames.size());
  // The set-up frame's grey result is dropped, not drawn.
  EXPECT_TRUE(SameBytes(frames[0].data, SourceFrame(0)));

  // After set-up: B out, D in. A's result goes to C; D never gets Setup.
  log_.clear();
  Pipeline().RemoveElement(Address(&b_));
  Append(&d_);
  EXPECT_TRUE(log_.empty()) << "a chain edit calls no element";
  SendFrames(1);
  EXPECT_EQ(log_, (CallLog{{&a_, kProcess, frame}, {&c_, kProcess, aResult}, {&d_, kProcess, aResult}}));

  log_.clear();
  // The log belongs to the fixture, so it can still be read once the filter is gone. D is torn
  // down although it never got Setup, and A's result travels down the chain as it does in Process.
  DestroyFilter();
  EXPECT_EQ(log_, (CallLog{{&a_, kTeardown, frame}, {&c_, kTeardown, aResult},
                           {&d_, kTeardown, aResult}}));
}

TEST_F(ChainInGraph, DuplicatesAreCalledInEachPlaceAndRemovalTakesTheFirstOnly) {
  Build(MakeRgbType(3, 64, 48), 3);
  for (const void* element : {&a_, &b_, &a_}) Append(element);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(1);
  IplImage* frame = FrameImage();
  EXPECT_EQ(log_, (CallLog{{&a_, kSetup, frame}, {&b_, kSetup, frame}, {&a_, kSetup, frame}}));

  // The chain A, B, A becomes B, A: the earlier A goes and the later one keeps its place. Neither
  // has a result set, so both get the frame image itself.
  Pipeline().RemoveElement(Address(&a_));
  Pipeline().RemoveElement(Address(&c_));  // not in the chain: nothing changes
  log_.clear();
  SendFrames(1);
  EXPECT_EQ(log_, (CallLog{{&b_, kProcess, frame}, {&a_, kProcess, frame}}));

  log_.clear();
  DestroyFilter();
  EXPECT_EQ(log_, (CallLog{{&b_, kTeardown, frame}, {&a_, kTeardown, frame}}));
}

TEST_F(ChainInGraph, EmptyChainPassesFramesThroughAndTheFirstFrameThatMeetsAChainSetsUp) {
  Build(MakeRgbType(3, 64, 48), 3);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(2);
  // The frame image is made only when a frame meets an element, so two frames through an empty
  // chain leave none.
  EXPECT_EQ(nullptr, FrameImage());

  Append(&a_);
  SendFrames(2);
  IplImage* frame = FrameImage();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(log_, (CallLog{{&a_, kSetup, frame}, {&a_, kProcess, frame}}));

  // Cleared: frames pass untouched again, and the images stay.
  Pipeline().ClearElements();
  log_.clear();
  SendFrames(1);
  std::vector<ReceivedFrame> frames = Frames();
  ASSERT_EQ(5u, frames.size());
  // Five frames are two before the chain, two with it and one after clearing. Each is compared
  // with the pattern for its own start time, not for its place in the list, so the check does not
  // rest on how the source numbers frames across several sends.
  for (const ReceivedFrame& received : frames)
    EXPECT_TRUE(SameBytes(received.data, SourceFrame(FrameIndex(received))))
        << "frame " << FrameIndex(received);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(frame, FrameImage());
}

TEST_F(ChainInGraph, StopAndRunAgainDoesNotSetUpAgain) {
  Build(MakeRgbType(4, 64, 48), 4);
  Append(&a_);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(2);
  IplImage* frame = FrameImage();
  ASSERT_TRUE(SUCCEEDED(graph_.Stop()));
  ASSERT_TRUE(SUCCEEDED(graph_.Pause()));
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(2);
  // Four frames over two runs give one Setup and three Process calls; a second set-up after the
  // restart would appear as the third entry.
  EXPECT_EQ(log_, (CallLog{{&a_, kSetup, frame}, {&a_, kProcess, frame}, {&a_, kProcess, frame},
                           {&a_, kProcess, frame}}));
  EXPECT_EQ(frame, FrameImage());
}

TEST_F(ChainInGraph, NoCallAtAllWhenNoFrameMetTheChain) {
  Build(MakeRgbType(3, 64, 48), 3);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(2);  // empty chain
  Append(&a_);
  Append(&b_);
  // Both elements joined after the last frame, so neither was set up and destruction owes them no
  // Teardown.
  DestroyFilter();
  EXPECT_TRUE(log_.empty());
}

// Geometry of the frames that the in-place work is checked on.
struct InPlaceCase {
  const char* name;
  FrameGeometry geometry;
  bool show;
};

class ChainInPlace : public ChainInGraph, public testing::WithParamInterface<InPlaceCase> {};

TEST_P(ChainInPlace, FirstFrameCarriesTheSetupWorkAndLaterOnesTheProcessWork) {
  const FrameGeometry& g = GetParam().geometry;
  Build(MakeRgbType(g.bytesPerPixel, g.width, g.height), g.bytesPerPixel);
  Append(&painter_);
  Settings().show = GetParam().show;
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(3);

  // The first frame meets Setup alone and bears 0x11; the later ones meet Process and bear 0x22. A
  // first frame that got both calls would not match.
  std::vector<ReceivedFrame> frames = Frames();
  ASSERT_EQ(3u, frames.size());
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(SameBytes(frames[i].data, PaintedFrame(SourceFrame(i), g, i == 0 ? 0x11 : 0x22)))
        << "frame " << i;
}

// Rows of 321 pixels at 3 bytes take 963 bytes, no multiple of four; 320 pixels at 4 bytes take
// 1280, which is one. The expected bytes are the same whatever the show setting.
INSTANTIATE_TEST_SUITE_P(
    Frames, ChainInPlace,
    testing::Values(InPlaceCase{"Rgb24_321x240", {321, 240, 3}, true},
                    InPlaceCase{"Rgb32_320x240_ShowClear", {320, 240, 4}, false}),
    [](const testing::TestParamInfo<InPlaceCase>& info) { return info.param.name; });

TEST_F(ChainInGraph, ErrorOfAnElementLeavesTheFrameAsItStandsAndTheStreamGoesOn) {
  Build(MakeRgbType(3, 64, 48), 3);
  Append(&thrower_);
  Append(&a_);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  // Waiting for the graph's completion shows that the end of the stream gets through as well. The
  // thrower stands first, so A is not reached in any frame, not even for Setup.
  SendFramesToTheEnd(3);

  std::vector<ReceivedFrame> frames = Frames();
  ASSERT_EQ(3u, frames.size());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameBytes(frames[i].data, SourceFrame(i))) << "frame " << i;
  EXPECT_TRUE(log_.empty()) << "the error ends the sample's chain work";
}

}  // namespace
