/*
 * Finds the running program's folder, doubling the buffer until the path fits, because
 * GetModuleFileNameW returns the full buffer size when it had to cut the path.
 */
#include "program_folder.h"

#include <windows.h>

namespace xtrahost {

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

}  // namespace xtrahost
