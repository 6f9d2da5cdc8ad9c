// The images the pipeline keeps for one frame geometry: the frame image over
// each sample's buffer and the display image the drawing converts into.
#pragma once

#include <opencv2/core/core_c.h>

#include "frame_format.h"

namespace fsc_filter {

// The two images of the pipeline: the frame image, a header over each
// sample's buffer, and the display image with pixels of its own, both with
// the frame's size and `channels` 8-bit channels.
struct FrameImages {
  IplImage* frame = nullptr;
  IplImage* display = nullptr;
};

// Makes both images for frames of `format` wrapped with `channels` channels.
// Makes nothing and returns false when such images would not fit the
// frames: a channel count that is not the format's bytes per pixel, or a
// buffer of `bufferBytes` shorter than the format's rows.
bool MakeFrameImages(const FrameFormat& format, long channels, long bufferBytes,
                     FrameImages* images);

// Whether a sample of `format` with `bufferBytes` bytes can be wrapped by the
// frame image made earlier, with the format's row step.
bool FrameImageFits(const IplImage& frame, const FrameFormat& format, long bufferBytes);

// Releases the frame image's header (its pixels belong to a sample) and the
// display image with its pixels; clears both slots.
void ReleaseFrameImages(FrameImages* images);

}  // namespace fsc_filter
