/*
 * Inverts a picture within its own buffer: an 8-bit value of 10 becomes 245.
 */
#include "in_place_filters.h"

#include <opencv2/core/core_c.h>

namespace imagefilters {

fsc::Image* InvertFilter::Invert(fsc::Image* image) noexcept {
  return Guarded(image, [](IplImage* picture) {
    cvNot(picture, picture);
    return picture;
  });
}

}  // namespace imagefilters
