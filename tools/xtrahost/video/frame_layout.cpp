/*
 * Translates between FrameLayout and DirectShow's media types and bitmap headers, and turns frames
 * into bottom-up order. MediaType() and BottomUpHeader() describe a layout to others, while Of()
 * reads one back and returns nothing unless subtype, bit count and row size agree. A layout from
 * Of() therefore has the row size that Stride() and FrameBytes() compute.
 */
#include "frame_layout.h"

#include <amvideo.h>
#include <dvdmedia.h>
#include <uuids.h>

#include "frame_format.h"

namespace xtrahost {

BITMAPINFOHEADER FrameLayout::BottomUpHeader() const {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bytesPerPixel * 8);
  header.biCompression = BI_RGB;
  // Includes the row padding: a 5 by 2 RGB24 picture has rows of 15 bytes padded to 16, so 32
  // bytes.
  header.biSizeImage = static_cast<DWORD>(FrameBytes());
  return header;
}

dshow::CMediaType FrameLayout::MediaType() const {
  dshow::CMediaType type(&MEDIATYPE_Video);
  type.SetSubtype(bytesPerPixel == 4 ? &MEDIASUBTYPE_RGB32 : &MEDIASUBTYPE_RGB24);
  VIDEOINFOHEADER info{};
  info.AvgTimePerFrame = kFrameDuration;
  info.bmiHeader = BottomUpHeader();
  // Only the sign changes; biSizeImage was computed from the positive height and stays valid.
  if (topDown) info.bmiHeader.biHeight = -height;
  type.SetFormatType(&FORMAT_VideoInfo);
  type.SetFormat(reinterpret_cast<const BYTE*>(&info), sizeof info);
  type.SetTemporalCompression(FALSE);
  // FrameSource reads this back as the byte count of each sample it sends.
  type.SetSampleSize(static_cast<ULONG>(FrameBytes()));
  return type;
}

void CopyBottomUp(const FrameLayout& layout, const BYTE* pixels, BYTE* out) {
  FrameLayout bottomUp = layout;
  bottomUp.topDown = false;
  bmp::CopyPicture(layout.PixelGeometry(), pixels, bottomUp.PixelGeometry(), out);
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
  // The pipeline's own reading of the bitmap header, so that both agree on
  // every frame's geometry.
  std::optional<fsc_filter::FrameFormat> format = fsc_filter::ReadFrameFormat(type);
  // An RGB24 subtype over a 32-bit header is refused here, since 3 * 8 is not 32.
  if (!format || format->bitsPerPixel != layout.bytesPerPixel * 8) return std::nullopt;
  layout.width = format->width;
  layout.height = format->height;
  layout.topDown = format->topDown;
  // Rows wider than the picture (a renderer's own pitch) are not a layout
  // that this program's files and sources use.
  if (format->rowBytes != layout.Stride()) return std::nullopt;
  if (layout.width > kLargestSide || layout.height > kLargestSide) return std::nullopt;
  return layout;
}

}  // namespace xtrahost
