/*
 * Works out the bytes a frame should hold after the pipeline and compares them with those
 * received. PaintedFrame and DrawnFrame both go through MapPicture, which walks the picture bytes
 * of its own copy of the frame and lets a callback choose each new value. Padding therefore keeps
 * the source's bytes, and SameBytes, which compares whole buffers, also catches a stray write
 * there.
 */
#include "frame_expectations.h"

#include <algorithm>

namespace fsc_filter_test {

std::vector<BYTE> MapPicture(std::vector<BYTE> frame, const FrameGeometry& geometry,
                             const PictureByte& byte) {
  const int rowBytes = geometry.RowBytes();
  for (int y = 0; y < geometry.height; ++y)
    for (int x = 0; x < geometry.width; ++x)
      for (int channel = 0; channel < geometry.bytesPerPixel; ++channel) {
        // at() throws if the geometry outgrows the frame. With 321 RGB24 pixels a row has 963
        // picture bytes in 964, so byte 963 is skipped and row 1 starts at 964.
        BYTE& at = frame.at(size_t(y) * rowBytes + x * geometry.bytesPerPixel + channel);
        at = byte(x, y, channel, at);
      }
  return frame;
}

std::vector<BYTE> PaintedFrame(std::vector<BYTE> frame, const FrameGeometry& geometry, BYTE value) {
  return MapPicture(std::move(frame), geometry, [value](int, int, int, BYTE) { return value; });
}

std::vector<BYTE> DrawnFrame(std::vector<BYTE> frame, const FrameGeometry& geometry,
                             const IplImage& grey, bool mixed) {
  return MapPicture(std::move(frame), geometry, [&](int x, int y, int channel, BYTE old) {
    // The cast keeps grey values above 127 from turning negative where char is signed; added to
    // 200, a grey of 100 gives 255, not 300.
    const int drawn =
        channel < 3 ? static_cast<unsigned char>(grey.imageData[y * grey.widthStep + x]) : 255;
    return BYTE(mixed ? std::min(old + drawn, 255) : drawn);
  });
}

testing::AssertionResult SameBytes(const std::vector<BYTE>& actual,
                                   const std::vector<BYTE>& expected) {
  if (actual.size() != expected.size())
    return testing::AssertionFailure() << actual.size() << " bytes, expected " << expected.size();
  size_t first = 0, differing = 0;
  for (size_t i = 0; i < actual.size(); ++i)
    if (actual[i] != expected[i] && differing++ == 0) first = i;
  if (differing == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differing << " bytes differ, the first at " << first << ": "
                                     << int(actual[first]) << ", expected " << int(expected[first]);
}

GreyPicture::GreyPicture(int width, int height)
    : image_(cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, 1)) {
  // Rows are widthStep apart, which can exceed the width. Values wrap at 256: x = 43, y = 1 gives
  // 258, stored as 2.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image_->imageData[y * image_->widthStep + x] = static_cast<char>((x * 5 + y * 3 + 40) & 0xFF);
}

}  // namespace fsc_filter_test
