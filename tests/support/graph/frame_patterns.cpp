/*
 * Computes frame bytes from frame index, byte offset and seed alone, so that a test can rebuild
 * any delivered frame and compare.
 */
#include "frame_patterns.h"

namespace graph_test {

namespace {

BYTE PatternByte(int index, long offset, int seed) {
  // The offset >> 8 term stops the pattern repeating every 256 bytes: in frame 1 with seed 0,
  // offset 0 gives 31 and offset 256 gives 32.
  return static_cast<BYTE>((index * 31 + offset * 7 + seed * 101 + (offset >> 8)) & 0xFF);
}

}  // namespace

FrameGenerator PatternFrames(int seed) {
  return [seed](int index, BYTE* data, long bytes) {
    for (long i = 0; i < bytes; ++i) data[i] = PatternByte(index, i, seed);
  };
}

std::vector<BYTE> PatternFrame(int index, long bytes, int seed) {
  std::vector<BYTE> frame(static_cast<size_t>(bytes));
  for (long i = 0; i < bytes; ++i) frame[static_cast<size_t>(i)] = PatternByte(index, i, seed);
  return frame;
}

}  // namespace graph_test
