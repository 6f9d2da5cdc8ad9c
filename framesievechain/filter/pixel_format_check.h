// The pixel-format rule that both pins of the filter apply to a proposed
// media type, given the filter's Alignment as read at the moment of the check.
#pragma once

#include <windows.h>
#include <strmif.h>

namespace fsc_filter {

// VFW_E_TYPE_NOT_ACCEPTED for anything but video, and for a subtype other than
// RGB24 with Alignment 3 or other than RGB32 with Alignment 4; S_OK otherwise,
// so that any other Alignment lets every video subtype through. The format
// block, sample size and frame size are not looked at.
HRESULT CheckPixelFormat(const AM_MEDIA_TYPE& type, LONG alignment);

}  // namespace fsc_filter
