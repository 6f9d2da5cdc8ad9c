#include "building_file.h"

#include <cstddef>
#include <cstring>
#include <cwchar>
#include <set>
#include <stdexcept>
#include <vector>

namespace building {
namespace {

std::wstring FullPath(const std::wstring& path) {
  const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return L"";
  std::wstring full(n, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), n, &full[0], nullptr);
  if (written == 0 || written >= n) return L"";
  full.resize(written);
  return full;
}

// The folder part of a full path, with its trailing separator.
std::wstring FolderOf(const std::wstring& full) {
  const size_t slash = full.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"" : full.substr(0, slash + 1);
}

bool EndsWith(const wchar_t* name, const wchar_t* suffix) {
  const size_t length = wcslen(name), suffixLength = wcslen(suffix);
  return length > suffixLength && _wcsicmp(name + length - suffixLength, suffix) == 0;
}

// Whether this process has not yet removed the leftovers of `suffix` from
// `folder`: they are left by processes that are gone, so one search a folder
// is enough, and a folder of many frames is not searched again for each.
bool FirstInFolder(const std::wstring& folder, const wchar_t* suffix) {
  static std::mutex mutex;
  static std::set<std::wstring> searched;
  std::lock_guard<std::mutex> hold(mutex);
  return searched.insert(folder + L"*" + suffix).second;
}

// A live writer holds its file open without sharing, so only the files of
// writers that have gone can be deleted.
void RemoveLeftovers(const std::wstring& folder, const wchar_t* suffix) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"*" + suffix).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && EndsWith(found.cFileName, suffix))
      DeleteFileW((folder + found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// A destination that exists must be a file that may be replaced; it is
// opened without being changed.
void CheckReplaceable(const std::wstring& destination, const std::wstring& full,
                      const Naming& naming) {
  const DWORD attributes = GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    throw std::runtime_error(naming.failure("create", destination, ERROR_ACCESS_DENIED) +
                             ": it is a folder");
  if (attributes & FILE_ATTRIBUTE_READONLY)
    throw std::runtime_error(naming.failure("create", destination, ERROR_ACCESS_DENIED) +
                             ": it is read-only");
  HANDLE existing = CreateFileW(full.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing == INVALID_HANDLE_VALUE)
    throw std::runtime_error(naming.failure("create", destination, GetLastError()));
  CloseHandle(existing);
}

std::wstring Hex8(DWORD value) {
  wchar_t text[9];
  swprintf(text, 9, L"%08lX", static_cast<unsigned long>(value));
  return text;
}

}  // namespace

BuildingFile::BuildingFile(const std::wstring& destination, const Naming& naming)
    : naming_(naming), destination_(destination) {
  fullDestination_ = FullPath(destination);
  const std::wstring& full = fullDestination_;
  if (full.empty() || FolderOf(full).empty()) throw Failure("create", GetLastError());
  CheckReplaceable(destination, full, naming);
  const std::wstring folder = FolderOf(full);
  if (FirstInFolder(folder, naming.suffix)) RemoveLeftovers(folder, naming.suffix);
  // Names differ between processes and between the writers of one.
  static volatile LONG made = 0;
  const DWORD seed = GetCurrentProcessId() * 0x9E3779B1u + InterlockedIncrement(&made) * 0x85EBCA6Bu;
  for (DWORD attempt = 0; handle_ == INVALID_HANDLE_VALUE; ++attempt) {
    name_ = full + L"." + Hex8(seed + attempt) + naming.suffix;
    handle_ = CreateFileW(name_.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    if (handle_ == INVALID_HANDLE_VALUE &&
        ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 1000))
      throw Failure("create", error);
  }
}

BuildingFile::~BuildingFile() {
  if (handle_ == INVALID_HANDLE_VALUE) return;
  Abandon();
  CloseHandle(handle_);
  DeleteFileW(name_.c_str());  // in case the system keeps no mark for removal
}

void BuildingFile::WriteAt(uint64_t offset, const void* bytes, size_t count) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(handle_, position, nullptr, FILE_BEGIN))
    throw Failure("write", GetLastError());
  // A write the system takes in part goes on with the rest; the next one
  // says why it takes no more.
  const BYTE* next = static_cast<const BYTE*>(bytes);
  while (count > 0) {
    const DWORD part = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
    DWORD done = 0;
    if (!WriteFile(handle_, next, part, &done, nullptr)) throw Failure("write", GetLastError());
    if (done == 0) throw Failure("write", ERROR_DISK_FULL);
    next += done;
    count -= done;
  }
}

void BuildingFile::Complete() {
  std::lock_guard<std::mutex> hold(handleMutex_);
  if (handle_ == INVALID_HANDLE_VALUE) return;
  if (abandoned_) throw Failure("write", ERROR_CANCELLED);
  // Renamed through its handle, so that no other writer's clean-up can take
  // the file between closing it and naming it.
  const std::wstring& target = fullDestination_;
  const size_t nameBytes = target.size() * sizeof(wchar_t);
  std::vector<BYTE> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t), 0);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->FileNameLength = static_cast<DWORD>(nameBytes);
  memcpy(rename->FileName, target.c_str(), nameBytes);
  if (!SetFileInformationByHandle(handle_, FileRenameInfo, rename,
                                  static_cast<DWORD>(buffer.size())))
    throw Failure("write", GetLastError());
  CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
}

void BuildingFile::Abandon() {
  std::lock_guard<std::mutex> hold(handleMutex_);
  if (handle_ == INVALID_HANDLE_VALUE || abandoned_) return;
  FILE_DISPOSITION_INFO removal{TRUE};
  SetFileInformationByHandle(handle_, FileDispositionInfo, &removal, sizeof removal);
  abandoned_ = true;
}

std::runtime_error BuildingFile::Failure(const char* what, DWORD error) const {
  return std::runtime_error(naming_.failure(what, destination_, error));
}

}  // namespace building
