// The fault guard around element calls: structured exceptions of every kind
// come back as a failed call, the thread's exception frames are restored,
// and exceptions keep working on the thread afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "fault_guard.h"
#include "test_elements.h"

using namespace fsc_filter_test;

namespace {

void* ExceptionFrames() { return reinterpret_cast<NT_TIB*>(NtCurrentTeb())->ExceptionList; }

void Fails(void* fault) { RaiseFault(*static_cast<Fault*>(fault)); }
void Returns(void* called) { *static_cast<bool*>(called) = true; }

// An inner guard that catches its own fault, then the outer call faults.
void GuardsAndFails(void* fault) {
  EXPECT_FALSE(CallWithFaultGuard(Fails, fault));
  RaiseFault(*static_cast<Fault*>(fault));
}

class FaultGuard : public testing::TestWithParam<Fault> {};

TEST_P(FaultGuard, FaultEndsTheCallAndTheThreadGoesOn) {
  void* before = ExceptionFrames();
  Fault fault = GetParam();
  EXPECT_FALSE(CallWithFaultGuard(Fails, &fault));
  EXPECT_EQ(before, ExceptionFrames());
  EXPECT_FALSE(CallWithFaultGuard(GuardsAndFails, &fault)) << "nested guards";
  EXPECT_EQ(before, ExceptionFrames());

  bool called = false;
  EXPECT_TRUE(CallWithFaultGuard(Returns, &called));
  EXPECT_TRUE(called);
  EXPECT_EQ(before, ExceptionFrames());
  // Our own compiler's exceptions still find their handlers.
  EXPECT_THROW(throw std::runtime_error("after"), std::runtime_error);
}

TEST_P(FaultGuard, FaultOnAnotherThreadIsCaughtThere) {
  Fault fault = GetParam();
  bool caught = false;
  std::thread([&] { caught = !CallWithFaultGuard(Fails, &fault); }).join();
  EXPECT_TRUE(caught);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultGuard,
                         testing::ValuesIn(kEveryFault),
                         [](const testing::TestParamInfo<Fault>& info) {
                           return FaultName(info.param);
                         });

}  // namespace
