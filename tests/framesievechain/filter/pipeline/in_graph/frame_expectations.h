// The bytes that frames of an RGB connection should carry after the
// pipeline: the source's pattern, painted in place, or a grey picture drawn
// by copy or saturating add. Row padding is never part of the picture.
#pragma once

#include <windows.h>

#include <opencv2/core/core_c.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace fsc_filter_test {

struct FrameGeometry {
  int width;
  int height;
  int bytesPerPixel;
  int rowStride = 0;  // bytes per stored row where rows are wider than the picture

  // Bytes per stored row: the stride given, or the picture's bytes padded up
  // to a multiple of 4.
  int RowBytes() const { return rowStride != 0 ? rowStride : (width * bytesPerPixel + 3) / 4 * 4; }
};

// `frame` with each picture byte replaced by `byte(x, y, channel, old)`;
// y counts stored rows.
using PictureByte = std::function<BYTE(int x, int y, int channel, BYTE old)>;
std::vector<BYTE> MapPicture(std::vector<BYTE> frame, const FrameGeometry& geometry,
                             const PictureByte& byte);

std::vector<BYTE> PaintedFrame(std::vector<BYTE> frame, const FrameGeometry& geometry, BYTE value);

// `grey` drawn into every colour channel, by copy or added with saturation
// at 255; a fourth channel becomes opaque (255) either way.
std::vector<BYTE> DrawnFrame(std::vector<BYTE> frame, const FrameGeometry& geometry,
                             const IplImage& grey, bool mixed);

// Equal bytes, or the first difference and how many differ.
testing::AssertionResult SameBytes(const std::vector<BYTE>& actual,
                                   const std::vector<BYTE>& expected);

// A one-channel grey image made by the image library, of a pattern of its
// own; released with its holder.
class GreyPicture {
 public:
  GreyPicture(int width, int height);
  ~GreyPicture() { cvReleaseImage(&image_); }
  GreyPicture(const GreyPicture&) = delete;
  GreyPicture& operator=(const GreyPicture&) = delete;

  IplImage* Image() const { return image_; }

 private:
  IplImage* image_;
};

}  // namespace fsc_filter_test
