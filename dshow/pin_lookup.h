// Finding a filter's pins from outside it, through IBaseFilter alone.
// Application thread, no lock of its own (EnumPins).
#pragma once

#include <windows.h>
#include <strmif.h>
#include <wrl/client.h>

namespace dshow {

// The first pin of `filter` in `direction`; null if it has none.
Microsoft::WRL::ComPtr<IPin> FirstPin(IBaseFilter* filter, PIN_DIRECTION direction);

}  // namespace dshow
