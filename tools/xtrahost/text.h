// Text for xtrahost's messages.
#pragma once

#include <string>

namespace xtrahost {

// Wide text (file names, arguments) as UTF-8.
std::string Utf8(const std::wstring& text);
// A status or HRESULT as 0x%08X.
std::string Hex(long code);

}  // namespace xtrahost
