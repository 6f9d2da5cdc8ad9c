// A File script object and a fresh folder of the test's own.
#pragma once

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "utf8.h"
#include "xtra_fixture.h"

namespace file_xtra_test {

// Gives each test a loaded File module, one script object made from it and an empty folder, then
// removes the folder and checks that no host values or string accesses are left over. Tests pass
// the object host strings built with Path, and prepare or inspect the same files directly through
// their wide names, so its answers can be compared with the disk. The current directory belongs to
// the whole process and a test may change it, so it is saved during setup and put back at the end.
class FileXtraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module = std::make_unique<testhost::XtraModule>(host, testhost::XtraPath(L"File.x32"));
    ASSERT_TRUE(module->Loaded());
    file = std::make_unique<testhost::ScriptObject>(host, module->New());
    ASSERT_TRUE(*file);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    wchar_t name[64];
    // The process id separates test programs running at the same time, and the counter separates
    // tests within one process.
    swprintf(name, 64, L"filextra-%lu-%lu", GetCurrentProcessId(), ++counter_);
    folder_ = std::wstring(temp) + name + L"\\";
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    GetCurrentDirectoryW(MAX_PATH, savedDirectory_);
  }

  void TearDown() override {
    // Has to come before RemoveTree: Windows does not remove a folder that is still a process's
    // current directory.
    SetCurrentDirectoryW(savedDirectory_);
    RemoveTree(folder_);
    // The script object goes first, because the checks below expect the module to have no live
    // objects and the host no values still held.
    file.reset();
    EXPECT_EQ(module->canUnloadNow(), 0);
    EXPECT_EQ(host.values.LiveHeapValues(), 0) << "host values left unreleased";
    EXPECT_EQ(host.valueServices.OpenStringAccesses(), 0);
  }

  // The test folder, or a name in it, as a UTF-8 host string.
  std::string Path(const std::string& name = "") const { return Utf8(folder_) + name; }
  std::wstring WidePath(const std::wstring& name = L"") const { return folder_ + name; }

  static std::string Utf8(const std::wstring& w) { return wide_text::Utf8(w); }

  void WriteBytes(const std::wstring& name, const std::string& bytes) {
    HANDLE h = CreateFileW(WidePath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
  }

  std::string ReadBytes(const std::wstring& name) {
    HANDLE h = CreateFileW(WidePath(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    // A marker instead of an empty string, so that an absent file differs from an empty one.
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string out(GetFileSize(h, nullptr), '\0');
    DWORD read = 0;
    ReadFile(h, &out[0], static_cast<DWORD>(out.size()), &read, nullptr);
    CloseHandle(h);
    return out;
  }

  // Every file and folder under the test folder with its content ("<dir>"
  // for folders), to show that a call left the disk as it was.
  std::map<std::wstring, std::string> Disk(const std::wstring& sub = L"") {
    std::map<std::wstring, std::string> out;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(WidePath(sub + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return out;
    do {
      std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        out[sub + name] = "<dir>";
        // sub is empty or ends in a backslash, which makes the keys relative paths such as
        // full\inner.txt.
        for (auto& inner : Disk(sub + name + L"\\")) out.insert(inner);
      } else {
        out[sub + name] = ReadBytes(sub + name);
      }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return out;
  }

  bool Exists(const std::wstring& name) {
    return GetFileAttributesW(WidePath(name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  // Declared before module and file, so it is destroyed after them; both are constructed with it.
  testhost::TestHost host;
  std::unique_ptr<testhost::XtraModule> module;
  std::unique_ptr<testhost::ScriptObject> file;

 private:
  static void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((dir + L"*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring path = dir + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(path + L"\\");
        } else {
          // DeleteFileW refuses read-only files, so the attributes are reset first.
          SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileW(path.c_str());
        }
      } while (FindNextFileW(find, &entry));
      FindClose(find);
    }
    RemoveDirectoryW(dir.c_str());
  }
  static inline unsigned long counter_ = 0;
  std::wstring folder_;
  wchar_t savedDirectory_[MAX_PATH] = L"";
};

}  // namespace file_xtra_test
