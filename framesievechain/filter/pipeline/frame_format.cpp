#include "frame_format.h"

#include <amvideo.h>
#include <dvdmedia.h>
#include <uuids.h>

#include <climits>
#include <cstdint>

namespace fsc_filter {

namespace {

// VIDEOINFOHEADER and VIDEOINFOHEADER2 both begin with these rectangles.
struct VideoRectangles {
  RECT source;
  RECT target;
};

const BITMAPINFOHEADER* FindBitmapHeader(const AM_MEDIA_TYPE& type, const RECT** target) {
  if (type.pbFormat == nullptr) return nullptr;
  *target = &reinterpret_cast<const VideoRectangles*>(type.pbFormat)->target;
  if (type.formattype == FORMAT_VideoInfo && type.cbFormat >= sizeof(VIDEOINFOHEADER))
    return &reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
  if (type.formattype == FORMAT_VideoInfo2 && type.cbFormat >= sizeof(VIDEOINFOHEADER2))
    return &reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat)->bmiHeader;
  return nullptr;
}

}  // namespace

std::optional<FrameFormat> ReadFrameFormat(const AM_MEDIA_TYPE& type) {
  const RECT* target = nullptr;
  const BITMAPINFOHEADER* header = FindBitmapHeader(type, &target);
  if (header == nullptr) return std::nullopt;
  // A negative height marks a top-down bitmap; INT_MIN has no magnitude.
  if (header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT_MIN)
    return std::nullopt;
  const int rows = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  const std::int64_t rowBytes = (std::int64_t{header->biWidth} * header->biBitCount / 8 + 3) / 4 * 4;
  if (rowBytes <= 0 || rowBytes > INT_MAX) return std::nullopt;
  FrameFormat format{header->biWidth, rows, header->biBitCount, static_cast<int>(rowBytes),
                     header->biHeight < 0};
  // An empty target rectangle (as IsRectEmpty tests it) means the whole picture.
  if (target->right <= target->left || target->bottom <= target->top) return format;
  // Only a narrower picture in wider rows: which rows a shorter one would
  // take depends on which way up they are stored.
  if (target->left != 0 || target->top != 0 || target->right > format.width || target->bottom != rows)
    return std::nullopt;
  format.width = target->right;
  return format;
}

}  // namespace fsc_filter
