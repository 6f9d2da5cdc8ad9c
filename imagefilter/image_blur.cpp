#include "image_blur.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

#include "image_bands.h"

namespace imagefilter_xtra {
namespace {

constexpr int kPasses = 3;

// One box pass from `from` into `to`, band by band. A band reads the rows
// beyond its own from the whole picture (a band is a part of it, not an
// image with borders of its own), so bands give what one pass over all
// rows gives.
void BoxPass(const cv::Mat& from, cv::Mat& to, int width) {
  ForEachBand(from, [&](int first, int end) {
    cv::Mat target = to.rowRange(first, end);
    if (width == 1)
      from.rowRange(first, end).copyTo(target);
    else
      cv::boxFilter(from.rowRange(first, end), target, -1, cv::Size(width, width),
                    cv::Point(-1, -1), true, cv::BORDER_REFLECT_101);
  });
}

}  // namespace

void BoxWidths(int radius, int widths[3]) {
  // OpenCV's sigma for a Gaussian of 2 * radius + 1 pixels.
  const double sigma = 0.3 * (radius - 1) + 0.8;
  const double variance = sigma * sigma;
  const double ideal = std::sqrt(12.0 * variance / kPasses + 1.0);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  if (lower < 1) lower = 1;
  // How many of the passes take the lower width, the others lower + 2.
  const double atLower = (12.0 * variance - kPasses * lower * lower - 4.0 * kPasses * lower -
                          3.0 * kPasses) / (-4.0 * lower - 4.0);
  const int lowerPasses = static_cast<int>(std::lround(atLower));
  for (int i = 0; i < kPasses; ++i) widths[i] = i < lowerPasses ? lower : lower + 2;
}

void BoxBlur(cv::Mat& image, cv::Mat& scratch, int radius) {
  int widths[kPasses];
  BoxWidths(radius, widths);
  scratch.create(image.size(), image.type());
  // image -> scratch -> image -> scratch, then back into the image.
  BoxPass(image, scratch, widths[0]);
  BoxPass(scratch, image, widths[1]);
  BoxPass(image, scratch, widths[2]);
  ForEachBand(image, [&](int first, int end) {
    scratch.rowRange(first, end).copyTo(image.rowRange(first, end));
  });
}

}  // namespace imagefilter_xtra
