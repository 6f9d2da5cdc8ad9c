#pragma once

#include <windows.h>
#include <strmif.h>

#include <optional>

// The picture geometry that a video connection announces in its bitmap header.
struct FrameFormat {
  int width;         // biWidth
  int height;        // |biHeight|: rows, whichever way they are stored
  int bitsPerPixel;  // biBitCount
};

// The bitmap header of a FORMAT_VideoInfo or FORMAT_VideoInfo2 format block
// long enough to hold it; null for any other.
const BITMAPINFOHEADER* FindBitmapHeader(const AM_MEDIA_TYPE& type);

// Reads the bitmap header of a FORMAT_VideoInfo or FORMAT_VideoInfo2 format
// block. Nothing for any other format type, a block too short for its header,
// or a picture without rows or columns.
std::optional<FrameFormat> ReadFrameFormat(const AM_MEDIA_TYPE& type);
