// The geometry of one uncompressed RGB video frame as DirectShow carries it:
// a DIB with rows padded to 4 bytes, bottom-up unless marked top-down (a
// negative height in its bitmap header).
#pragma once

#include <windows.h>

#include <optional>

#include "frame_timing.h"
#include "media_type.h"
#include "pixel_geometry.h"

namespace xtrahost {

struct FrameLayout {
  int width = 0;
  int height = 0;         // rows, always positive
  int bytesPerPixel = 3;  // 3 (RGB24) or 4 (RGB32)
  bool topDown = false;   // row 0 of the buffer is the picture's top row

  // Frames of more than this many pixels a side are refused.
  static constexpr int kLargestSide = bmp::Geometry::kLargestSide;

  long Stride() const { return bmp::Geometry::PaddedRowBytes(width, bytesPerPixel); }
  long FrameBytes() const { return Stride() * height; }
  // Offset of the picture's row `row` (0 at the top) in the buffer.
  long RowOffset(int row) const { return Stride() * (topDown ? row : height - 1 - row); }
  // Where this frame's pixels lie, for the BMP files and the rows' copying.
  bmp::Geometry PixelGeometry() const {
    return bmp::Geometry::Padded(width, height, bytesPerPixel, topDown);
  }

  // The bitmap header of this picture stored bottom-up, as in BMP and AVI files.
  BITMAPINFOHEADER BottomUpHeader() const;
  // An RGB24 or RGB32 video type with a VideoInfo block, at 30 frames a second.
  dshow::CMediaType MediaType() const;
  // The layout of an RGB24 or RGB32 video type with a VideoInfo or VideoInfo2
  // block; nothing for any other type or an unusable geometry.
  static std::optional<FrameLayout> Of(const AM_MEDIA_TYPE& type);
};

// The player graph's reading of a type's time per frame, and 30 frames a second.
using player_graph::FrameDurationOf;
using player_graph::kFrameDuration;

// The frame `pixels`, laid out as `layout` says, into `out` as a bottom-up
// DIB (layout.FrameBytes() bytes) with zeros in the rows' padding: the row
// order of BMP and AVI files.
void CopyBottomUp(const FrameLayout& layout, const BYTE* pixels, BYTE* out);

}  // namespace xtrahost
