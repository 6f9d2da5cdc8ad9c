// The GUID Xtra's interface description: the common block with IID, then
// the GUID block.
#pragma once

#include "interface_text.h"

namespace guid_xtra {

inline constexpr char kInterfaceText[] =
    XTRA_COMMON_BLOCK
    "-IID:GUID\r"
    XTRA_INTERFACE_BLOCK("GUID")
    "SetString(text:STRING):BOOL\r"
    "Equals(other:GUID):BOOL\r"
    "+String:STRING\r";

}  // namespace guid_xtra
