#pragma once

#include <string>

namespace xtrahost {

// The folder of the running program, without a closing backslash.
std::wstring ProgramFolder();

}  // namespace xtrahost
