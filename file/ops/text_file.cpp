#include "text_file.h"

#include <cstdio>
#include <cstring>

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

// Text mode's reading of line ends, in place: every CR LF byte pair becomes
// its LF. Returns the new count of bytes.
size_t JoinLineEnds(char* bytes, size_t count) {
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] == '\r' && i + 1 < count && bytes[i + 1] == '\n') continue;
    bytes[kept++] = bytes[i];
  }
  return kept;
}

enum class Reading { kTextMode, kLineEndsOnly };

int ReadWholeFile(const wchar_t* name, Reading reading, TextBuffer& content) {
  content.reset();
  OpenFile file(_wfopen(name, reading == Reading::kTextMode ? L"rt" : L"rb"));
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
  const size_t read = fread(buffer.get(), 1, static_cast<size_t>(length), file.get());
  if (reading == Reading::kLineEndsOnly) {
    const size_t kept = JoinLineEnds(buffer.get(), read);
    memset(buffer.get() + kept, 0, read - kept);
  }
  content = std::move(buffer);
  return 1;
}

}  // namespace

int WriteTextFile(const wchar_t* name, const void* data, size_t count) {
  FILE* file = _wfopen(name, L"wt");
  if (!file) return 0;
  const bool written = count == 0 || fwrite(data, count, 1, file) == 1;
  // The runtime's fclose can answer success although flushing its buffer
  // failed (seen under Wine on a full device), so the flush is asked alone.
  const bool flushed = fflush(file) == 0;
  const bool closed = fclose(file) == 0;
  return written && flushed && closed ? 1 : 0;
}

int ReadNarrowTextFile(const wchar_t* name, TextBuffer& content) {
  return ReadWholeFile(name, Reading::kTextMode, content);
}

int ReadWideTextFile(const wchar_t* name, TextBuffer& content) {
  return ReadWholeFile(name, Reading::kLineEndsOnly, content);
}

}  // namespace file_xtra
