#pragma once

#include <opencv2/core/core_c.h>

// Whether the image library labels `image` grey: its colour model and channel
// sequence read together as "GRAYGRAY" (case ignored), pixel-interleaved.
bool IsGreyImage(const IplImage& image);

// Draws the chain's result into the frame. A result that is the frame image
// is already there. A grey result of the frame's size is converted into the
// display image and copied onto the frame, or added with saturation when
// `mixed`. Anything else, a null result of a faulty element included, is not
// drawn.
void DrawChainResult(const IplImage* result, IplImage* frame, IplImage* display, bool mixed);
