/*
 * Builds DirectShow media types from plain numbers, without a device or file behind them.
 * MakeRgbType picks a subtype and depth and hands over to MakeVideoType, which takes its bitmap
 * header and frame size from MakeBitmapHeader and wraps the header in the format block asked for.
 * The same frame size becomes the type's sample size, which FrameBytes reads back, so header and
 * sample size agree.
 */
#include "video_types.h"

#include <amvideo.h>
#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

namespace graph_test {

namespace {

BITMAPINFOHEADER MakeBitmapHeader(LONG width, LONG height, WORD bitCount, DWORD* imageBytes) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biCompression = BI_RGB;
  // Rounds a row up to a multiple of 4 bytes: 33 pixels at 24 bits take 99 bytes, stored as 100,
  // so 17 rows make 1700.
  DWORD stride = ((static_cast<DWORD>(width) * bitCount / 8) + 3) & ~3u;
  // A negative height marks a top-down bitmap, so the size is reckoned from its magnitude.
  header.biSizeImage = stride * static_cast<DWORD>(height < 0 ? -height : height);
  *imageBytes = header.biSizeImage;
  return header;
}

}  // namespace

dshow::CMediaType MakeVideoType(const GUID& subtype, LONG width, LONG height, WORD bitCount,
                                VideoFormat format) {
  dshow::CMediaType type(&MEDIATYPE_Video);
  type.SetSubtype(&subtype);
  DWORD imageBytes = 0;
  BITMAPINFOHEADER header = MakeBitmapHeader(width, height, bitCount, &imageBytes);
  const REFERENCE_TIME frameTime = 333333;  // 30 frames a second
  if (format == VideoFormat::VideoInfo) {
    VIDEOINFOHEADER info{};
    info.AvgTimePerFrame = frameTime;
    info.bmiHeader = header;
    type.SetFormatType(&FORMAT_VideoInfo);
    type.SetFormat(reinterpret_cast<const BYTE*>(&info), sizeof(info));
  } else {
    VIDEOINFOHEADER2 info{};
    info.AvgTimePerFrame = frameTime;
    info.dwPictAspectRatioX = static_cast<DWORD>(width);
    info.dwPictAspectRatioY = static_cast<DWORD>(height < 0 ? -height : height);
    info.bmiHeader = header;
    type.SetFormatType(&FORMAT_VideoInfo2);
    type.SetFormat(reinterpret_cast<const BYTE*>(&info), sizeof(info));
  }
  type.SetTemporalCompression(FALSE);
  type.SetSampleSize(imageBytes);
  return type;
}

dshow::CMediaType MakeRgbType(int bytesPerPixel, LONG width, LONG height, VideoFormat format) {
  if (bytesPerPixel == 4) return MakeVideoType(MEDIASUBTYPE_RGB32, width, height, 32, format);
  // Every count other than 4 ends up here, not just 3.
  return MakeVideoType(MEDIASUBTYPE_RGB24, width, height, 24, format);
}

dshow::CMediaType MakeAudioType() {
  dshow::CMediaType type(&MEDIATYPE_Audio);
  type.SetSubtype(&MEDIASUBTYPE_PCM);
  WAVEFORMATEX wave{};
  wave.wFormatTag = WAVE_FORMAT_PCM;
  wave.nChannels = 2;
  wave.nSamplesPerSec = 44100;
  wave.wBitsPerSample = 16;
  wave.nBlockAlign = 4;
  wave.nAvgBytesPerSec = 44100 * 4;
  type.SetFormatType(&FORMAT_WaveFormatEx);
  type.SetFormat(reinterpret_cast<const BYTE*>(&wave), sizeof(wave));
  // 4410 blocks of 4 bytes make 17640, which FrameBytes returns for this type.
  type.SetSampleSize(4410 * 4);  // a tenth of a second
  return type;
}

long FrameBytes(const dshow::CMediaType& type) { return static_cast<long>(type.lSampleSize); }

}  // namespace graph_test
