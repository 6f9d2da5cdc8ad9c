// Splitting an image's work into parts that OpenCV's parallel loop may run
// at once. How many threads a picture's work pays for is the caller's
// choice (opencv_threadpool::ThreadLimit, see image_work.cpp).
#pragma once

#include <opencv2/core.hpp>

#include "threadpool_backend.h"

namespace imagefilter_xtra {

// Runs work(first, end) over [0, parts): in one call with one thread
// allowed here, otherwise over about `rangesPerThread` ranges per thread
// that may run at once.
template <class Work>
void ForEachPart(int parts, const Work& work, int rangesPerThread = 4) {
  const int threads = opencv_threadpool::ThreadsHere();
  if (parts < 2 || threads <= 1) {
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
  ForEachPart(image.rows, work, bandsPerThread);
}

}  // namespace imagefilter_xtra
