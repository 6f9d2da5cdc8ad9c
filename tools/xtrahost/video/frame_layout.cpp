#include "frame_layout.h"

#include <amvideo.h>
#include <dvdmedia.h>
#include <uuids.h>

#include <climits>

namespace xtrahost {
namespace {

const BITMAPINFOHEADER* BitmapHeaderOf(const AM_MEDIA_TYPE& type) {
  if (!type.pbFormat) return nullptr;
  if (type.formattype == FORMAT_VideoInfo && type.cbFormat >= sizeof(VIDEOINFOHEADER))
    return &reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
  if (type.formattype == FORMAT_VideoInfo2 && type.cbFormat >= sizeof(VIDEOINFOHEADER2))
    return &reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat)->bmiHeader;
  return nullptr;
}

}  // namespace

CMediaType FrameLayout::MediaType() const {
  CMediaType type(&MEDIATYPE_Video);
  type.SetSubtype(bytesPerPixel == 4 ? &MEDIASUBTYPE_RGB32 : &MEDIASUBTYPE_RGB24);
  VIDEOINFOHEADER info{};
  info.AvgTimePerFrame = kFrameDuration;
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = topDown ? -height : height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bytesPerPixel * 8);
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(FrameBytes());
  type.SetFormatType(&FORMAT_VideoInfo);
  type.SetFormat(reinterpret_cast<const BYTE*>(&info), sizeof info);
  type.SetTemporalCompression(FALSE);
  type.SetSampleSize(static_cast<ULONG>(FrameBytes()));
  return type;
}

std::optional<FrameLayout> FrameLayout::Of(const AM_MEDIA_TYPE& type) {
  if (type.majortype != MEDIATYPE_Video) return std::nullopt;
  FrameLayout layout;
  if (type.subtype == MEDIASUBTYPE_RGB24)
    layout.bytesPerPixel = 3;
  else if (type.subtype == MEDIASUBTYPE_RGB32)
    layout.bytesPerPixel = 4;
  else
    return std::nullopt;
  const BITMAPINFOHEADER* header = BitmapHeaderOf(type);
  if (!header || header->biBitCount != layout.bytesPerPixel * 8) return std::nullopt;
  // INT_MIN has no positive counterpart.
  if (header->biHeight == INT_MIN) return std::nullopt;
  layout.width = header->biWidth;
  layout.height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  layout.topDown = header->biHeight < 0;
  if (layout.width <= 0 || layout.width > kLargestSide || layout.height == 0 ||
      layout.height > kLargestSide)
    return std::nullopt;
  return layout;
}

}  // namespace xtrahost
