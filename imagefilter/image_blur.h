// The blur of "blur" and "sharpen": three passes of a box filter, standing
// for the Gaussian over (2 * radius + 1) pixels square that OpenCV would use
// (the sigma OpenCV gives that size); the three boxes' widths are chosen so
// that their variances add up to the Gaussian's. Each pass runs along the
// rows and then down the columns as running sums, so the cost does not grow
// with the radius: the rows' passes run down the columns of the picture
// turned on its diagonal.
#pragma once

#include <opencv2/core.hpp>

namespace imagefilter_xtra {

// The three box widths (odd) for `radius`.
void BoxWidths(int radius, int widths[3]);

// The blur's work memory, made as needed and kept for the next frame: each
// the size of the picture, carved into the tiles that the passes work on.
struct BlurImages {
  cv::Mat tiles, spares;
};

// Blurs `image` in place: the three passes along the rows, each mean
// rounded to the nearest byte, then the three down the columns.
void BoxBlur(cv::Mat& image, BlurImages& work, int radius);

}  // namespace imagefilter_xtra
