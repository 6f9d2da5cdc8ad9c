// BMP files of uncompressed 24- and 32-bit pictures: written bottom-up with
// rows padded to 4 bytes, read in either row order.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "frame_layout.h"

namespace xtrahost {

// A file that is not a BMP this code reads, or cannot be read or written.
class BmpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A picture as it lay in its file: the rows in the file's order and padding.
struct BmpPicture {
  FrameLayout layout;
  std::vector<BYTE> pixels;  // layout.FrameBytes() bytes
};

// Writes the frame `pixels`, laid out as `layout` says, as a bottom-up BMP
// of the same bit depth; padding bytes are written as zeros.
void WriteBmp(const std::wstring& path, const FrameLayout& layout, const BYTE* pixels);

// The geometry of the BMP file at `path`, checked against its size.
FrameLayout ReadBmpLayout(const std::wstring& path);
BmpPicture ReadBmp(const std::wstring& path);

}  // namespace xtrahost
