// BMP files of uncompressed 24- and 32-bit pictures: written bottom-up with
// rows padded to 4 bytes and zeros in the padding, read in either row order
// with every header value checked against the file. Failures are thrown as
// bmp::Error with a message that names the file (UTF-8) and what failed.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pixel_geometry.h"

namespace bmp {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, std::string refusal = {})
      : std::runtime_error(message), refusal_(std::move(refusal)) {}
  // For a file that was read but is not a picture read here, why not ("too
  // short", "no BM signature", ...); empty when the file system failed.
  const std::string& Refusal() const { return refusal_; }

 private:
  std::string refusal_;
};

// The bits per pixel of a written file.
enum class Depth {
  kFrames,  // the frame's own: 24 or 32
  kRgb24,   // 24; a 32-bit frame's fourth bytes are left out
};

// Writes the frame `pixels`, laid out as `frame` says, as the BMP file
// `path`, replacing a file of that name only once the new one is whole: it
// is built beside `path` (building_file.h) and then given its name. Throws
// "cannot create PATH (error N)" when the file cannot be made (`path` a
// folder, read-only, or in a folder that cannot be written) and "cannot
// write PATH (error N)" when it cannot be written whole; either way a file
// named `path` stays as it was and no part of the new one is left. A frame
// of no size, of sides past kLargestSide, of another depth or with rows
// shorter than its pixels is refused before any file is touched.
void Write(const std::wstring& path, const Geometry& frame, const BYTE* pixels, Depth depth);

// A picture as it lay in its file: the rows in the file's order and padding.
struct Picture {
  Geometry geometry;
  std::vector<BYTE> pixels;  // geometry.Bytes() bytes
};

// The geometry of the BMP file at `path`, checked against the file's size.
// Throws "cannot open PATH (error N)", "cannot read PATH", or a refusal:
// "PATH is not an uncompressed 24- or 32-bit BMP picture: WHY".
Geometry ReadGeometry(const std::wstring& path);
Picture Read(const std::wstring& path);

}  // namespace bmp
