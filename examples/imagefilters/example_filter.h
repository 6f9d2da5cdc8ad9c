// The base of this module's elements. ImageFilter lays out the entries that
// the chain calls by position (0 to 3); the virtual destructor declared here
// comes after them in the table, so DestroyImageFilter can free every kind
// without moving Setup, Process or Teardown.
//
// The chain's caller may be compiled by anyone, so no C++ exception may leave
// an operation: Guarded runs the work and, should it throw, hands on the
// image it got, which is always a valid result.
#pragma once

#include "image_filter.h"

namespace imagefilters {

class ExampleFilter : public fsc_filter::ImageFilter {
 public:
  virtual ~ExampleFilter() = default;
  void Reserved() override {}

 protected:
  template <class Work>
  static IplImage* Guarded(IplImage* image, Work work) noexcept {
    if (image == nullptr) return image;
    try {
      return work();
    } catch (...) {
      return image;
    }
  }
};

}  // namespace imagefilters
