// An element that faults on every frame while the graph streams: each fault
// is caught on the streaming thread, however often it comes, every frame goes
// on downstream as it came, the script thread's chain edits return, and a
// fault in its Teardown ends only that call.
#include <windows.h>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "chain_graph.h"

using namespace fsc_filter_test;
using graph_test::ReceivedFrame;

namespace {

// Whether `edit`, run on a thread of its own as the script's thread would,
// returned within the patience. A thread that is still waiting is left.
template <class Edit>
bool ReturnsFromTheScriptThread(Edit edit) {
  std::packaged_task<void()> task(edit);
  std::future<void> done = task.get_future();
  std::thread(std::move(task)).detach();
  return done.wait_for(std::chrono::milliseconds(kPatienceMs)) == std::future_status::ready;
}

class EveryFrameFault : public ChainInGraph, public testing::WithParamInterface<Fault> {};

TEST_P(EveryFrameFault, EveryFrameGoesOnAndTheChainCanBeEdited) {
  constexpr int kFrames = 100;
  FaultingElement faulting(GetParam(), /*inSetup=*/true, /*inProcess=*/true, /*inTeardown=*/true);
  Build(MakeRgbType(3, 32, 24), 3);
  Append(&faulting);
  Append(&painter_);  // never reached while the faulting element stands first
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  source_->StartFrames(kFrames, false);
  ASSERT_TRUE(sink_->WaitForFrames(kFrames, kPatienceMs)) << "the stream stopped";
  ASSERT_EQ(S_OK, source_->WaitFrames());
  EXPECT_EQ(kFrames, faulting.calls.load()) << "one fault per frame";

  ASSERT_TRUE(ReturnsFromTheScriptThread([this] { Pipeline().ClearElements(); }));
  Append(&painter_);
  SendFramesToTheEnd(2);

  const std::vector<ReceivedFrame> frames = Frames();
  ASSERT_EQ(size_t(kFrames + 2), frames.size());
  for (int i = 0; i < kFrames; ++i)
    ASSERT_TRUE(SameBytes(frames[i].data, SourceFrame(i))) << "frame " << i << " as it came";
  const FrameGeometry g{32, 24, 3};
  for (int i = kFrames; i < kFrames + 2; ++i)
    EXPECT_TRUE(SameBytes(frames[i].data, PaintedFrame(SourceFrame(i), g, 0x22))) << "frame " << i;
  EXPECT_EQ(kFrames, faulting.calls.load());

  Append(&faulting);
  DestroyFilter();  // its Teardown faults on the releasing thread
  EXPECT_EQ(kFrames + 1, faulting.calls.load());
}

INSTANTIATE_TEST_SUITE_P(Faults, EveryFrameFault, testing::ValuesIn(kEveryFault),
                         [](const testing::TestParamInfo<Fault>& info) {
                           return FaultName(info.param);
                         });

// Elements whose failing calls have unwind handlers of their own.
enum class Unwinder { SehFrameOfItsOwn, DestructorsOfAnMsvcElement };

// The MSVC-ABI element module, loaded from beside the test program.
class MsvcElementModule {
 public:
  MsvcElementModule() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    *(wcsrchr(path, L'\\') + 1) = 0;
    library_ = LoadLibraryW((std::wstring(path) + L"unwinding_element_msvc.dll").c_str());
  }
  ~MsvcElementModule() {
    if (library_) FreeLibrary(library_);
  }
  LONG_PTR Address() const { return Call("ExampleElementAddress"); }
  long Unwound() const { return Call("UnwoundCount"); }

 private:
  long Call(const char* name) const {
    auto function = reinterpret_cast<long(__cdecl*)()>(
        reinterpret_cast<void*>(GetProcAddress(library_, name)));
    return function ? function() : 0;
  }
  HMODULE library_ = nullptr;
};

class UnwindHandlers : public ChainInGraph, public testing::WithParamInterface<Unwinder> {
 protected:
  ~UnwindHandlers() override { DestroyFilter(); }  // before the module goes
  LONG_PTR ElementAddress() const {
    return GetParam() == Unwinder::SehFrameOfItsOwn ? Address(&seh_) : msvc_.Address();
  }
  long Unwound() const {
    return GetParam() == Unwinder::SehFrameOfItsOwn ? seh_.unwound.load() : msvc_.Unwound();
  }

  SehFrameElement seh_;
  MsvcElementModule msvc_;
};

// The guard runs them, on every frame, before it ends the call.
TEST_P(UnwindHandlers, RunWhenTheGuardEndsEachCall) {
  constexpr int kFrames = 10;
  ASSERT_NE(ElementAddress(), 0) << "the element's module is not there";
  Build(MakeRgbType(3, 32, 24), 3);
  Pipeline().AppendElement(ElementAddress());
  Append(&painter_);  // never reached
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFramesToTheEnd(kFrames);
  EXPECT_EQ(kFrames, Unwound()) << "one unwinding per failed call";
  const std::vector<ReceivedFrame> frames = Frames();
  ASSERT_EQ(size_t(kFrames), frames.size());
  for (int i = 0; i < kFrames; ++i)
    EXPECT_TRUE(SameBytes(frames[i].data, SourceFrame(i))) << "frame " << i;
}

const Unwinder kUnwinders[] = {
    Unwinder::SehFrameOfItsOwn,
#ifdef MSVC_UNWINDING_ELEMENT
    Unwinder::DestructorsOfAnMsvcElement,
#endif
};
INSTANTIATE_TEST_SUITE_P(Elements, UnwindHandlers, testing::ValuesIn(kUnwinders),
                         [](const testing::TestParamInfo<Unwinder>& info) {
                           return info.param == Unwinder::SehFrameOfItsOwn
                                      ? "SehFrameOfItsOwn"
                                      : "DestructorsOfAnMsvcElement";
                         });

}  // namespace
