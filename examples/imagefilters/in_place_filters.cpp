#include "in_place_filters.h"

IplImage* InvertFilter::Invert(IplImage* image) noexcept {
  return Guarded(image, [image] {
    cvNot(image, image);
    return image;
  });
}
