// The chain's grey result drawn back into the frame, by copy or by
// saturating add.
#pragma once

#include <opencv2/core/core_c.h>

namespace fsc_filter {

// Whether the image library labels `image` grey: its colour model and channel
// sequence read together as "GRAYGRAY" (case ignored), pixel-interleaved.
bool IsGreyImage(const IplImage& image);

// Draws the chain's result into the frame. A result that is the frame image
// is already there. A grey result of the frame's size goes into every colour
// channel (a fourth channel becomes 255), replacing the frame's bytes or,
// when `mixed`, added to them with saturation: byte for byte what converting
// it into the display image (cvCvtColor, CV_GRAY2BGR) and copying or adding
// that (cvCopy, cvAdd) gives. Plain 8-bit rows are drawn in one pass without
// the display image; other results, and those that share pixels with the
// frame, through the image library. Anything else, a null result of a faulty
// element included, is not drawn.
void DrawChainResult(const IplImage* result, IplImage* frame, IplImage* display, bool mixed);

}  // namespace fsc_filter
