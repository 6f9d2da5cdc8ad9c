// The base of this module's elements. fsc::Element (fsc_element.h) lays out
// the entries that the chain calls by position (0 to 3); the virtual
// destructor declared here comes after them in the table, so
// DestroyImageFilter can free every kind without moving Setup, Process or
// Teardown. The elements work with OpenCV, on the chain's image as
// IplImage (fsc_opencv.h).
//
// The chain's caller may be compiled by anyone, so no C++ exception may leave
// an entry: Guarded runs the work and, should it throw, hands on the image it
// got, which is always a valid result.
#pragma once

#include <opencv2/core/types_c.h>

#include "fsc_opencv.h"

namespace imagefilters {

class ExampleFilter : public fsc::Element {
 public:
  virtual ~ExampleFilter() = default;

 protected:
  // Runs `work` on the image as IplImage and hands on its result.
  template <class Work>
  static fsc::Image* Guarded(fsc::Image* image, Work work) noexcept {
    if (image == nullptr) return image;
    try {
      return fsc::AsImage(work(fsc::AsIplImage(image)));
    } catch (...) {
      return image;
    }
  }
};

}  // namespace imagefilters
