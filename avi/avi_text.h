// Text for the AVI writer's messages.
#pragma once

#include <windows.h>

#include <string>

#include "utf8.h"

namespace avi {

using wide_text::Utf8;

// "cannot WHAT the AVI file PATH (error N)", N the calling thread's last error.
std::string FileFailure(const char* what, const std::wstring& path, DWORD error = GetLastError());

}  // namespace avi
