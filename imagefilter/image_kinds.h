// The kinds that work in place on 8-bit pictures of 1, 3 or 4 channels
// (grey, BGR, BGRA): each changes the picture it is given, band by band
// (image_bands.h). Colour work reads the channels in OpenCV's order, blue
// first; a fourth channel is left as it is.
#pragma once

#include <opencv2/core.hpp>

#include "element_settings.h"
#include "image_blur.h"

namespace imagefilter_xtra {

// Left and right exchanged.
void Mirror(cv::Mat& image);
// Top and bottom exchanged.
void Flip(cv::Mat& image);
// Each block of block x block pixels, counted from the first row and
// column, takes the block's mean colour, rounded to the nearest byte
// (blocks at the far edges are cut).
void Pixelate(cv::Mat& image, int block);
// The classic sepia tone, a weighted sum of the colours per channel; a grey
// picture stays as it is.
void Sepia(cv::Mat& image);
// Each channel keeps `levels` values, evenly spread from 0 to 255.
void Posterize(cv::Mat& image, int levels);
// Saturation around the pixel's grey, then contrast around the middle
// (128) and brightness, then gamma; at the neutral settings nothing is
// touched. Settings as element_settings.h tells.
void Adjust(cv::Mat& image, const ElementSettings& settings);
// Unsharp mask: the picture plus amount / 100 times its difference from
// its blur of `radius`.
void Sharpen(cv::Mat& image, cv::Mat& blurred, BlurImages& work, int radius, int amount);

}  // namespace imagefilter_xtra
