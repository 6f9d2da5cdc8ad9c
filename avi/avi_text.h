// Text for the AVI writer's messages.
#pragma once

#include <windows.h>

#include <string>

namespace avi {

// A file name as UTF-8.
std::string Utf8(const std::wstring& text);
// "cannot WHAT the AVI file PATH (error N)", N the calling thread's last error.
std::string FileFailure(const char* what, const std::wstring& path, DWORD error = GetLastError());

}  // namespace avi
