#pragma once

// Elements that cost nothing themselves, defined apart from the benchmark so
// that they are reached only through their function tables.

#include <opencv2/core/types_c.h>

#include "fsc_opencv.h"

namespace bench {

// Works in place and changes nothing.
class NothingElement : public fsc::Element {
 public:
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return image; }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override;
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }
};

// Returns a grey image made beforehand.
class FixedResultElement : public fsc::Element {
 public:
  explicit FixedResultElement(IplImage* result) : result_(fsc::AsImage(result)) {}
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image*) override { return result_; }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override;
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image*) override { return result_; }

 private:
  fsc::Image* result_;
};

}  // namespace bench
