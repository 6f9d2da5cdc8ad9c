// Times a FrameSieveChain chain from inside: two elements of xtrahost's own
// that follow the element contract, one that must stand first in the chain
// and one appended after the user's elements. Both hand on the image they
// get, so the chain's result is what it would be without them; the time
// between their calls on one frame is the chain's time for that frame, the
// set-up frame included. A frame that reaches the second without the first
// is not timed.
#pragma once

#include <windows.h>

#include "fsc_element.h"

namespace xtrahost {

class ChainTimer {
 public:
  ChainTimer();

  // The addresses to append: Start first, Stop last.
  void* StartElement() { return &start_; }
  void* StopElement() { return &stop_; }

  // Read once the stream has stopped.
  long FramesTimed() const { return frames_; }
  double SecondsPerFrame() const;

 private:
  // An element that hands on its image after marking the time with `Mark`.
  template <fsc::Image* (ChainTimer::*Mark)(fsc::Image*)>
  class Marker final : public fsc::Element {
   public:
    explicit Marker(ChainTimer& timer) : timer_(timer) {}
    fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override {
      return (timer_.*Mark)(image);
    }
    fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override {
      return (timer_.*Mark)(image);
    }
    fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }

   private:
    ChainTimer& timer_;
  };

  fsc::Image* Begin(fsc::Image* image);
  fsc::Image* End(fsc::Image* image);

  Marker<&ChainTimer::Begin> start_{*this};
  Marker<&ChainTimer::End> stop_{*this};
  LARGE_INTEGER frequency_;
  LONGLONG begun_ = 0;  // when the start element saw the frame in work; 0: none
  LONGLONG total_ = 0;
  long frames_ = 0;
};

}  // namespace xtrahost
