// Wide text (file names, arguments) as UTF-8, for messages and for host
// strings in tools and tests. The Xtras' own host text goes through the
// frame's converter, which knows the host encoding.
#pragma once

#include <windows.h>

#include <string>

namespace wide_text {

inline std::string Utf8(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
  return out;
}

}  // namespace wide_text
