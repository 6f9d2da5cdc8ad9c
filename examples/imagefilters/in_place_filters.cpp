#include "in_place_filters.h"

namespace imagefilters {

IplImage* InvertFilter::Invert(IplImage* image) noexcept {
  return Guarded(image, [image] {
    cvNot(image, image);
    return image;
  });
}

}  // namespace imagefilters
