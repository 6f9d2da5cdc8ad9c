// Media types for test connections: uncompressed video with a VideoInfo or
// VideoInfo2 format block, and a type that is not video at all.
#pragma once

#include <windows.h>
#include <strmif.h>

#include "media_type.h"

namespace graph_test {

enum class VideoFormat { VideoInfo, VideoInfo2 };

// A bottom-up frame of `width` x `height` with `bitCount` bits per pixel,
// rows padded to 4 bytes; the sample size is that of one frame.
dshow::CMediaType MakeVideoType(const GUID& subtype, LONG width, LONG height, WORD bitCount,
                                VideoFormat format = VideoFormat::VideoInfo);
// RGB24 for 3 bytes per pixel, RGB32 for 4.
dshow::CMediaType MakeRgbType(int bytesPerPixel, LONG width, LONG height,
                              VideoFormat format = VideoFormat::VideoInfo);
// 16-bit stereo PCM audio.
dshow::CMediaType MakeAudioType();

// Bytes in one frame of `type` (its fixed sample size).
long FrameBytes(const dshow::CMediaType& type);

}  // namespace graph_test
