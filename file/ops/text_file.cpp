#include "text_file.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "building_file.h"

#include "wide_text_form.h"

namespace file_xtra {

namespace {

struct CloseFile {
  void operator()(FILE* file) const { fclose(file); }
};
using OpenFile = std::unique_ptr<FILE, CloseFile>;

// The file's length in bytes, or -1 when it cannot be taken. ftell answers in
// a 32-bit long and the C runtime cuts longer positions silently, so the
// 64-bit position must agree with it.
long LengthOf(FILE* file) {
  if (fseek(file, 0, SEEK_END) != 0) return -1;
  const long length = ftell(file);
  if (length < 0 || _ftelli64(file) != length) return -1;
  if (fseek(file, 0, SEEK_SET) != 0) return -1;
  return length;
}

// The whole file into a new buffer with zero bytes after the content; the
// count of bytes read in `read`.
int ReadWholeFile(const wchar_t* name, const wchar_t* mode, TextBuffer& content, size_t& read) {
  content.reset();
  read = 0;
  OpenFile file(_wfopen(name, mode));
  if (!file) return 0;
  const long length = LengthOf(file.get());
  if (length < 0) return 0;
  // Two zero bytes after the content, and one more for an odd length, so that
  // the wide view ends with a whole zero unit. length is at most LONG_MAX, so
  // the sum fits in 32 bits.
  const size_t bytes = static_cast<size_t>(length) + 2 + (length & 1);
  TextBuffer buffer(static_cast<char*>(calloc(bytes, 1)));
  if (!buffer) return 0;
  // Asking for no more than length bytes keeps the zero tail even if the file
  // grew since its length was taken.
  read = fread(buffer.get(), 1, static_cast<size_t>(length), file.get());
  content = std::move(buffer);
  return 1;
}

int WriteInPlace(const wchar_t* name, const void* data, size_t count) {
  FILE* file = _wfopen(name, L"wb");
  if (!file) return 0;
  const bool written = count == 0 || fwrite(data, count, 1, file) == 1;
  // The runtime's fclose can answer success although flushing its buffer
  // failed (seen under Wine on a full device), so the flush is asked alone.
  const bool flushed = fflush(file) == 0;
  const bool closed = fclose(file) == 0;
  return written && flushed && closed ? 1 : 0;
}

// Whether `name` may be built beside and then renamed into: nothing there
// yet, or a plain file of a disk with one name and no attribute that a new
// file would lose. A device (NUL, a pipe), a link, a hidden, system or
// read-only file, a file of several names, and what cannot even be opened
// for a look are written in place, as before.
bool BuildsBeside(const wchar_t* name) {
  HANDLE file = CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  BY_HANDLE_FILE_INFORMATION info;
  const DWORD kept = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
  const bool plain = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
                     info.nNumberOfLinks == 1 && !(info.dwFileAttributes & kept);
  CloseHandle(file);
  return plain;
}

std::string NoMessage(const char*, const std::wstring&, DWORD) { return ""; }
const building::Naming kTextFile{L".building-text", NoMessage};

// The whole file as `data`: built beside its name and given the name only
// when every byte is in it, so that a write the system cuts short (a full
// disk) leaves an older file of that name as it was; in place where the
// name is not a plain file, or nothing can be made beside it.
int WriteWholeFile(const wchar_t* name, const void* data, size_t count) {
  if (BuildsBeside(name)) {
    std::optional<building::BuildingFile> file;
    try {
      file.emplace(name, kTextFile);
    } catch (const std::exception&) {
    }
    if (file) {
      try {
        file->WriteAt(0, data, count);
      } catch (const std::exception&) {
        return 0;
      }
      try {
        file->Complete();
        return 1;
      } catch (const std::exception&) {
        // Held by a program that lets it be written but not renamed.
      }
    }
  }
  return WriteInPlace(name, data, count);
}

// The runtime's text mode as it writes: every line feed byte stored as CR LF.
std::string WithCrLf(const char* text, size_t count) {
  std::string stored;
  stored.reserve(count + count / 16);
  for (size_t i = 0; i < count; ++i) {
    if (text[i] == '\n') stored += '\r';
    stored += text[i];
  }
  return stored;
}

}  // namespace

int WriteTextFile(const wchar_t* name, const void* data, size_t count) try {
  const std::string stored = WithCrLf(static_cast<const char*>(data), count);
  return WriteWholeFile(name, stored.data(), stored.size());
} catch (...) {
  return 0;  // no memory for the stored form: nothing was opened
}

int WriteWideTextFile(const wchar_t* name, const wchar_t* text, size_t units) try {
  const std::string stored = StoredWideText(text, units);
  return WriteWholeFile(name, stored.data(), stored.size());
} catch (...) {
  return 0;  // no memory for the stored form: nothing was opened
}

int ReadNarrowTextFile(const wchar_t* name, TextBuffer& content) {
  size_t read = 0;
  return ReadWholeFile(name, L"rt", content, read);
}

int ReadWideTextFile(const wchar_t* name, TextBuffer& content) {
  size_t read = 0;
  if (!ReadWholeFile(name, L"rb", content, read)) return 0;
  const size_t units = DecodeStoredWideText(content.get(), read);
  memset(content.get() + 2 * units, 0, read + 2 - 2 * units);
  return 1;
}

}  // namespace file_xtra
