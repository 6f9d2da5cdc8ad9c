#include "frame_images.h"

#include <climits>
#include <cstdint>

namespace {

constexpr int kMaxChannels = 4;

// Bytes per row as the image library pads them, which is also the stride of
// an uncompressed bitmap: a multiple of 4.
std::int64_t PaddedRowBytes(const FrameFormat& format, long channels) {
  return (std::int64_t{format.width} * channels + 3) / 4 * 4;
}

}  // namespace

bool MakeFrameImages(const FrameFormat& format, long channels, long bufferBytes,
                     FrameImages* images) {
  if (channels < 1 || channels > kMaxChannels || format.bitsPerPixel != 8 * channels)
    return false;
  const std::int64_t frameBytes = PaddedRowBytes(format, channels) * format.height;
  if (frameBytes > INT_MAX || frameBytes > bufferBytes) return false;

  const CvSize size = cvSize(format.width, format.height);
  IplImage* frame = cvCreateImageHeader(size, IPL_DEPTH_8U, static_cast<int>(channels));
  IplImage* display = nullptr;
  try {
    display = cvCreateImage(size, IPL_DEPTH_8U, static_cast<int>(channels));
  } catch (...) {
    cvReleaseImageHeader(&frame);
    throw;
  }
  images->frame = frame;
  images->display = display;
  return true;
}

bool FrameImageFits(const IplImage& frame, const FrameFormat& format, long bufferBytes) {
  return frame.width == format.width && frame.height == format.height &&
         8 * frame.nChannels == format.bitsPerPixel && frame.imageSize <= bufferBytes;
}

void ReleaseFrameImages(FrameImages* images) {
  if (images->frame != nullptr) cvReleaseImageHeader(&images->frame);
  if (images->display != nullptr) cvReleaseImage(&images->display);
}
