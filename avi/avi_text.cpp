/*
 * Joins the failed step, the UTF-8 path and the error number into one message.
 */
#include "avi_text.h"

namespace avi {

std::string FileFailure(const char* what, const std::wstring& path, DWORD error) {
  return std::string("cannot ") + what + " the AVI file " + Utf8(path) + " (error " +
         std::to_string(error) + ")";
}

}  // namespace avi
