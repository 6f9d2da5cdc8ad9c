// The chain contract: which element gets which call, with which image, when.

#include <gtest/gtest.h>

#include <memory>

#include "frame_pipeline.h"
#include "test_elements.h"
#include "test_frames.h"

using namespace fsc_filter_test;

namespace {

constexpr ElementEntry kSetup = ElementEntry::Setup;
constexpr ElementEntry kProcess = ElementEntry::Process;
constexpr ElementEntry kTeardown = ElementEntry::Teardown;

class PipelineChain : public ::testing::Test {
 protected:
  void Push() { pipeline->ProcessSample(connection.type, frame.data(), long(frame.size())); }
  const IplImage* FrameImage() const { return pipeline->FrameImage(); }

  // Elements outlive the pipeline, whose destruction may call them.
  CallLog log;
  RecordingElement a{&log}, b{&log}, c{&log};
  FilterSettings settings;
  std::unique_ptr<FramePipeline> pipeline = std::make_unique<FramePipeline>(settings);
  TestConnection connection{16, 8, 24};
  std::vector<BYTE> frame = PatternFrame(48, 8);
};

TEST_F(PipelineChain, SetupAtTheFirstFrameThenProcessEachThreadingResultsInOrder) {
  GreyImage aResult(16, 8), bResult(16, 8);
  a.result = aResult.image;
  b.result = bResult.image;
  for (auto* element : {&a, &b, &c}) pipeline->AppendFilter(Address(element));

  Push();
  IplImage* frameImage = const_cast<IplImage*>(FrameImage());
  ASSERT_NE(frameImage, nullptr);
  EXPECT_EQ(log, (CallLog{{&a, kSetup, frameImage}, {&b, kSetup, aResult.image},
                          {&c, kSetup, bResult.image}}));

  log.clear();
  Push();
  Push();
  EXPECT_EQ(log, (CallLog{{&a, kProcess, frameImage}, {&b, kProcess, aResult.image},
                          {&c, kProcess, bResult.image}, {&a, kProcess, frameImage},
                          {&b, kProcess, aResult.image}, {&c, kProcess, bResult.image}}));
  EXPECT_EQ(FrameImage(), frameImage);

  log.clear();
  pipeline->RemoveFilter(Address(&b));
  EXPECT_TRUE(log.empty());
  Push();
  EXPECT_EQ(log, (CallLog{{&a, kProcess, frameImage}, {&c, kProcess, aResult.image}}));

  log.clear();
  pipeline.reset();
  EXPECT_EQ(log, (CallLog{{&a, kTeardown, frameImage}, {&c, kTeardown, aResult.image}}));
  for (auto* element : {&a, &b, &c}) EXPECT_EQ(element->reservedCalls, 0);
}

TEST_F(PipelineChain, RemoveFilterTakesOutOnlyTheFirstOfDuplicateEntries) {
  for (auto* element : {&a, &b, &a}) pipeline->AppendFilter(Address(element));
  Push();
  IplImage* frameImage = const_cast<IplImage*>(FrameImage());
  EXPECT_EQ(log, (CallLog{{&a, kSetup, frameImage}, {&b, kSetup, frameImage},
                          {&a, kSetup, frameImage}}));

  pipeline->RemoveFilter(Address(&a));
  pipeline->RemoveFilter(Address(&c));  // not in the chain: no change
  log.clear();
  Push();
  EXPECT_EQ(log, (CallLog{{&b, kProcess, frameImage}, {&a, kProcess, frameImage}}));
}

TEST_F(PipelineChain, DuplicateEntryIsCalledInEachPlaceAndTornDownTwice) {
  pipeline->AppendFilter(Address(&a));
  pipeline->AppendFilter(Address(&a));
  Push();
  Push();
  IplImage* frameImage = const_cast<IplImage*>(FrameImage());
  pipeline.reset();
  EXPECT_EQ(log, (CallLog{{&a, kSetup, frameImage}, {&a, kSetup, frameImage},
                          {&a, kProcess, frameImage}, {&a, kProcess, frameImage},
                          {&a, kTeardown, frameImage}, {&a, kTeardown, frameImage}}));
}

TEST_F(PipelineChain, ElementAppendedAfterSetUpGetsProcessAndTeardownButNeverSetup) {
  pipeline->AppendFilter(Address(&a));
  Push();
  pipeline->AppendFilter(Address(&b));
  EXPECT_EQ(log.size(), 1u);  // appending calls nothing
  Push();
  IplImage* frameImage = const_cast<IplImage*>(FrameImage());
  pipeline.reset();
  EXPECT_EQ(log, (CallLog{{&a, kSetup, frameImage}, {&a, kProcess, frameImage},
                          {&b, kProcess, frameImage}, {&a, kTeardown, frameImage},
                          {&b, kTeardown, frameImage}}));
}

TEST_F(PipelineChain, RemovedElementGetsNoTeardown) {
  pipeline->AppendFilter(Address(&a));
  pipeline->AppendFilter(Address(&b));
  Push();
  pipeline->RemoveFilter(Address(&a));
  IplImage* frameImage = const_cast<IplImage*>(FrameImage());
  log.clear();
  pipeline.reset();
  EXPECT_EQ(log, (CallLog{{&b, kTeardown, frameImage}}));
}

TEST_F(PipelineChain, NoCallAtAllWithoutAFrameThatMetTheChain) {
  Push();  // empty chain: no set-up
  pipeline->AppendFilter(Address(&a));
  pipeline.reset();
  EXPECT_TRUE(log.empty());
}

TEST_F(PipelineChain, ClearedChainPassesFramesUntouchedAndIsNotSetUpAgain) {
  PaintingElement painter(9);  // out of the chain before it goes
  pipeline->AppendFilter(Address(&a));
  pipeline->AppendFilter(Address(&painter));
  Push();
  const IplImage* frameImage = FrameImage();
  pipeline->ClearFilter();
  pipeline->ClearFilter();  // an empty chain stays empty

  const std::vector<BYTE> before = frame;
  Push();
  EXPECT_EQ(frame, before);
  EXPECT_EQ(FrameImage(), frameImage);

  log.clear();
  pipeline->AppendFilter(Address(&c));
  Push();
  EXPECT_EQ(log, (CallLog{{&c, kProcess, frameImage}}));
}

TEST_F(PipelineChain, AppendFilterOfZeroAddsNothing) {
  pipeline->AppendFilter(0);
  Push();
  EXPECT_EQ(FrameImage(), nullptr);  // the chain stayed empty

  pipeline->AppendFilter(Address(&a));
  pipeline->AppendFilter(0);
  pipeline->AppendFilter(Address(&b));
  Push();
  Push();
  IplImage* frameImage = const_cast<IplImage*>(FrameImage());
  EXPECT_EQ(log, (CallLog{{&a, kSetup, frameImage}, {&b, kSetup, frameImage},
                          {&a, kProcess, frameImage}, {&b, kProcess, frameImage}}));
}

TEST_F(PipelineChain, ElementOfAHandWrittenTableIsCalledByPosition) {
  CallLog handLog;
  HandBuiltElement element = MakeHandBuiltElement(&handLog);  // outlives the pipeline
  pipeline->AppendFilter(Address(&element));
  Push();
  Push();
  IplImage* frameImage = const_cast<IplImage*>(FrameImage());
  pipeline.reset();
  EXPECT_EQ(handLog, (CallLog{{&element, kSetup, frameImage}, {&element, kProcess, frameImage},
                              {&element, kTeardown, frameImage}}));
}

}  // namespace
