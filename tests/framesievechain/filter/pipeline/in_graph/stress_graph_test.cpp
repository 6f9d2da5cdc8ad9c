// The chain edited from the script's thread while the graph streams: no
// crash, no deadlock, no call on an element once its removal has returned,
// and no edit that waits on a sample held downstream.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "chain_graph.h"

using namespace fsc_filter_test;

namespace {

TEST_F(ChainInGraph, ChainEditsWhileThousandsOfFramesStreamNeverReachARemovedElement) {
  constexpr int kFrames = 4000;
  Build(MakeRgbType(3, 32, 24), 3);
  lingering_[0].result = MakeGrey(32, 24);  // a grey result now and then, to draw
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  // The chain is not empty when the stream starts, however late this thread
  // gets to its edits.
  lingering_[1].inChain = true;
  Pipeline().AppendElement(Address(&lingering_[1]));
  int edits = 1;
  source_->StartFrames(kFrames, true);

  // This thread is the script's. Each element stands at most once in the
  // chain; `inChain` is cleared only after the edit that took it out returned.
  std::mt19937 random(2024);
  while (!sink_->WaitForFrames(kFrames, 0)) {
    const unsigned pick = random() % 24;
    if (pick == 0) {
      Pipeline().ClearElements();
      for (LingeringElement& element : lingering_) element.inChain = false;
    } else if (pick == 1) {
      Settings().show = !Settings().show.load();
      Settings().mixed = !Settings().mixed.load();
    } else {
      LingeringElement& element = lingering_[pick % lingering_.size()];
      if (element.inChain) {
        Pipeline().RemoveElement(Address(&element));
        element.inChain = false;
      } else {
        element.inChain = true;
        Pipeline().AppendElement(Address(&element));
      }
    }
    ++edits;
    // Edits at random points of the stream's work, not just after it let go.
    for (volatile unsigned step = random() % 8000; step > 0; step = step - 1) {
    }
  }
  EXPECT_EQ(S_OK, source_->WaitFrames());
  long code = 0;
  EXPECT_EQ(S_OK, graph_.WaitForCompletion(kPatienceMs, &code));
  EXPECT_EQ(EC_COMPLETE, code);

  int calls = 0;
  for (LingeringElement& element : lingering_) {
    EXPECT_EQ(0, element.callsOutOfChain);
    calls += element.calls;
  }
  EXPECT_GT(calls, 0) << "the stream never met a non-empty chain";
  EXPECT_GT(edits, 0);
  EXPECT_EQ(size_t(kFrames), sink_->Frames().size());
  ASSERT_TRUE(SUCCEEDED(graph_.Stop()));
}

// Runs `work` on a thread of its own, as the script's thread would.
class ScriptThread {
 public:
  template <class Work>
  explicit ScriptThread(Work work)
      : thread_([this, work] {
          CoInitializeEx(nullptr, COINIT_MULTITHREADED);
          work();
          CoUninitialize();
          std::lock_guard<std::mutex> hold(mutex_);
          done_ = true;
          finished_.notify_all();
        }) {}
  ~ScriptThread() { thread_.join(); }

  bool WaitDone(DWORD timeoutMs) {
    std::unique_lock<std::mutex> hold(mutex_);
    return finished_.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return done_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  std::thread thread_;
};

TEST_F(ChainInGraph, ChainEditsAfterAPauseDoNotWaitOnASampleHeldDownstream) {
  TestSinkOptions holding;
  holding.holdSamples = true;
  Build(MakeRgbType(3, 64, 48), 3, holding);
  Append(&a_);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  source_->StartFrames(2, false);
  // The first frame went through the chain work and is held in the sink.
  ASSERT_TRUE(sink_->WaitUntilHolding(kPatienceMs));

  HRESULT paused = E_FAIL;
  bool edited = false;
  {
    ScriptThread script([&] {
      paused = graph_.Pause();
      Pipeline().RemoveElement(Address(&a_));
      Pipeline().AppendElement(Address(&b_));
      Pipeline().ClearElements();
      Pipeline().AppendElement(Address(&c_));
      edited = true;
    });
    const bool done = script.WaitDone(kPatienceMs);
    EXPECT_TRUE(done) << "the pause or the chain edit waited on the held sample";
    EXPECT_TRUE(sink_->Holding()) << "the sample was let go before the edit completed";
    sink_->ReleaseHeldSamples();  // lets a blocked script thread end, too
  }
  EXPECT_TRUE(SUCCEEDED(paused));
  EXPECT_TRUE(edited);

  // The held frame goes on, and the next one meets the edited chain.
  EXPECT_EQ(S_OK, source_->WaitFrames());
  IplImage* frame = FrameImage();
  EXPECT_EQ(log_, (CallLog{{&a_, ElementEntry::Setup, frame},
                           {&c_, ElementEntry::Process, frame}}));
  EXPECT_EQ(2u, sink_->Frames().size());
  ASSERT_TRUE(SUCCEEDED(graph_.Stop()));
  OAFilterState state = State_Running;
  EXPECT_EQ(S_OK, graph_.State(kPatienceMs, &state));
  EXPECT_EQ(State_Stopped, state);
}

}  // namespace
