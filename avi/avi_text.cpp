#include "avi_text.h"

namespace avi {

std::string Utf8(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
  return out;
}

std::string FileFailure(const char* what, const std::wstring& path, DWORD error) {
  return std::string("cannot ") + what + " the AVI file " + Utf8(path) + " (error " +
         std::to_string(error) + ")";
}

}  // namespace avi
