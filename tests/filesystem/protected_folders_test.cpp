// The folders a recursive delete refuses, judged on this system's own
// special folders as the shell names them. Nothing is deleted here: the
// refusal is asked for directly, so that a fault cannot cost the prefix its
// Windows folder.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "long_path.h"
#include "protected_folders.h"

namespace filesystem_xtra_test {
namespace {

using filesystem_xtra::DeleteRefusal;

std::wstring Shell(int csidl) {
  wchar_t path[MAX_PATH] = {};
  return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ? path
                                                                                        : L"";
}

std::wstring Parent(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(ProtectedFolders, SystemFoldersTheirHoldersAndRootsAreRefused) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::wstring tempFolder = temp;
  tempFolder.pop_back();
  const std::wstring windows = Shell(CSIDL_WINDOWS);
  ASSERT_FALSE(windows.empty());
  const std::wstring refused[] = {
      L"C:\\",
      windows,
      windows + L"\\system32",
      windows + L"\\Temp\\anything",
      Shell(CSIDL_PROGRAM_FILES),
      Shell(CSIDL_COMMON_APPDATA),
      Shell(CSIDL_PROFILE),
      Parent(Shell(CSIDL_PROFILE)),  // the folder of every user's profile
      Shell(CSIDL_PERSONAL),
      Shell(CSIDL_DESKTOPDIRECTORY),
      Shell(CSIDL_APPDATA),
      Shell(CSIDL_LOCAL_APPDATA),
      tempFolder,
      Parent(Shell(CSIDL_PERSONAL)),
  };
  for (const std::wstring& path : refused) {
    SCOPED_TRACE(Narrow(path));
    ASSERT_FALSE(path.empty());
    std::wstring full;
    ASSERT_TRUE(filesystem_xtra::FullPath(path.c_str(), full));
    EXPECT_NE(DeleteRefusal(full), nullptr);
    // Spelled in another case, the same folder.
    std::wstring upper = full;
    for (wchar_t& c : upper) c = towupper(c);
    EXPECT_NE(DeleteRefusal(upper), nullptr);
  }
}

TEST(ProtectedFolders, FoldersOfTheirOwnInsideThemAreNot) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring allowed[] = {
      std::wstring(temp) + L"cache",
      Shell(CSIDL_PERSONAL) + L"\\My Game\\saves",
      Shell(CSIDL_LOCAL_APPDATA) + L"\\My Game",
      Shell(CSIDL_PROGRAM_FILES) + L"\\My Game",
      // A name that only starts like the Windows folder's.
      Shell(CSIDL_WINDOWS) + L"-old",
  };
  for (const std::wstring& path : allowed) {
    SCOPED_TRACE(Narrow(path));
    std::wstring full;
    ASSERT_TRUE(filesystem_xtra::FullPath(path.c_str(), full));
    EXPECT_EQ(DeleteRefusal(full), nullptr);
  }
}

}  // namespace
}  // namespace filesystem_xtra_test
