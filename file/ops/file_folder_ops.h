// One file-system call on one or two wide paths each. Relative paths resolve
// against the process's current directory. Results are 1 for success and 0
// for failure unless noted.
#pragma once

namespace file_xtra {

// Any existing file-system object, folders and drive roots included.
// Trailing backslashes or slashes are not looked at: C:\dir\ answers as C:\dir
// (so does a file's name), and C:\ or C:/ as the root it names.
int FileExist(const wchar_t* path);
// The path is a search pattern: 1 when its first match is a folder. Trailing
// separators and roots as for FileExist, so that every folder path the
// folder search gives (each ends in a backslash) answers 1. A path without
// wildcards answers for the entry it names, C:\windows\.. for C:\.
int FolderExist(const wchar_t* path);
int FileDelete(const wchar_t* path);
int FolderMake(const wchar_t* path);
int FolderDelete(const wchar_t* path);
// Changes the current directory of the whole process.
int FolderChange(const wchar_t* path);
// Overwrites an existing target. CopyFileW's own result: nonzero on success.
int FileCopy(const wchar_t* source, const wchar_t* target);
// The C runtime's own result: 0 on success, -1 on failure.
int Rename(const wchar_t* oldPath, const wchar_t* newPath);

}  // namespace file_xtra
