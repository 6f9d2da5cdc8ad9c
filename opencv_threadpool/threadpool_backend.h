// OpenCV's parallel loops on the system thread pool (CreateThreadpoolWork
// and its kin, there since Windows Vista), for modules that a host loads and
// unloads at will.
//
// Each loop makes one work object and submits it once per helper thread
// (the caller a few times, each helper that starts a few more, while parts
// are left), runs parts of the loop itself as well, and, once every part
// is begun, stops the submitting and waits for every callback submitted to
// return (those not started yet find nothing left to do) before it closes
// the work object and returns. So no code of the module runs on a pool
// thread once a loop has returned, the pool keeps no more threads than the
// loops use at once, nothing is left to join when the module unloads (the
// pool's idle threads are the system's), and DllCanUnloadNow needs to count
// nothing here.
//
// A loop of fewer than two parts, or with one thread allowed, runs on the
// calling thread alone and touches no pool.
#pragma once

#include <opencv2/core/parallel/parallel_backend.hpp>

namespace opencv_threadpool {

// A structured exception (an access violation, a stack overflow, ...) raised
// inside a part of a loop that ran on a pool thread. Thrown on the thread
// that ran the loop, once every part has ended; a part that faults on the
// calling thread faults there as it would without threads.
struct ParallelFault {
  unsigned long code;
};

// While one lives, OpenCV's loops begun on this thread use at most
// `threads` threads, the calling thread's included (1: it alone): for work
// too small to pay for waking more. Limits held at once on one thread
// nest; the innermost counts.
class ThreadLimit {
 public:
  explicit ThreadLimit(int threads);
  ~ThreadLimit();
  ThreadLimit(const ThreadLimit&) = delete;
  ThreadLimit& operator=(const ThreadLimit&) = delete;

 private:
  void* before_;
};

// The threads a loop begun on this thread may use now: OpenCV's thread
// count, within this thread's ThreadLimit.
int ThreadsHere();

class ThreadPoolBackend final : public cv::parallel::ParallelForAPI {
 public:
  ThreadPoolBackend();

  void parallel_for(int tasks, FN_parallel_for_body_cb_t body, void* data) override;
  // 0: the parts do not learn which thread runs them.
  int getThreadNum() const override { return 0; }
  int getNumThreads() const override { return threads_; }
  // 0 or less: as many as the machine has processors.
  int setNumThreads(int threads) override;
  const char* getName() const override { return "system thread pool"; }

 private:
  int threads_;
};

}  // namespace opencv_threadpool
