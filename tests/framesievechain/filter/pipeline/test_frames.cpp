/*
 * Builds the media types, frame buffers and grey images that tests feed to the pipeline.
 * BitmapRowBytes is the shared rule for row length, and the header's image size and the sample
 * size both follow from it. The patterns are pure functions of position, so a test can make the
 * same bytes again for comparison.
 */
#include "test_frames.h"

#include <amvideo.h>
#include <dvdmedia.h>
#include <uuids.h>

namespace fsc_filter_test {

namespace {

BITMAPINFOHEADER BitmapHeader(int width, int height, int bitsPerPixel) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bitsPerPixel);
  header.biCompression = BI_RGB;
  // A negative height marks a top-down bitmap, but the size needs a positive row count. Widening
  // before the negation keeps the smallest int from overflowing.
  const long long rows = height < 0 ? -static_cast<long long>(height) : height;
  header.biSizeImage = static_cast<DWORD>(BitmapRowBytes(width, bitsPerPixel / 8) * rows);
  return header;
}

}  // namespace

TestConnection::TestConnection(int width, int height, int bitsPerPixel, FormatBlock block) {
  type.majortype = MEDIATYPE_Video;
  type.subtype = bitsPerPixel == 32 ? MEDIASUBTYPE_RGB32 : MEDIASUBTYPE_RGB24;
  type.bFixedSizeSamples = TRUE;
  const BITMAPINFOHEADER header = BitmapHeader(width, height, bitsPerPixel);
  type.lSampleSize = header.biSizeImage;
  switch (block) {
    case FormatBlock::VideoInfo: {
      format.resize(sizeof(VIDEOINFOHEADER));
      reinterpret_cast<VIDEOINFOHEADER*>(format.data())->bmiHeader = header;
      type.formattype = FORMAT_VideoInfo;
      break;
    }
    case FormatBlock::VideoInfo2: {
      format.resize(sizeof(VIDEOINFOHEADER2));
      reinterpret_cast<VIDEOINFOHEADER2*>(format.data())->bmiHeader = header;
      type.formattype = FORMAT_VideoInfo2;
      break;
    }
    case FormatBlock::None:
      // A block that a reader taking it for VIDEOINFOHEADER would misread.
      format.resize(sizeof(VIDEOINFOHEADER));
      reinterpret_cast<VIDEOINFOHEADER*>(format.data())->bmiHeader = header;
      type.formattype = FORMAT_None;
      break;
  }
  type.cbFormat = static_cast<ULONG>(format.size());
  // Taken only after the resize, which may move the buffer. The type points into this object's own
  // vector, so a copied connection would point into the other one's.
  type.pbFormat = format.data();
}

int BitmapRowBytes(int width, int bytesPerPixel) {
  // Adding 3 and then dividing and multiplying by 4 rounds up: 321 pixels at 3 bytes give 963,
  // then 966 / 4 = 241, then 964.
  return static_cast<int>((static_cast<long long>(width) * bytesPerPixel + 3) / 4 * 4);
}

std::vector<BYTE> PatternFrame(int rowBytes, int rows) {
  std::vector<BYTE> frame(static_cast<size_t>(rowBytes) * rows);
  // i * 7 alone would repeat every 256 bytes; the i / 251 term shifts it, so byte 0 is 0 but byte
  // 256 is 1.
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<BYTE>((i * 7 + i / 251) & 0xFF);
  return frame;
}

GreyImage::GreyImage(int width, int height)
    : image(cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, 1)) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image->imageData[y * image->widthStep + x] = static_cast<char>((x * 3 + y * 5) & 0xFF);
}

}  // namespace fsc_filter_test
