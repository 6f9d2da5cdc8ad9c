// The picture geometry that a video media type announces, read from its
// format block.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <optional>

namespace fsc_filter {

// The picture geometry that a video type announces in its format block.
struct FrameFormat {
  int width;         // picture columns: rcTarget's width, or biWidth where rcTarget is empty
  int height;        // picture rows: |biHeight|, stored either way up
  int bitsPerPixel;  // biBitCount
  int rowBytes;      // bytes per stored row: biWidth pixels padded up to a multiple of 4
  bool topDown;      // a negative biHeight: row 0 of the buffer is the picture's top row
};

// Reads the bitmap header and target rectangle of a FORMAT_VideoInfo or
// FORMAT_VideoInfo2 format block. A renderer that wants wider rows gives
// biWidth as its row pitch in pixels and the picture as rcTarget. Nothing for
// any other format type, a block too short for its header, a picture without
// rows or columns, or a target rectangle other than the first columns of
// every row.
std::optional<FrameFormat> ReadFrameFormat(const AM_MEDIA_TYPE& type);

}  // namespace fsc_filter
