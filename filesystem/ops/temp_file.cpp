/*
 * Creates an empty file under a name the system picks, after checking the prefix and settling the
 * folder. `path` is set only on success; each failure leaves it as it was and puts the reason in
 * `outcome`.
 */
#include "temp_file.h"

#include <windows.h>

#include <cwchar>

#include "long_path.h"

namespace filesystem_xtra {

bool MakeTempFile(const wchar_t* folder, const wchar_t* prefix, std::wstring& path,
                  Outcome& outcome) {
  for (const wchar_t* c = prefix; *c; ++c) {
    if (*c < 32 || wcschr(L"\\/:*?\"<>|", *c)) {
      outcome.Refuse("a prefix holds no separator, colon, wildcard or other character a name may not");
      return false;
    }
  }
  std::wstring full;
  if (*folder) {
    if (!FullPath(folder, full)) {
      outcome.Fail(ERROR_INVALID_NAME);
      return false;
    }
  } else {
    wchar_t temp[MAX_PATH + 1] = {};
    if (!GetTempPathW(MAX_PATH + 1, temp) || !FullPath(temp, full)) {
      outcome.FailWithLastError();
      return false;
    }
  }
  // The system's call takes folders of fewer than MAX_PATH - 14 characters.
  if (full.size() >= MAX_PATH - 14) {
    outcome.Fail(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  wchar_t made[MAX_PATH] = {};
  // The 0 asks the system to find an unused name and create the file, which reserves the name. Any
  // other number would only build a name.
  if (!GetTempFileNameW(full.c_str(), prefix, 0, made)) {
    outcome.FailWithLastError();
    return false;
  }
  path = made;
  return true;
}

}  // namespace filesystem_xtra
