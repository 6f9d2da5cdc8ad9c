#include "threadpool_backend.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <exception>

#include <opencv2/core/utility.hpp>

#include "fault_guard.h"

namespace opencv_threadpool {
namespace {

// The slot of each thread's ThreadLimit, the limit itself (at least 1) while
// one lives and null otherwise: taken with the first back end, while the
// module loads, and given back as the module unloads.
struct LimitSlot {
  DWORD index = TlsAlloc();
  ~LimitSlot() {
    if (index != TLS_OUT_OF_INDEXES) TlsFree(index);
  }
};
DWORD LimitIndex() {
  static LimitSlot slot;
  return slot.index;
}

// This thread's ThreadLimit, or 0 for none.
int LimitHere() {
  const DWORD index = LimitIndex();
  return index == TLS_OUT_OF_INDEXES ? 0 : static_cast<int>(reinterpret_cast<intptr_t>(TlsGetValue(index)));
}

int Processors() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

// Each helper that starts asks for this many more, while parts are left:
// one submission costs the submitting thread tens of microseconds on a busy
// machine, so the caller makes few and the helpers share the rest, the
// helpers growing in number as a tree grows.
constexpr int kHelpersAskedByEach = 2;

// One loop: its parts go one at a time to whichever thread asks next. The
// first failure of a part stops the handing out; the parts begun finish.
struct Loop {
  int tasks;
  cv::parallel::ParallelForAPI::FN_parallel_for_body_cb_t body;
  void* data;
  PTP_WORK work = nullptr;
  std::atomic<int> unasked{0};  // helpers not submitted yet
  // Submissions under way, and whether the caller has stopped them: once
  // it has, and none is under way, the work object takes no more.
  std::atomic<int> asking{0};
  std::atomic<bool> closed{false};
  std::atomic<int> next{0};
  std::atomic<bool> faulted{false};
  std::atomic<bool> threw{false};
  std::exception_ptr thrown;  // written by the one thread that set `threw`

  void AskForHelpers(int count) noexcept {
    ++asking;
    for (int i = 0; i < count && !closed && next < tasks && unasked-- > 0; ++i)
      SubmitThreadpoolWork(work);
    --asking;
  }
  // After this, no helper submits again, so waiting for the work object's
  // callbacks waits for every one the loop will have.
  void StopAsking() noexcept {
    closed = true;
    while (asking != 0) Sleep(0);
  }
  void RunParts() noexcept {
    try {
      for (int part = next++; part < tasks; part = next++) body(part, part + 1, data);
    } catch (...) {
      next = tasks;
      if (!threw.exchange(true)) thrown = std::current_exception();
    }
  }
  // Every thread, the caller's too, runs its parts under a fault guard: a
  // fault must not leave this frame while other threads still use it.
  void RunPartsGuarded() noexcept {
    if (fsc_filter::CallWithFaultGuard([](void* loop) { static_cast<Loop*>(loop)->RunParts(); },
                                       this))
      return;
    next = tasks;
    faulted = true;
  }
};

void CALLBACK HelpWithLoop(PTP_CALLBACK_INSTANCE, void* context, PTP_WORK) {
  Loop* loop = static_cast<Loop*>(context);
  loop->AskForHelpers(kHelpersAskedByEach);
  loop->RunPartsGuarded();
}

}  // namespace

ThreadLimit::ThreadLimit(int threads) : before_(nullptr) {
  const DWORD index = LimitIndex();
  if (index == TLS_OUT_OF_INDEXES) return;
  before_ = TlsGetValue(index);
  TlsSetValue(index, reinterpret_cast<void*>(static_cast<intptr_t>(threads > 1 ? threads : 1)));
}

ThreadLimit::~ThreadLimit() {
  const DWORD index = LimitIndex();
  if (index != TLS_OUT_OF_INDEXES) TlsSetValue(index, before_);
}

int ThreadsHere() {
  const int threads = cv::getNumThreads(), limit = LimitHere();
  return limit > 0 && limit < threads ? limit : threads;
}

ThreadPoolBackend::ThreadPoolBackend() : threads_(Processors()) { LimitIndex(); }

int ThreadPoolBackend::setNumThreads(int threads) {
  threads_ = threads > 0 ? threads : Processors();
  return threads_;
}

void ThreadPoolBackend::parallel_for(int tasks, FN_parallel_for_body_cb_t body, void* data) {
  const int limit = LimitHere();
  int threads = limit > 0 && limit < threads_ ? limit : threads_;
  if (tasks < threads) threads = tasks;
  const int helpers = threads - 1;
  Loop loop{tasks, body, data};
  PTP_WORK work = helpers > 0 ? CreateThreadpoolWork(HelpWithLoop, &loop, nullptr) : nullptr;
  if (work == nullptr) {
    body(0, tasks, data);
    return;
  }
  loop.work = work;
  loop.unasked = helpers;
  loop.AskForHelpers(kHelpersAskedByEach);
  loop.RunPartsGuarded();
  // Every part is begun by now. Callbacks that have not started are waited
  // for too: they find every part begun and return at once. Cancelling them
  // instead leaves Wine's pool counting threads as busy that are not, so
  // that it starts a new thread for later submissions, up to its limit of
  // 500 within a few thousand loops.
  loop.StopAsking();
  WaitForThreadpoolWorkCallbacks(work, FALSE);
  CloseThreadpoolWork(work);
  if (loop.faulted) throw ParallelFault{EXCEPTION_ACCESS_VIOLATION};
  if (loop.threw) std::rethrow_exception(loop.thrown);
}

}  // namespace opencv_threadpool
