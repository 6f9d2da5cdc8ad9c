// The File Xtra's interface description: the common block, then the File
// block, which also declares IID. Movies and tools compare this text byte for
// byte: it stays exactly as it is, oddities included.
#pragma once

#include "interface_text.h"

namespace file_xtra {

inline constexpr char kInterfaceText[] =
    XTRA_COMMON_BLOCK
    XTRA_INTERFACE_BLOCK("File")
    "FileExist(path:STRING):BOOL\r"
    "FolderExist(path:STRING):BOOL\r"
    "FileFind(filename:STRING):LIST\r"
    "FolderFind(filename:STRING):LIST\r"
    "FileWriteCText(filename:STRING,mData:STRING):BOOL\r"
    "FileWriteWText(filename:STRING,mData:STRING):BOOL\r"
    // The doubled parenthesis in these two lines is part of the published text.
    "ReadFileCText((filename:STRING):STRING\r"
    "ReadFileWText((filename:STRING):STRING\r"
    "FindVolume():LIST\r"
    "GetVolumePathNamesForVolumeName(volume_guid:STRING):STRING\r"
    "FileDelete(filename:STRING):BOOL\r"
    "FolderMake(filename:STRING):BOOL\r"
    "FolderDelete(filename:STRING):BOOL\r"
    "FolderChange(filename:STRING):BOOL\r"
    "FileCopy(src:STRING, target:STRING):BOOL\r"
    "_splitpath(filename:STRING):LIST\r"
    "-IID:GUID\r"
    "-Volume:LIST\r";
static_assert(sizeof(kInterfaceText) == 703, "the File interface text is 703 bytes");

}  // namespace file_xtra
