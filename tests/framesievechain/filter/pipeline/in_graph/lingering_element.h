// An element for the threading tests that stays a while in each call and
// checks, at the start and again at the end, that its owner still counts it
// in the chain. So it catches a call that is still running when its removal
// returns, not only one that starts afterwards. Defined in its own object
// file, reached only through its function table.
#pragma once

#include <atomic>

#include <opencv2/core/types_c.h>

#include "fsc_opencv.h"

namespace fsc_filter_test {

class LingeringElement : public fsc::Element {
 public:
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return Visit(image); }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override { return Visit(image); }
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }

  std::atomic<bool> inChain{false};  // set before appending, cleared after removal returned
  std::atomic<int> calls{0};
  std::atomic<int> callsOutOfChain{0};
  IplImage* result = nullptr;  // null: the image it got

 private:
  fsc::Image* Visit(fsc::Image* image);
};

}  // namespace fsc_filter_test
