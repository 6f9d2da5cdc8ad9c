// Splitting an image's work into parts that OpenCV's parallel loop may run
// at once, for pictures large enough to pay for threads.
#pragma once

#include <cstddef>

#include <opencv2/core.hpp>

namespace imagefilter_xtra {

// Pictures of fewer bytes (about 300 x 280 RGB24) are worked on by the
// calling thread alone: a loop over the pool costs more than it saves.
inline constexpr size_t kParallelBytes = 256 * 1024;

// Runs work(first, end) over [0, parts): in one call for a picture of
// `pictureBytes` below kParallelBytes or with one thread allowed, otherwise
// over about `rangesPerThread` ranges per thread that may run at once.
template <class Work>
void ForEachPart(int parts, size_t pictureBytes, const Work& work, int rangesPerThread = 4) {
  const int threads = cv::getNumThreads();
  if (parts < 2 || pictureBytes < kParallelBytes || threads <= 1) {
    work(0, parts);
    return;
  }
  cv::parallel_for_(
      cv::Range(0, parts), [&work](const cv::Range& range) { work(range.start, range.end); },
      double(rangesPerThread) * threads);
}

// The same over an image's rows.
template <class Work>
void ForEachBand(const cv::Mat& image, const Work& work, int bandsPerThread = 4) {
  ForEachPart(image.rows, image.total() * image.elemSize(), work, bandsPerThread);
}

}  // namespace imagefilter_xtra
