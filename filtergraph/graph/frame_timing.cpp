/*
 * Reads the time per frame out of a media type's format block.
 */
#include "frame_timing.h"

#include <amvideo.h>
#include <dvdmedia.h>
#include <uuids.h>

namespace player_graph {

REFERENCE_TIME FrameDurationOf(const AM_MEDIA_TYPE& type) {
  REFERENCE_TIME duration = 0;
  if (!type.pbFormat) return 0;
  // The size check keeps the cast within the block; a shorter block, like another format type,
  // ends in 0.
  if (type.formattype == FORMAT_VideoInfo && type.cbFormat >= sizeof(VIDEOINFOHEADER))
    duration = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->AvgTimePerFrame;
  else if (type.formattype == FORMAT_VideoInfo2 && type.cbFormat >= sizeof(VIDEOINFOHEADER2))
    duration = reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat)->AvgTimePerFrame;
  return duration > 0 ? duration : 0;  // negative: not a time either
}

}  // namespace player_graph
