/*
 * Makes, checks and releases the pair of images for one frame geometry. MakeFrameImages tests the
 * geometry in 64-bit arithmetic before it allocates; FrameImageFits applies the size tests to
 * later samples, against the header already made. The frame header gets no pixels here, so its
 * data must be set before use.
 */
#include "frame_images.h"

#include <climits>
#include <cstdint>

namespace fsc_filter {

namespace {

constexpr int kMaxChannels = 4;

// Bytes that frames of `format` take in a buffer: every stored row.
std::int64_t FrameBytes(const FrameFormat& format) {
  return std::int64_t{format.rowBytes} * format.height;
}

// Whether rows of `format` hold the picture's pixels of `channels` bytes each.
bool RowsHoldPicture(const FrameFormat& format, long channels) {
  // Padding may be left over: 5 pixels of 3 bytes need 15 bytes of a 16-byte row.
  return std::int64_t{format.width} * channels <= format.rowBytes;
}

}  // namespace

bool MakeFrameImages(const FrameFormat& format, long channels, long bufferBytes,
                     FrameImages* images) {
  if (channels < 1 || channels > kMaxChannels || format.bitsPerPixel != 8 * channels)
    return false;
  if (!RowsHoldPicture(format, channels)) return false;
  const std::int64_t frameBytes = FrameBytes(format);
  if (frameBytes > INT_MAX || frameBytes > bufferBytes) return false;

  const CvSize size = cvSize(format.width, format.height);
  IplImage* frame = cvCreateImageHeader(size, IPL_DEPTH_8U, static_cast<int>(channels));
  IplImage* display = nullptr;
  try {
    display = cvCreateImage(size, IPL_DEPTH_8U, static_cast<int>(channels));
  } catch (...) {
    // The caller's slots are not filled yet, so the header would leak if it were not released
    // here.
    cvReleaseImageHeader(&frame);
    throw;
  }
  images->frame = frame;
  images->display = display;
  return true;
}

bool FrameImageFits(const IplImage& frame, const FrameFormat& format, long bufferBytes) {
  return frame.width == format.width && frame.height == format.height &&
         8 * frame.nChannels == format.bitsPerPixel && RowsHoldPicture(format, frame.nChannels) &&
         FrameBytes(format) <= bufferBytes;
}

void ReleaseFrameImages(FrameImages* images) {
  // Both release calls null the pointer they are given, so a second call does nothing.
  if (images->frame != nullptr) cvReleaseImageHeader(&images->frame);
  if (images->display != nullptr) cvReleaseImage(&images->display);
}

}  // namespace fsc_filter
