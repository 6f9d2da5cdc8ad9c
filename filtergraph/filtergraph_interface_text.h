// The FilterGraph Xtra's interface description: the common block with IID,
// then the FilterGraph block. Movies and tools compare this text byte for
// byte.
#pragma once

#include "interface_text.h"

namespace filtergraph_xtra {

inline constexpr char kInterfaceText[] =
    XTRA_COMMON_BLOCK
    "-IID:GUID\r"
    XTRA_INTERFACE_BLOCK("FilterGraph")
    "AddFilter(filter:IBaseFilter):BOOL\r"
    "Open(path:STRING):BOOL\r"
    "Close():void\r"
    "Play():BOOL\r"
    "Pause():BOOL\r"
    "Stop():BOOL\r"
    "Seek(ms:INT):BOOL\r"
    "SetWindow(hwnd:LONG_PTR,left:INT,top:INT,width:INT,height:INT):BOOL\r"
    "SaveFrame(path:STRING):BOOL\r"
    "Export(path:STRING):INT\r"
    "-Position:INT\r"
    "-Duration:INT\r"
    "-State:STRING\r"
    "+Rate:INT\r"
    "+Loop:BOOL\r"
    "-Done:BOOL\r"
    "-StageWindow:LONG_PTR\r"
    "+Visible:BOOL\r"
    "-Error:STRING\r";
static_assert(sizeof(kInterfaceText) == 480, "the FilterGraph interface text is 480 bytes");

}  // namespace filtergraph_xtra
