/*
 * Searches a filter's pins, in enumeration order, for one of a given direction.
 */
#include "pin_lookup.h"

namespace dshow {

using Microsoft::WRL::ComPtr;

ComPtr<IPin> FirstPin(IBaseFilter* filter, PIN_DIRECTION direction) {
  ComPtr<IEnumPins> pins;
  if (FAILED(filter->EnumPins(pins.GetAddressOf()))) return nullptr;
  ComPtr<IPin> pin;
  // ReleaseAndGetAddressOf drops the previous pin's reference before the next pin is stored.
  while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
    PIN_DIRECTION found;
    if (SUCCEEDED(pin->QueryDirection(&found)) && found == direction) return pin;
  }
  return nullptr;
}

}  // namespace dshow
