#include "chain_timer.h"

namespace xtrahost {

ChainTimer::ChainTimer() { QueryPerformanceFrequency(&frequency_); }

// Both run on the streaming thread, one frame at a time under the chain lock.
fsc::Image* ChainTimer::Begin(fsc::Image* image) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  begun_ = now.QuadPart;
  return image;
}

fsc::Image* ChainTimer::End(fsc::Image* image) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // A frame that met no start element is not timed.
  if (begun_ == 0) return image;
  total_ += now.QuadPart - begun_;
  begun_ = 0;
  ++frames_;
  return image;
}

double ChainTimer::SecondsPerFrame() const {
  if (frames_ == 0) return 0;
  return static_cast<double>(total_) / frequency_.QuadPart / frames_;
}

}  // namespace xtrahost
