// The blur of "blur" and "sharpen": three passes of a box filter, whose cost
// does not grow with the radius, standing for the Gaussian over
// (2 * radius + 1) pixels square that OpenCV would use (the sigma OpenCV
// gives that size). The three boxes' widths are chosen so that their
// variances add up to the Gaussian's.
#pragma once

#include <opencv2/core.hpp>

namespace imagefilter_xtra {

// The three box widths (odd) for `radius`.
void BoxWidths(int radius, int widths[3]);

// Blurs `image` in place; `scratch` is the work image, made as needed.
void BoxBlur(cv::Mat& image, cv::Mat& scratch, int radius);

}  // namespace imagefilter_xtra
