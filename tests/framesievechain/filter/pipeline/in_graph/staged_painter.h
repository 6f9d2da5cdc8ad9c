// An element that works in place and paints the first frame, in Setup, with
// another value than the later ones, in Process. Defined in its own object
// file so that the pipeline reaches it only through its function table.
#pragma once

#include <opencv2/core/types_c.h>

#include "fsc_opencv.h"

namespace fsc_filter_test {

class StagedPainter : public fsc::Element {
 public:
  StagedPainter(unsigned char setupValue, unsigned char processValue)
      : setupValue_(setupValue), processValue_(processValue) {}

  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override;
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override;
  // The buffer may be gone.
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }

 private:
  unsigned char setupValue_, processValue_;
};

// Fills the picture bytes of `image`, row padding left alone.
void PaintPicture(IplImage* image, unsigned char value);

}  // namespace fsc_filter_test
