// The ImageFilter Xtra's interface description: the common block with IID,
// then the ImageFilter block.
#pragma once

#include "interface_text.h"

namespace imagefilter_xtra {

inline constexpr char kInterfaceText[] =
    XTRA_COMMON_BLOCK
    "-IID:GUID\r"
    XTRA_INTERFACE_BLOCK("ImageFilter")
    "+Kind:STRING\r"
    "+Level:INT\r"
    "+Radius:INT\r"
    "+Low:INT\r"
    "+High:INT\r"
    "+Amount:INT\r"
    "+Block:INT\r"
    "+Levels:INT\r"
    "+Brightness:INT\r"
    "+Contrast:INT\r"
    "+Saturation:INT\r"
    "+Gamma:INT\r";

}  // namespace imagefilter_xtra
