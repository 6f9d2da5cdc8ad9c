// Elements that work in place on the image they get and return it.
#pragma once

#include "example_filter.h"

namespace imagefilters {

// Inverts every byte of the image within its geometry. The first frame is
// inverted by Setup, later ones by Process; Teardown touches no pixels, since
// the last frame's buffer may be gone by then.
class InvertFilter final : public ExampleFilter {
 public:
  IplImage* Setup(IplImage* image) override { return Invert(image); }
  IplImage* Process(IplImage* image) override { return Invert(image); }
  IplImage* Teardown(IplImage* image) override { return image; }

 private:
  static IplImage* Invert(IplImage* image) noexcept;
};

// Leaves the image as it is: the cost of a chain entry alone, for benchmarks.
class NothingFilter final : public ExampleFilter {
 public:
  IplImage* Setup(IplImage* image) override { return image; }
  IplImage* Process(IplImage* image) override { return image; }
  IplImage* Teardown(IplImage* image) override { return image; }
};

}  // namespace imagefilters
