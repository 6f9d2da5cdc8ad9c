// fsc_opencv.h: the chain's image as OpenCV's, for code that works on it
// with OpenCV's C interface (the chain itself, elements that use OpenCV).
// fsc::Image is IplImage field for field, so one is the other's address.
#pragma once

#include <opencv2/core/types_c.h>

#include <cstddef>

#include "fsc_element.h"

namespace fsc {

static_assert(sizeof(Image) == sizeof(IplImage), "fsc::Image is IplImage");
static_assert(offsetof(Image, nChannels) == offsetof(IplImage, nChannels), "IplImage layout");
static_assert(offsetof(Image, colorModel) == offsetof(IplImage, colorModel), "IplImage layout");
static_assert(offsetof(Image, width) == offsetof(IplImage, width), "IplImage layout");
static_assert(offsetof(Image, roi) == offsetof(IplImage, roi), "IplImage layout");
static_assert(offsetof(Image, imageData) == offsetof(IplImage, imageData), "IplImage layout");
static_assert(offsetof(Image, widthStep) == offsetof(IplImage, widthStep), "IplImage layout");
static_assert(offsetof(Image, imageDataOrigin) == offsetof(IplImage, imageDataOrigin),
              "IplImage layout");

inline IplImage* AsIplImage(Image* image) { return reinterpret_cast<IplImage*>(image); }
inline const IplImage* AsIplImage(const Image* image) {
  return reinterpret_cast<const IplImage*>(image);
}
inline Image* AsImage(IplImage* image) { return reinterpret_cast<Image*>(image); }

}  // namespace fsc
