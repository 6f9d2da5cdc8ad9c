/*
 * Gives each test a folder of its own and the file helpers to fill and inspect it. SetUp remembers
 * the current directory and creates the folder; TearDown goes back to that directory and then
 * removes the tree. The member helpers turn a relative name into a path under the root and pass it
 * to Windows or to the free functions.
 */
#include "scratch_folder.h"

#include <windows.h>

#include <cstdio>

namespace file_xtra_test {

namespace {

std::wstring CurrentDirectory() {
  wchar_t path[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, path);
  return path;
}

// `folder` in the extended-length form, so that trees deeper than MAX_PATH go
// too.
void RemoveExtendedTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      // A link to a folder is removed itself; what it points to is left alone.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // RemoveDirectoryW takes links to folders; it fails on a link to a file, which DeleteFileW
        // then removes.
        if (!RemoveDirectoryW(path.c_str())) DeleteFileW(path.c_str());
        continue;
      }
      // A read-only attribute would make the deletion fail.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveExtendedTree(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &found));
    // An open search holds the folder itself, so it is closed before the folder is removed.
    FindClose(search);
  }
  SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

void RemoveTree(const std::wstring& folder) {
  // Only paths such as C:\x get the prefix. It turns off path normalising, so the path must be
  // full and use backslashes.
  const bool drivePath = folder.size() > 2 && folder[1] == L':';
  RemoveExtendedTree(drivePath ? L"\\\\?\\" + folder : folder);
}

void ScratchFolderTest::SetUp() {
  // Saved before the first assertion, because TearDown runs even when SetUp fails.
  savedDirectory_ = CurrentDirectory();
  wchar_t temp[MAX_PATH] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  for (unsigned attempt = 0;; ++attempt) {
    root_ = std::wstring(temp) + L"file_ops_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(attempt);
    if (CreateDirectoryW(root_.c_str(), nullptr)) break;
    // A folder left under the same process id only moves the number on, from _0 to _1; any other
    // error ends SetUp.
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  }
}

void ScratchFolderTest::TearDown() {
  // Has to come first: Windows does not remove a folder that is a process's current directory.
  SetCurrentDirectoryW(savedDirectory_.c_str());
  // With an empty root the search pattern would be \*, the top of the current drive.
  if (!root_.empty()) RemoveTree(root_);
}

void ScratchFolderTest::MakeFolder(const std::wstring& relative) const {
  ASSERT_TRUE(CreateDirectoryW(Path(relative).c_str(), nullptr));
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  FILE* file = _wfopen(path.c_str(), L"wb");
  // A failed assertion returns from this function only; the caller carries on.
  ASSERT_NE(file, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
}

std::string ReadFileBytes(const std::wstring& path) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return "<missing>";
  std::string bytes;
  char chunk[4096];
  size_t count;
  while ((count = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, count);
  fclose(file);
  return bytes;
}

void ScratchFolderTest::WriteBytes(const std::wstring& relative, const std::string& bytes) const {
  WriteFileBytes(Path(relative), bytes);
}

void ScratchFolderTest::MakeFileOfLength(const std::wstring& relative, long long length) const {
  HANDLE file = CreateFileW(Path(relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER end;
  end.QuadPart = length;
  const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  // Closed before the assertion, so that a failure does not leave the handle open.
  CloseHandle(file);
  ASSERT_TRUE(sized);
}

void ScratchFolderTest::Hide(const std::wstring& relative) const {
  ASSERT_TRUE(SetFileAttributesW(Path(relative).c_str(), FILE_ATTRIBUTE_HIDDEN));
}

std::string ScratchFolderTest::ReadBytes(const std::wstring& relative) const {
  return ReadFileBytes(Path(relative));
}

bool ScratchFolderTest::IsFolder(const std::wstring& relative) const {
  const DWORD attributes = GetFileAttributesW(Path(relative).c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would pass
  // for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ScratchFolderTest::Exists(const std::wstring& relative) const {
  return GetFileAttributesW(Path(relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace file_xtra_test
