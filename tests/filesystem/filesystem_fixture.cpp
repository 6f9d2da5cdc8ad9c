/*
 * Gives each test a newly loaded FileSystem.x32 with one script object, and at the end checks that
 * no host values or string accesses are left behind. Folders beyond the scratch folder are made on
 * first request, remembered in the fixture and removed by TearDown. The free functions make links
 * to folders or find ready-made ones.
 */
#include "filesystem_fixture.h"

#include <winioctl.h>

#include <vector>

#include "utf8.h"

namespace filesystem_xtra_test {

std::string Utf8(const std::wstring& text) { return wide_text::Utf8(text); }

// A failed ASSERT ends SetUp early and TearDown still runs, which is why TearDown tests module
// before using it.
void FileSystemTest::SetUp() {
  ScratchFolderTest::SetUp();
  module = std::make_unique<testhost::XtraModule>(host, testhost::XtraPath(L"FileSystem.x32"));
  ASSERT_TRUE(module->Loaded());
  fs = std::make_unique<testhost::ScriptObject>(host, module->New());
  ASSERT_TRUE(*fs);
}

void FileSystemTest::TearDown() {
  // The script object goes first, so that the checks below see what remains after its release.
  fs.reset();
  if (module) EXPECT_EQ(module->canUnloadNow(), 0);
  EXPECT_EQ(host.values.LiveHeapValues(), 0) << "host values left unreleased";
  EXPECT_EQ(host.valueServices.OpenStringAccesses(), 0);
  if (!outside_.empty()) file_xtra_test::RemoveTree(outside_);
  if (!otherDrive_.empty()) file_xtra_test::RemoveTree(otherDrive_);
  ScratchFolderTest::TearDown();
}

std::wstring FileSystemTest::OutsideFolder(const std::wstring& name) {
  if (outside_.empty()) {
    outside_ = Root() + L"-outside";
    CreateDirectoryW(outside_.c_str(), nullptr);
  }
  const std::wstring folder = outside_ + L"\\" + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::wstring FileSystemTest::OtherDriveFolder() {
  if (otherDrive_.empty()) {
    // Z: is the whole Unix tree; /dev/shm is memory, another file system
    // than the one the prefix's C: lies on.
    const std::wstring shm = L"Z:\\dev\\shm";
    if (GetFileAttributesW(shm.c_str()) == INVALID_FILE_ATTRIBUTES) return L"";
    otherDrive_ = shm + L"\\filesystem_xtra_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                  std::to_wstring(GetTickCount());
    // Cleared on failure, so the caller gets an empty path and TearDown has nothing to remove.
    if (!CreateDirectoryW(otherDrive_.c_str(), nullptr)) otherDrive_.clear();
  }
  return otherDrive_;
}

bool MakeJunction(const std::wstring& link, const std::wstring& target) {
  if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
  // Opening a folder takes the backup flag; the reparse flag opens the link's own folder instead
  // of following it.
  HANDLE handle = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // The mount-point reparse data: the target in the NT form, then as shown.
  const std::wstring substitute = L"\\??\\" + target;
  // For the target C:\t the names take (8 + 1 + 4 + 1) * 2 = 28 bytes, so the buffer has 44, the
  // data length is 36 and the print name starts at offset 18. Lengths leave out the closing zeros;
  // offsets count from byte 16.
  const size_t nameBytes = (substitute.size() + 1 + target.size() + 1) * sizeof(wchar_t);
  std::vector<BYTE> buffer(8 + 8 + nameBytes);
  auto words = reinterpret_cast<WORD*>(buffer.data());
  *reinterpret_cast<DWORD*>(buffer.data()) = IO_REPARSE_TAG_MOUNT_POINT;
  words[2] = static_cast<WORD>(8 + nameBytes);                           // data length
  words[4] = 0;                                                          // substitute offset
  words[5] = static_cast<WORD>(substitute.size() * sizeof(wchar_t));     // substitute length
  words[6] = static_cast<WORD>((substitute.size() + 1) * sizeof(wchar_t));  // print offset
  words[7] = static_cast<WORD>(target.size() * sizeof(wchar_t));         // print length
  auto names = reinterpret_cast<wchar_t*>(buffer.data() + 16);
  wcscpy(names, substitute.c_str());
  wcscpy(names + substitute.size() + 1, target.c_str());
  DWORD returned = 0;
  const BOOL made = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                    static_cast<DWORD>(buffer.size()), nullptr, 0, &returned,
                                    nullptr);
  CloseHandle(handle);
  // Without its reparse data the new folder would be an ordinary one, so it is taken back.
  if (!made) RemoveDirectoryW(link.c_str());
  return made != 0;
}

bool MakeSymbolicLink(const std::wstring& link, const std::wstring& target) {
  return CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) != 0;
}

std::wstring UnixLinksFolder() {
  wchar_t given[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"FILESYSTEM_UNIX_LINKS", given, MAX_PATH)) return L"";
  std::wstring folder = given;
  for (wchar_t& c : folder)
    if (c == L'/') c = L'\\';
  return folder;
}

// Counts one level only, hidden entries and subfolders included. An empty folder gives 0, as the
// two dot entries are skipped; -1 means that the search could not start.
long FileSystemTest::CountEntries(const std::wstring& folder) {
  long count = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return -1;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") ++count;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}

}  // namespace filesystem_xtra_test
