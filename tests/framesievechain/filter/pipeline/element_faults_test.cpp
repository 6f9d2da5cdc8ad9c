// Elements that raise structured exceptions (an access violation, a C++
// exception of another compiler's runtime, a stack overflow) in each of their
// operations: the fault ends that call's chain work, the frame keeps what was
// done before it, the chain lock is free again, and the pipeline goes on.
#include <gtest/gtest.h>

#include <thread>

#include "frame_pipeline.h"
#include "test_elements.h"
#include "test_frames.h"

using namespace fsc_filter_test;

namespace {

struct FaultCase {
  const char* name;
  Fault fault;
  ElementEntry entry;
};

class PipelineElementFault : public testing::TestWithParam<FaultCase> {
 protected:
  void Push() { pipeline->ProcessSample(connection.type, frame.data(), long(frame.size())); }
  size_t Calls(ElementEntry entry) const {
    size_t calls = 0;
    for (const ElementCall& call : log) calls += call.entry == entry ? 1 : 0;
    return calls;
  }

  const FaultCase& c = GetParam();
  // Elements outlive the pipeline, whose destruction may call them.
  CallLog log;
  RecordingElement before{&log}, after{&log};
  FaultingElement faulting{c.fault, c.entry == ElementEntry::Setup,
                           c.entry == ElementEntry::Process,
                           c.entry == ElementEntry::Teardown};
  PaintingElement painter{7};
  ChainSettings settings;
  std::unique_ptr<FramePipeline> pipeline = std::make_unique<FramePipeline>(settings);
  TestConnection connection{16, 4, 24};
  std::vector<BYTE> frame = PatternFrame(48, 4);
};

TEST_P(PipelineElementFault, EndsThatCallsChainWorkAndTheChainGoesOn) {
  for (const void* element : {static_cast<const void*>(&before), static_cast<const void*>(&painter),
                              static_cast<const void*>(&faulting), static_cast<const void*>(&after)})
    pipeline->AppendElement(Address(element));
  Push();  // set-up
  Push();
  const std::vector<BYTE> painted(frame.size(), 7);
  EXPECT_EQ(frame, painted) << "the work before the fault stays in the frame";
  EXPECT_EQ(2, faulting.calls.load());
  // `before` got Setup and Process; `after` misses the call that faulted.
  const size_t afterCalls = c.entry == ElementEntry::Teardown ? 2 : 1;
  EXPECT_EQ(2 + afterCalls, Calls(ElementEntry::Setup) + Calls(ElementEntry::Process))
      << "the element after a fault is not called";

  // An edit from another thread finds the chain lock free.
  std::thread([&] { pipeline->RemoveElement(Address(&faulting)); }).join();
  log.clear();
  Push();
  EXPECT_EQ(2u, Calls(ElementEntry::Process)) << "the chain goes on without it";

  pipeline->AppendElement(Address(&faulting));
  pipeline->AppendElement(Address(&after));
  log.clear();
  pipeline.reset();  // the releasing thread's Teardown: before, after, faulting, after
  const size_t teardowns = c.entry == ElementEntry::Teardown ? 2 : 3;
  EXPECT_EQ(teardowns, Calls(ElementEntry::Teardown)) << "the element after a fault is not torn down";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PipelineElementFault,
    testing::Values(FaultCase{"AccessViolationInSetup", Fault::AccessViolation, ElementEntry::Setup},
                    FaultCase{"AccessViolationInProcess", Fault::AccessViolation, ElementEntry::Process},
                    FaultCase{"AccessViolationInTeardown", Fault::AccessViolation, ElementEntry::Teardown},
                    FaultCase{"ForeignExceptionInSetup", Fault::ForeignException, ElementEntry::Setup},
                    FaultCase{"ForeignExceptionInProcess", Fault::ForeignException, ElementEntry::Process},
                    FaultCase{"ForeignExceptionInTeardown", Fault::ForeignException,
                              ElementEntry::Teardown},
                    FaultCase{"StackOverflowInSetup", Fault::StackOverflow, ElementEntry::Setup},
                    FaultCase{"StackOverflowInProcess", Fault::StackOverflow, ElementEntry::Process},
                    FaultCase{"StackOverflowInTeardown", Fault::StackOverflow, ElementEntry::Teardown}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
