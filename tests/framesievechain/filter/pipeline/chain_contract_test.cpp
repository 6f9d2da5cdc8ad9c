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
  ChainSettings settings;
  std::unique_ptr<FramePipeline> pipeline = std::make_unique<FramePipeline>(settings);
  TestConnection connection{16, 8, 24};
  std::vector<BYTE> frame = PatternFrame(48, 8);
};

TEST_F(PipelineChain, SetupAtTheFirstFrameThenProcessEachThreadingResultsInOrder) {
  GreyImage aResult(16, 8), bResult(16, 8);
  a.result = aResult.image;
  b.result = bResult.image;
  for (auto* element : {&a, &b, &c}) pipeline->AppendElement(Address(element));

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
  pipeline->RemoveElement(Address(&b));
  EXPECT_TRUE(log.empty());
  Push();
  EXPECT_EQ(log, (CallLog{{&a, kProcess, frameImage}, {&c, kProcess, aResult.image}}));

  log.clear();
  pipeline.reset();
  EXPECT_EQ(log, (CallLog{{&a, kTeardown, frameImage}, {&c, kTeardown, aResult.image}}));
  for (auto* element : {&a, &b, &c}) EXPECT_EQ(element->reservedCalls, 0);
}

TEST_F(PipelineChain, RemoveFilterTakesOutOnlyTheFirstOfDuplicateEntries) {
  for (auto* element : {&a, &b, &a}) pipeline->AppendElement(Address(element));
  Push();
  IplImage* frameImage = const_cast<IplImage*>(FrameImage());
  EXPECT_EQ(log, (CallLog{{&a, kSetup, frameImage}, {&b, kSetup, frameImage},
                          {&a, kSetup, frameImage}}));

  pipeline->RemoveElement(Address(&a));
  pipeline->RemoveElement(Address(&c));  // not in the chain: no change
  log.clear();
  Push();
  EXPECT_EQ(log, (CallLog{{&b, kProcess, frameImage}, {&a, kProcess, frameImage}}));
}

TEST_F(PipelineChain, DuplicateEntryIsCalledInEachPlaceAndTornDownTwice) {
  pipeline->AppendElement(Address(&a));
  pipeline->AppendElement(Address(&a));
  Push();
  Push();
  IplImage* frameImage = const_cast<IplImage*>(FrameImage());
  pipeline.reset();
  EXPECT_EQ(log, (CallLog{{&a, kSetup, frameImage}, {&a, kSetup, frameImage},
                          {&a, kProcess, frameImage}, {&a, kProcess, frameImage},
                          {&a, kTeardown, frameImage}, {&a, kTeardown, frameImage}}));
}

TEST_F(PipelineChain, ElementAppendedAfterSetUpGetsProcessAndTeardownButNeverSetup) {
  pipeline->AppendElement(Address(&a));
  Push();
  pipeline->AppendElement(Address(&b));
  EXPECT_EQ(log.size(), 1u);  // appending calls nothing
  Push();
  IplImage* frameImage = const_cast<IplImage*>(FrameImage());
  pipeline.reset();
  EXPECT_EQ(log, (CallLog{{&a, kSetup, frameImage}, {&a, kProcess, frameImage},
                          {&b, kProcess, frameImage}, {&a, kTeardown, frameImage},
                          {&b, kTeardown, frameImage}}));
}

TEST_F(PipelineChain, RemovedElementGetsNoTeardown) {
  pipeline->AppendElement(Address(&a));
  pipeline->AppendElement(Address(&b));
  Push();
  pipeline->RemoveElement(Address(&a));
  IplImage* frameImage = const_cast<IplImage*>(FrameImage());
  log.clear();
  pipeline.reset();
  EXPECT_EQ(log, (CallLog{{&b, kTeardown, frameImage}}));
}

TEST_F(PipelineChain, NoCallAtAllWithoutAFrameThatMetTheChain) {
  Push();  // empty chain: no set-up
  pipeline->AppendElement(Address(&a));
  pipeline.reset();
  EXPECT_TRUE(log.empty());
}

TEST_F(PipelineChain, ClearedChainPassesFramesUntouchedAndIsNotSetUpAgain) {
  PaintingElement painter(9);  // out of the chain before it goes
  pipeline->AppendElement(Address(&a));
  pipeline->AppendElement(Address(&painter));
  Push();
  const IplImage* frameImage = FrameImage();
  pipeline->ClearElements();
  pipeline->ClearElements();  // an empty chain stays empty

  const std::vector<BYTE> before = frame;
  Push();
  EXPECT_EQ(frame, before);
  EXPECT_EQ(FrameImage(), frameImage);

  log.clear();
  pipeline->AppendElement(Address(&c));
  Push();
  EXPECT_EQ(log, (CallLog{{&c, kProcess, frameImage}}));
}

TEST_F(PipelineChain, AppendFilterOfZeroAddsNothing) {
  pipeline->AppendElement(0);
  Push();
  EXPECT_EQ(FrameImage(), nullptr);  // the chain stayed empty

  pipeline->AppendElement(Address(&a));
  pipeline->AppendElement(0);
  pipeline->AppendElement(Address(&b));
  Push();
  Push();
  IplImage* frameImage = const_cast<IplImage*>(FrameImage());
  EXPECT_EQ(log, (CallLog{{&a, kSetup, frameImage}, {&b, kSetup, frameImage},
                          {&a, kProcess, frameImage}, {&b, kProcess, frameImage}}));
}

TEST_F(PipelineChain, ElementOfAHandWrittenTableIsCalledByPosition) {
  CallLog handLog;
  HandBuiltElement element = MakeHandBuiltElement(&handLog);  // outlives the pipeline
  pipeline->AppendElement(Address(&element));
  Push();
  Push();
  IplImage* frameImage = const_cast<IplImage*>(FrameImage());
  pipeline.reset();
  EXPECT_EQ(handLog, (CallLog{{&element, kSetup, frameImage}, {&element, kProcess, frameImage},
                              {&element, kTeardown, frameImage}}));
}

}  // namespace
