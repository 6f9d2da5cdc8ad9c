#include "frame_format.h"

#include <amvideo.h>
#include <dvdmedia.h>
#include <uuids.h>

#include <climits>

const BITMAPINFOHEADER* FindBitmapHeader(const AM_MEDIA_TYPE& type) {
  if (type.pbFormat == nullptr) return nullptr;
  if (type.formattype == FORMAT_VideoInfo && type.cbFormat >= sizeof(VIDEOINFOHEADER))
    return &reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
  if (type.formattype == FORMAT_VideoInfo2 && type.cbFormat >= sizeof(VIDEOINFOHEADER2))
    return &reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat)->bmiHeader;
  return nullptr;
}

std::optional<FrameFormat> ReadFrameFormat(const AM_MEDIA_TYPE& type) {
  const BITMAPINFOHEADER* header = FindBitmapHeader(type);
  if (header == nullptr) return std::nullopt;
  // A negative height marks a top-down bitmap; INT_MIN has no magnitude.
  if (header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT_MIN)
    return std::nullopt;
  const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  return FrameFormat{header->biWidth, height, header->biBitCount};
}
