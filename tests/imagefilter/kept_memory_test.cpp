// OpenCV's picture memory kept for the next frame: a block let go comes
// back for a picture it fits, and only then; what is kept stays within its
// limits and is given back when asked; threads never share a block.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include <opencv2/core.hpp>

#include "kept_memory.h"

using imagefilter_xtra::KeptMemory;

namespace {

cv::Mat PictureOf(const KeptMemory& memory, int rows, int cols, int type = CV_8UC3) {
  cv::Mat picture;
  picture.allocator = const_cast<KeptMemory*>(&memory);
  picture.create(rows, cols, type);
  return picture;
}

class KeptMemoryTest : public testing::Test {
 protected:
  void TearDown() override { memory.Trim(); }
  KeptMemory memory;
};

TEST_F(KeptMemoryTest, IsTheModulesAllocatorForOpenCVsPictures) {
  EXPECT_EQ(cv::Mat::getDefaultAllocator(), &imagefilter_xtra::ModuleKeptMemory());
}

TEST_F(KeptMemoryTest, APictureLetGoLendsItsMemoryToTheNextThatFits) {
  cv::Mat frame = PictureOf(memory, 1080, 1920);
  const uchar* first = frame.data;
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 64, 0u);
  frame.release();
  EXPECT_GE(memory.KeptBytes(), size_t(1080) * 1920 * 3);
  // The same size, and a part of a frame a few rows shorter, take it.
  EXPECT_EQ(PictureOf(memory, 1080, 1920).data, first);
  EXPECT_EQ(PictureOf(memory, 1070, 1920).data, first);
}

TEST_F(KeptMemoryTest, ABlockFarLargerOrSmallerThanThePictureStaysKept) {
  PictureOf(memory, 1080, 1920).release();
  const size_t kept = memory.KeptBytes();
  cv::Mat smaller = PictureOf(memory, 240, 320);  // 225 KB against 6 MB
  EXPECT_EQ(memory.KeptBytes(), kept);
  cv::Mat larger = PictureOf(memory, 2160, 3840);
  EXPECT_EQ(memory.KeptBytes(), kept);
}

TEST_F(KeptMemoryTest, SmallPicturesAreNeverKept) {
  PictureOf(memory, 100, 100).release();  // 30,000 bytes
  EXPECT_EQ(memory.KeptBytes(), 0u);
}

TEST_F(KeptMemoryTest, WhatIsKeptStaysWithinItsBytesAndBlocks) {
  {
    std::vector<cv::Mat> frames;
    for (int i = 0; i < 20; ++i) frames.push_back(PictureOf(memory, 1080, 1920));  // 119 MB
  }
  EXPECT_LE(memory.KeptBytes(), KeptMemory::kKeptBytes);
  EXPECT_GT(memory.KeptBytes(), KeptMemory::kKeptBytes / 2);
  memory.Trim();
  {
    std::vector<cv::Mat> parts;
    // 300,000 bytes each, kept in blocks of five steps of 64 KB.
    for (int i = 0; i < 2 * KeptMemory::kKeptBlocks; ++i) parts.push_back(PictureOf(memory, 100, 1000));
  }
  EXPECT_EQ(memory.KeptBytes(), size_t(KeptMemory::kKeptBlocks) * 5 * 64 * 1024);
}

TEST_F(KeptMemoryTest, TrimGivesEverythingBackAndCloseKeepsNothingMore) {
  PictureOf(memory, 1080, 1920).release();
  PictureOf(memory, 720, 1280).release();
  EXPECT_GT(memory.KeptBytes(), 0u);
  memory.Trim();
  EXPECT_EQ(memory.KeptBytes(), 0u);
  cv::Mat lastFrame = PictureOf(memory, 720, 1280);
  memory.Close();
  lastFrame.release();
  EXPECT_EQ(memory.KeptBytes(), 0u);
  EXPECT_NE(PictureOf(memory, 720, 1280).data, nullptr);
}

// Threads make, fill, check and let go pictures of sizes that share blocks:
// a block handed to two threads at once shows as another thread's bytes.
TEST_F(KeptMemoryTest, ThreadsNeverShareABlock) {
  constexpr int kThreads = 8, kRounds = 300;
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        cv::Mat part = PictureOf(memory, 90 + (round + t) % 7, 1920);
        part.setTo(cv::Scalar::all(t + 1));
        std::this_thread::yield();
        if (cv::countNonZero(part.reshape(1) != t + 1) != 0) ++wrong[t];
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
  EXPECT_LE(memory.KeptBytes(), KeptMemory::kKeptBytes);
}

}  // namespace
