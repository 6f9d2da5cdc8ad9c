// Times a FrameSieveChain chain from inside: two elements of xtrahost's own
// that follow the element contract, one appended before the user's elements
// and one after. Both hand on the image they get, so the chain's result is
// what it would be without them; the time between their calls on one frame
// is the chain's time for that frame, the set-up frame included.
#pragma once

#include <windows.h>

#include "image_filter.h"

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
  template <IplImage* (ChainTimer::*Mark)(IplImage*)>
  class Marker final : public fsc_filter::ImageFilter {
   public:
    explicit Marker(ChainTimer& timer) : timer_(timer) {}
    void Reserved() override {}
    IplImage* Setup(IplImage* image) override { return (timer_.*Mark)(image); }
    IplImage* Process(IplImage* image) override { return (timer_.*Mark)(image); }
    IplImage* Teardown(IplImage* image) override { return image; }

   private:
    ChainTimer& timer_;
  };

  IplImage* Begin(IplImage* image);
  IplImage* End(IplImage* image);

  Marker<&ChainTimer::Begin> start_{*this};
  Marker<&ChainTimer::End> stop_{*this};
  LARGE_INTEGER frequency_;
  LONGLONG begun_ = 0;
  LONGLONG total_ = 0;
  long frames_ = 0;
};

}  // namespace xtrahost
