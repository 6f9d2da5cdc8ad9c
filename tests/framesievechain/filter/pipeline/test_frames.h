#pragma once

// Synthetic video connections and frame buffers for the pipeline's tests.

#include <windows.h>
#include <strmif.h>

#include <opencv2/core/core_c.h>

#include <vector>

namespace fsc_filter_test {

enum class FormatBlock { VideoInfo, VideoInfo2, None };

// A connection media type with a format block of its own.
struct TestConnection {
  TestConnection(int width, int height, int bitsPerPixel,
                 FormatBlock block = FormatBlock::VideoInfo);
  TestConnection(const TestConnection&) = delete;
  TestConnection& operator=(const TestConnection&) = delete;

  AM_MEDIA_TYPE type{};
  std::vector<BYTE> format;
};

// Bytes per row of an uncompressed bitmap: width × bytes per pixel, padded
// up to a multiple of 4.
int BitmapRowBytes(int width, int bytesPerPixel);

// A frame of `rows` rows of `rowBytes` bytes each, filled with a pattern
// that differs from byte to byte.
std::vector<BYTE> PatternFrame(int rowBytes, int rows);

// A one-channel grey image made by the image library, filled with a
// pattern of its own. Released by the holder.
struct GreyImage {
  GreyImage(int width, int height);
  ~GreyImage() { cvReleaseImage(&image); }
  GreyImage(const GreyImage&) = delete;
  GreyImage& operator=(const GreyImage&) = delete;

  unsigned char At(int x, int y) const {
    return static_cast<unsigned char>(image->imageData[y * image->widthStep + x]);
  }

  IplImage* image;
};

}  // namespace fsc_filter_test
