#include "text_file.h"

#include <cstdio>
#include <cstring>
#include <string>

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

int WriteWholeFile(const wchar_t* name, const wchar_t* mode, const void* data, size_t count) {
  FILE* file = _wfopen(name, mode);
  if (!file) return 0;
  const bool written = count == 0 || fwrite(data, count, 1, file) == 1;
  // The runtime's fclose can answer success although flushing its buffer
  // failed (seen under Wine on a full device), so the flush is asked alone.
  const bool flushed = fflush(file) == 0;
  const bool closed = fclose(file) == 0;
  return written && flushed && closed ? 1 : 0;
}

}  // namespace

int WriteTextFile(const wchar_t* name, const void* data, size_t count) {
  return WriteWholeFile(name, L"wt", data, count);
}

int WriteWideTextFile(const wchar_t* name, const wchar_t* text, size_t units) try {
  const std::string stored = StoredWideText(text, units);
  return WriteWholeFile(name, L"wb", stored.data(), stored.size());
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
