// Frame contents that tests can recognise: every frame differs from the
// others and from the frames of another seed.
#pragma once

#include <windows.h>

#include <vector>

#include "test_source.h"

namespace graph_test {

// A generator that fills frame n with PatternFrame(n, bytes, seed).
FrameGenerator PatternFrames(int seed = 0);
std::vector<BYTE> PatternFrame(int index, long bytes, int seed = 0);

}  // namespace graph_test
