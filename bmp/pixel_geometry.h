// Where the pixels of an uncompressed RGB picture lie in memory: blue, green,
// red (and a fourth byte in 32-bit pictures) per pixel, rows of a given
// length, the top row first or last. DirectShow's DIB frames, BMP files and
// AVI frames are all pictures of this kind.
#pragma once

#include <windows.h>

namespace bmp {

struct Geometry {
  int width = 0;
  int height = 0;         // rows, always positive
  int bytesPerPixel = 3;  // 3 (RGB24) or 4 (RGB32)
  long rowBytes = 0;      // from one row's start to the next's; at least width * bytesPerPixel
  bool topDown = false;   // row 0 in memory is the picture's top row

  // Pictures of more than this many pixels a side are neither read nor written.
  static constexpr int kLargestSide = 16384;

  // Rows padded to 4 bytes, as BMP and AVI files and DirectShow's frames hold them.
  static long PaddedRowBytes(int width, int bytesPerPixel) {
    return (static_cast<long>(width) * bytesPerPixel + 3) & ~3L;
  }
  static Geometry Padded(int width, int height, int bytesPerPixel, bool topDown) {
    return {width, height, bytesPerPixel, PaddedRowBytes(width, bytesPerPixel), topDown};
  }

  long Bytes() const { return rowBytes * height; }
  // Offset of the picture's row `row` (0 at the top).
  long RowOffset(int row) const { return rowBytes * (topDown ? row : height - 1 - row); }
};

// The picture `pixels`, laid out as `from` says, into `out` laid out as `to`
// (the same width and height): each row in its place for `to`'s row order,
// blue, green and red of each pixel copied, a fourth byte copied between
// 32-bit pictures and written as zero into a 32-bit picture from a 24-bit
// one, and the bytes past each row's pixels zero.
void CopyPicture(const Geometry& from, const BYTE* pixels, const Geometry& to, BYTE* out);

// One row of `width` pixels from `fromBytesPerPixel` to `toBytesPerPixel`,
// as CopyPicture converts it (no padding written).
void CopyRow(int width, int fromBytesPerPixel, const BYTE* in, int toBytesPerPixel, BYTE* out);

}  // namespace bmp
