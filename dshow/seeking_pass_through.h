// The system's seeking pass-through (CLSID_SeekingPassThru), aggregated into
// a pin so that IMediaSeeking and IMediaPosition calls on it reach the pin
// upstream of `upstreamOf`.
#pragma once

#include <windows.h>
#include <strmif.h>

namespace dshow {

// Any thread, under the lock that guards `passThru` (a pin's position lock).
// `outer` is the aggregating object's controlling IUnknown; `passThru`
// receives the inner IUnknown, which the aggregating object owns.
HRESULT CreatePosPassThru(LPUNKNOWN outer, BOOL renderer, IPin* upstreamOf, IUnknown** passThru);

}  // namespace dshow
