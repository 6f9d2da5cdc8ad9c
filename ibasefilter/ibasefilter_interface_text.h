// The IBaseFilter Xtra's interface description: the common block with IID,
// then the IBaseFilter block.
#pragma once

#include "interface_text.h"

namespace ibasefilter_xtra {

inline constexpr char kInterfaceText[] =
    XTRA_COMMON_BLOCK
    "-IID:GUID\r"
    XTRA_INTERFACE_BLOCK("IBaseFilter")
    "Create(classId:STRING):BOOL\r"
    "-Name:STRING\r";

}  // namespace ibasefilter_xtra
