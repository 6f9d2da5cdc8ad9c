// The settings that host scripts give the filter (Alignment, Show, Mixed),
// read by the pipeline and the pins while frames stream.
#pragma once

#include <windows.h>

#include <atomic>

namespace fsc_filter {

// What host scripts set on the filter while frames may stream. Each value is
// written by the script thread and read, on its own and without a lock, by
// the streaming thread (the pipeline) and by the pins' type checks.
struct ChainSettings {
  // Bytes per pixel, one 8-bit channel each, of the frames worked on: 3
  // selects RGB24, 4 RGB32, any other value lets every video subtype through.
  std::atomic<LONG> alignment{3};
  std::atomic<bool> show{true};    // draw the chain's grey result into the frame
  std::atomic<bool> mixed{false};  // when drawing, add it instead of copying it
};

}  // namespace fsc_filter
