// The File Xtra's interface description, in the narrow system character set:
// the common block, then the File block. Blocks start with the mark A1 E1,
// every line ends with a carriage return.
#pragma once

namespace file_xtra {

inline constexpr char kInterfaceText[] =
    "\xA1\xE1" "common\r"
    "-Interface:STRING\r"
    "+Directorcode:STRING\r"
    "-Pointer:LONG_PTR\r"
    "-PPointer:LONG_PTR\r"
    "\xA1\xE1" "File\r"
    "FileExist(path:STRING):BOOL\r"
    "FolderExist(path:STRING):BOOL\r"
    "FileFind(filename:STRING):LIST\r"
    "FolderFind(filename:STRING):LIST\r"
    "FileWriteCText(filename:STRING,mData:STRING):BOOL\r"
    "FileWriteWText(filename:STRING,mData:STRING):BOOL\r"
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
