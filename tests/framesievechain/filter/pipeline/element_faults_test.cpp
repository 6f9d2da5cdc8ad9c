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

namespace {

// Ends the thread that calls its Process, in the middle of the chain work.
class ThreadEndingElement : public fsc::Element {
 public:
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return image; }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image*) override { ExitThread(0); }
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }
};

// Runs `work` on a thread of its own and waits, at most `patienceMs`, until
// that thread has ended; whether it did. A thread still running is left.
template <class Work>
DWORD WINAPI RunWork(void* work) {
  (*static_cast<Work*>(work))();
  return 0;
}
template <class Work>
bool EndsOnAThreadOfItsOwn(Work& work, DWORD patienceMs = INFINITE) {
  HANDLE thread = CreateThread(nullptr, 0, RunWork<Work>, &work, 0, nullptr);
  if (thread == nullptr) return false;
  const bool ended = WaitForSingleObject(thread, patienceMs) == WAIT_OBJECT_0;
  CloseHandle(thread);
  return ended;
}

// A streaming thread that an element ended holds the chain lock no more:
// the script thread's edits take it over instead of waiting for good, and
// the next streaming thread works on.
TEST(PipelineThreadEnd, EditsAndLaterSamplesDoNotWaitOnAThreadThatEndedInAnElement) {
  ThreadEndingElement ending;
  PaintingElement painter{7};
  ChainSettings settings;
  FramePipeline pipeline(settings);
  TestConnection connection{16, 4, 24};
  std::vector<BYTE> frame = PatternFrame(48, 4);
  pipeline.AppendElement(Address(&ending));
  auto stream = [&] { pipeline.ProcessSample(connection.type, frame.data(), long(frame.size())); };
  auto streamUntilTheThreadEnds = [&] {
    stream();  // set-up
    stream();  // Process ends the thread
  };
  ASSERT_TRUE(EndsOnAThreadOfItsOwn(streamUntilTheThreadEnds));

  auto edit = [&] {
    pipeline.ClearElements();
    pipeline.AppendElement(Address(&painter));
  };
  ASSERT_TRUE(EndsOnAThreadOfItsOwn(edit, 20000)) << "the edit waits on the thread that is gone";
  ASSERT_TRUE(EndsOnAThreadOfItsOwn(stream));
  EXPECT_EQ(frame, std::vector<BYTE>(frame.size(), 7)) << "the painter worked on the next sample";
}

}  // namespace
