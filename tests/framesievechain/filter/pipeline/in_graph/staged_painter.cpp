/*
 * Fills an image's picture bytes row by row, stepping by widthStep so that padding stays
 * untouched; Setup and Process differ only in the value they paint.
 */
#include "staged_painter.h"

#include <cstring>

namespace fsc_filter_test {

void PaintPicture(IplImage* image, unsigned char value) {
  for (int y = 0; y < image->height; ++y)
    std::memset(image->imageData + y * image->widthStep, value, image->width * image->nChannels);
}

fsc::Image* StagedPainter::Setup(fsc::Image* image) {
  PaintPicture(fsc::AsIplImage(image), setupValue_);
  return image;
}

fsc::Image* StagedPainter::Process(fsc::Image* image) {
  PaintPicture(fsc::AsIplImage(image), processValue_);
  return image;
}

}  // namespace fsc_filter_test
