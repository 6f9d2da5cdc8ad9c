/*
 * Converts pictures row by row between 24- and 32-bit layouts. CopyPicture looks up each row by
 * its distance from the top in both geometries, so differing row orders need no separate flip.
 */
#include "pixel_geometry.h"

#include <cstring>

namespace bmp {

void CopyRow(int width, int fromBytesPerPixel, const BYTE* in, int toBytesPerPixel, BYTE* out) {
  if (fromBytesPerPixel == toBytesPerPixel) {
    memcpy(out, in, static_cast<size_t>(width) * toBytesPerPixel);
    return;
  }
  for (int x = 0; x < width; ++x, in += fromBytesPerPixel, out += toBytesPerPixel) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    if (toBytesPerPixel == 4) out[3] = 0;
  }
}

void CopyPicture(const Geometry& from, const BYTE* pixels, const Geometry& to, BYTE* out) {
  const long rowBytes = static_cast<long>(to.width) * to.bytesPerPixel;
  for (int row = 0; row < to.height; ++row) {
    BYTE* line = out + to.RowOffset(row);
    CopyRow(to.width, from.bytesPerPixel, pixels + from.RowOffset(row), to.bytesPerPixel, line);
    // A 24-bit row 5 pixels wide has 15 bytes of pixels and 1 to clear.
    memset(line + rowBytes, 0, static_cast<size_t>(to.rowBytes - rowBytes));
  }
}

}  // namespace bmp
