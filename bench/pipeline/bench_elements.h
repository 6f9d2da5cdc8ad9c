#pragma once

// Elements that cost nothing themselves, defined apart from the benchmark so
// that they are reached only through their function tables.

#include "image_filter.h"

namespace bench {

// Works in place and changes nothing.
class NothingElement : public fsc_filter::ImageFilter {
 public:
  void Reserved() override {}
  IplImage* Setup(IplImage* image) override { return image; }
  IplImage* Process(IplImage* image) override;
  IplImage* Teardown(IplImage* image) override { return image; }
};

// Returns a grey image made beforehand.
class FixedResultElement : public fsc_filter::ImageFilter {
 public:
  explicit FixedResultElement(IplImage* result) : result_(result) {}
  void Reserved() override {}
  IplImage* Setup(IplImage* image) override { return result_; }
  IplImage* Process(IplImage* image) override;
  IplImage* Teardown(IplImage* image) override { return result_; }

 private:
  IplImage* result_;
};

}  // namespace bench
