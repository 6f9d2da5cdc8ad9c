// How many threads a loop on the system thread pool uses: within a
// ThreadLimit no more than it allows, the calling thread alone at 1, and
// the limit gone again once it ends; and loop after loop, the pool keeps
// no more threads than a loop uses.
#include <windows.h>
#include <tlhelp32.h>

#include <mutex>
#include <set>

#include <gtest/gtest.h>
#include <opencv2/core/utility.hpp>

#include "threadpool_backend.h"

namespace {

// The threads that ran the parts of one loop of 64 parts, each long enough
// (2 ms) that every thread the loop asks for gets some.
std::set<DWORD> ThreadsOfALoop() {
  std::mutex lock;
  std::set<DWORD> threads;
  cv::parallel_for_(cv::Range(0, 64), [&](const cv::Range& range) {
    for (int part = range.start; part < range.end; ++part) {
      Sleep(2);
      std::lock_guard<std::mutex> hold(lock);
      threads.insert(GetCurrentThreadId());
    }
  }, 64);
  return threads;
}

class ThreadLimitTest : public testing::Test {
 protected:
  // Eight threads whatever the machine has: the pool gives them on two
  // processors too, the parts being mostly asleep.
  void SetUp() override { cv::setNumThreads(8); }
  void TearDown() override { cv::setNumThreads(-1); }
};

TEST_F(ThreadLimitTest, ALoopUsesNoMoreThreadsThanTheLimitAllows) {
  for (int limit : {1, 2, 3}) {
    SCOPED_TRACE(limit);
    const opencv_threadpool::ThreadLimit hold(limit);
    EXPECT_EQ(opencv_threadpool::ThreadsHere(), limit);
    const std::set<DWORD> threads = ThreadsOfALoop();
    EXPECT_LE(threads.size(), size_t(limit));
    if (limit == 1) EXPECT_EQ(threads, std::set<DWORD>{GetCurrentThreadId()});
  }
}

TEST_F(ThreadLimitTest, TheInnermostLimitCountsAndEachEndGivesBackTheOneBefore) {
  EXPECT_EQ(opencv_threadpool::ThreadsHere(), 8);
  {
    const opencv_threadpool::ThreadLimit outer(1);
    {
      const opencv_threadpool::ThreadLimit inner(3);
      EXPECT_EQ(opencv_threadpool::ThreadsHere(), 3);
      EXPECT_LE(ThreadsOfALoop().size(), 3u);
    }
    EXPECT_EQ(opencv_threadpool::ThreadsHere(), 1);
    EXPECT_EQ(ThreadsOfALoop().size(), 1u);
  }
  EXPECT_EQ(opencv_threadpool::ThreadsHere(), 8);
  // Without a limit the loop takes more than one thread.
  EXPECT_GT(ThreadsOfALoop().size(), 1u);
}

TEST_F(ThreadLimitTest, ALimitAboveOpenCVsThreadCountLeavesTheCount) {
  const opencv_threadpool::ThreadLimit hold(50);
  EXPECT_EQ(opencv_threadpool::ThreadsHere(), 8);
  EXPECT_LE(ThreadsOfALoop().size(), 8u);
}

DWORD ThreadsOfThisProcess() {
  DWORD threads = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++threads;
  CloseHandle(snapshot);
  return threads;
}

// Thousands of short loops, as a few minutes of video make: some of each
// loop's submissions start after its parts are all taken.
TEST(ThreadPoolLoops, LoopAfterLoopThePoolKeepsNoMoreThreadsThanALoopUses) {
  cv::setNumThreads(15);
  const DWORD before = ThreadsOfThisProcess();
  volatile int sink = 0;
  for (int loop = 0; loop < 3000; ++loop)
    cv::parallel_for_(cv::Range(0, 16), [&](const cv::Range& parts) {
      for (int i = 0; i < 2000 * (parts.end - parts.start); ++i) sink = sink + i;
    }, 16);
  EXPECT_LE(ThreadsOfThisProcess(), before + 15 + 4);
  cv::setNumThreads(-1);
}

}  // namespace
