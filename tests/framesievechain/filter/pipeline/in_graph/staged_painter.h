// An element that works in place and paints the first frame, in Setup, with
// another value than the later ones, in Process. Defined in its own object
// file so that the pipeline reaches it only through its function table.
#pragma once

#include "image_filter.h"

namespace fsc_filter_test {

class StagedPainter : public fsc_filter::ImageFilter {
 public:
  StagedPainter(unsigned char setupValue, unsigned char processValue)
      : setupValue_(setupValue), processValue_(processValue) {}

  void Reserved() override {}
  IplImage* Setup(IplImage* image) override;
  IplImage* Process(IplImage* image) override;
  IplImage* Teardown(IplImage* image) override { return image; }  // the buffer may be gone

 private:
  unsigned char setupValue_, processValue_;
};

// Fills the picture bytes of `image`, row padding left alone.
void PaintPicture(IplImage* image, unsigned char value);

}  // namespace fsc_filter_test
