// The FileSystem Xtra's interface description: the common block with IID,
// then the FileSystem block.
#pragma once

#include "interface_text.h"

namespace filesystem_xtra {

// Adjacent literals join into one array, a CR closing each method's line, and the module passes
// its sizeof, so the final NUL counts in the length. A method line added or renamed here needs the
// same name in kMethods of filesystem_members.cpp, whose handlers take arguments by position.
inline constexpr char kInterfaceText[] =
    XTRA_COMMON_BLOCK
    "-IID:GUID\r"
    XTRA_INTERFACE_BLOCK("FileSystem")
    "FileSize(path:STRING):INT\r"
    "FileDate(path:STRING, which:STRING):PROPLIST\r"
    "SetFileDate(path:STRING, which:STRING, date:PROPLIST):BOOL\r"
    "FileAttributes(path:STRING):LIST\r"
    "SetFileAttributes(path:STRING, attributes:LIST):BOOL\r"
    "FileMove(from:STRING, to:STRING, replace:BOOL):BOOL\r"
    "FolderCopy(from:STRING, to:STRING):INT\r"
    "FolderDeleteAll(path:STRING):INT\r"
    "FileRecycle(path:STRING):BOOL\r"
    "VolumeInfo(root:STRING):PROPLIST\r"
    "SpecialFolder(name:STRING):STRING\r"
    "TempFileName(folder:STRING, prefix:STRING):STRING\r"
    "FolderList(path:STRING, pattern:STRING, recursive:BOOL):LIST\r"
    "Error():STRING\r";

}  // namespace filesystem_xtra
