// Text for the BMP files' messages.
#pragma once

#include <windows.h>

#include <string>

#include "utf8.h"

namespace bmp {

using wide_text::Utf8;

// "cannot WHAT PATH (error N)".
inline std::string FileFailure(const char* what, const std::wstring& path, DWORD error) {
  return std::string("cannot ") + what + " " + Utf8(path) + " (error " + std::to_string(error) +
         ")";
}

}  // namespace bmp
