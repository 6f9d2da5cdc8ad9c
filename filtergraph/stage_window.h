// The host's main window: the window a projector's stage is, which video
// Xtras make the video's owner.
#pragma once

#include <windows.h>

namespace filtergraph_xtra {

// The first visible top-level window of this process that is not a video
// renderer's own window (a window of a class that DirectShow's quartz.dll
// registered); null when there is none.
HWND FindStageWindow();

}  // namespace filtergraph_xtra
