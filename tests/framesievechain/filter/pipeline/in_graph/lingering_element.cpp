#include "lingering_element.h"

namespace fsc_filter_test {

namespace {
constexpr int kLingerSteps = 4000;  // a few microseconds: edits meet calls in progress
}  // namespace

fsc::Image* LingeringElement::Visit(fsc::Image* image) {
  ++calls;
  bool outOfChain = !inChain;
  for (volatile int step = 0; step < kLingerSteps; step = step + 1) {
  }
  outOfChain = outOfChain || !inChain;
  if (outOfChain) ++callsOutOfChain;
  return result != nullptr ? fsc::AsImage(result) : image;
}

}  // namespace fsc_filter_test
