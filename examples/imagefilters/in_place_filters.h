// Elements that work in place on the image they get and return it.
#pragma once

#include "example_filter.h"

namespace imagefilters {

// Inverts every byte of the image within its geometry. The first frame is
// inverted by Setup, later ones by Process; Teardown touches no pixels, since
// the last frame's buffer may be gone by then.
class InvertFilter final : public ExampleFilter {
 public:
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return Invert(image); }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override { return Invert(image); }
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }

 private:
  static fsc::Image* Invert(fsc::Image* image) noexcept;
};

// Leaves the image as it is: the cost of a chain entry alone, for benchmarks.
class NothingFilter final : public ExampleFilter {
 public:
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return image; }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override { return image; }
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }
};

}  // namespace imagefilters
