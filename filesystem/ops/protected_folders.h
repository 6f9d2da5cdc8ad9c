// The folders that a recursive delete never touches.
#pragma once

#include <string>

namespace filesystem_xtra {

// Why FolderDeleteAll must refuse the full path `full`, or null when it may
// go on: a root, the Windows folder or anything inside it, or one of the
// folders of programs, program data and users, or a folder holding one.
const char* DeleteRefusal(const std::wstring& full);

}  // namespace filesystem_xtra
