// The File Xtra's own methods. Every member answers with status 0 and reports
// failure in its result value.
#pragma once

#include "module.h"

namespace file_xtra {

extern const xtra::MethodCall kFileExist, kFolderExist, kFileWriteCText, kFileWriteWText,
    kReadFileCText, kReadFileWText, kFileFind, kFolderFind, kFindVolume, kFileDelete, kFileCopy,
    kFolderMake, kFolderDelete, kFolderChange, kSplitPath, kRename, kGetVolumePathNames;

}  // namespace file_xtra
