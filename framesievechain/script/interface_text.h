// The FrameSieveChain Xtra's interface description, in the narrow system
// character set: the common block, then the FrameSieveChain block. Blocks
// start with the mark A1 E1, every line ends with a carriage return.
#pragma once

namespace fsc_xtra {

inline constexpr char kInterfaceText[] =
    "\xA1\xE1" "common\r"
    "-Interface:STRING\r"
    "+Directorcode:STRING\r"
    "-Pointer:LONG_PTR\r"
    "-PPointer:LONG_PTR\r"
    "-IID:GUID\r"
    "\xA1\xE1" "FrameSieveChain\r"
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
