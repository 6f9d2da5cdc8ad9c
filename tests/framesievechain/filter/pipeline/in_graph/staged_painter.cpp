#include "staged_painter.h"

#include <cstring>

namespace fsc_filter_test {

void PaintPicture(IplImage* image, unsigned char value) {
  for (int y = 0; y < image->height; ++y)
    std::memset(image->imageData + y * image->widthStep, value, image->width * image->nChannels);
}

IplImage* StagedPainter::Setup(IplImage* image) {
  PaintPicture(image, setupValue_);
  return image;
}

IplImage* StagedPainter::Process(IplImage* image) {
  PaintPicture(image, processValue_);
  return image;
}

}  // namespace fsc_filter_test
