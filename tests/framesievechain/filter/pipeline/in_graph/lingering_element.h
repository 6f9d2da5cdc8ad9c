// An element for the threading tests that stays a while in each call and
// checks, at the start and again at the end, that its owner still counts it
// in the chain. So it catches a call that is still running when its removal
// returns, not only one that starts afterwards. Defined in its own object
// file, reached only through its function table.
#pragma once

#include <atomic>

#include "image_filter.h"

namespace fsc_filter_test {

class LingeringElement : public fsc_filter::ImageFilter {
 public:
  void Reserved() override {}
  IplImage* Setup(IplImage* image) override { return Visit(image); }
  IplImage* Process(IplImage* image) override { return Visit(image); }
  IplImage* Teardown(IplImage* image) override { return image; }

  std::atomic<bool> inChain{false};  // set before appending, cleared after removal returned
  std::atomic<int> calls{0};
  std::atomic<int> callsOutOfChain{0};
  IplImage* result = nullptr;  // null: the image it got

 private:
  IplImage* Visit(IplImage* image);
};

}  // namespace fsc_filter_test
