// The time per frame of a video type, in DirectShow's 100 ns units.
#pragma once

#include <windows.h>
#include <strmif.h>

namespace player_graph {

// 30 frames a second.
constexpr REFERENCE_TIME kFrameDuration = 333333;

// The time per frame that a VideoInfo or VideoInfo2 type announces; 0 when
// it announces none.
REFERENCE_TIME FrameDurationOf(const AM_MEDIA_TYPE& type);

}  // namespace player_graph
