/*
 * Turns the bytes of a BMP file into its size and its picture rows, top row first, refusing the
 * file at the first rule it breaks. The checks run in file order, and later ones rely on values
 * that earlier ones have accepted. The caller learns of a refusal from the problem text alone.
 */
#include "bmp_reading.h"

#include <cstdint>
#include <cstring>

namespace bmp_test {

namespace {

// Copies the bytes out because a header field need not be aligned for its type. It checks no
// bounds, so the 54-byte test must come first.
template <class T>
T Field(const std::string& bytes, size_t offset) {
  T value;
  memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

BmpContents ParseBottomUpBmp(const std::string& bytes) {
  BmpContents bmp;
  auto Refuse = [&bmp](const char* why) {
    bmp.problem = why;
    return bmp;
  };
  if (bytes.size() < 54) return Refuse("shorter than its headers");
  if (bytes.compare(0, 2, "BM") != 0) return Refuse("no BM signature");
  if (Field<uint32_t>(bytes, 2) != bytes.size()) return Refuse("bfSize is not the file's size");
  if (Field<uint32_t>(bytes, 10) != 54) return Refuse("pixels not right after the headers");
  if (Field<uint32_t>(bytes, 14) != 40) return Refuse("not a BITMAPINFOHEADER");
  bmp.width = Field<int32_t>(bytes, 18);
  bmp.height = Field<int32_t>(bytes, 22);
  if (bmp.width <= 0 || bmp.height <= 0) return Refuse("not a bottom-up size");
  if (Field<uint16_t>(bytes, 26) != 1) return Refuse("planes is not 1");
  const int bits = Field<uint16_t>(bytes, 28);
  if (bits != 24 && bits != 32) return Refuse("neither 24 nor 32 bits");
  if (Field<uint32_t>(bytes, 30) != 0) return Refuse("not BI_RGB");
  bmp.bytesPerPixel = bits / 8;
  const size_t rowBytes = static_cast<size_t>(bmp.width) * bmp.bytesPerPixel;
  // Rounds up to a multiple of four: 63 row bytes give a stride of 64, and 64 stay 64.
  const size_t stride = (rowBytes + 3) / 4 * 4;
  if (bytes.size() != 54 + stride * bmp.height) return Refuse("not one padded row per line");
  if (Field<uint32_t>(bytes, 34) != stride * bmp.height) return Refuse("biSizeImage is wrong");
  bmp.rows.resize(bmp.height);
  for (int line = 0; line < bmp.height; ++line) {
    const size_t at = 54 + stride * line;
    for (size_t pad = rowBytes; pad < stride; ++pad)
      if (bytes[at + pad] != 0) return Refuse("padding is not zero");
    bmp.rows[bmp.height - 1 - line] = bytes.substr(at, rowBytes);  // the last line is the top
  }
  return bmp;
}

}  // namespace bmp_test
