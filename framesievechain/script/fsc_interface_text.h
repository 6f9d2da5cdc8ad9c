// The FrameSieveChain Xtra's interface description: the common block with
// IID, then the FrameSieveChain block. Movies and tools compare this text
// byte for byte: it stays exactly as it is.
#pragma once

#include "interface_text.h"

namespace fsc_xtra {

inline constexpr char kInterfaceText[] =
    XTRA_COMMON_BLOCK
    "-IID:GUID\r"
    XTRA_INTERFACE_BLOCK("FrameSieveChain")
    "IBaseFilter():IBaseFilter\r"
    "GetAlignment():INT\r"
    "SetAlignment(val:INT):void\r"
    "AppendFilter(val:LONG_PTR):void\r"
    "RemoveFilter(val:LONG_PTR):void\r"
    "ClearFilter():void\r"
    "GetShow():BOOL\r"
    "SetShow(val:BOOL):void\r"
    "GetMixed():BOOL\r"
    "SetMixed(val:BOOL):void\r"
    "-IBaseFilter:IBaseFilter\r"
    "+Alignment:INT\r"
    "+Show:BOOL\r"
    "+Mixed:BOOL\r";
static_assert(sizeof(kInterfaceText) == 410, "the FrameSieveChain interface text is 410 bytes");

}  // namespace fsc_xtra
