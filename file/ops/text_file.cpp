#include "text_file.h"

#include <cstdio>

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

}  // namespace

int WriteTextFile(const wchar_t* name, const void* data, size_t count) {
  OpenFile file(_wfopen(name, L"w"));
  if (!file) return 0;
  fwrite(data, count, 1, file.get());
  return 1;
}

int ReadTextFile(const wchar_t* name, TextBuffer& content) {
  content.reset();
  OpenFile file(_wfopen(name, L"r"));
  if (!file) return 0;
  const long length = LengthOf(file.get());
  if (length < 0) return 0;
  // Two zero bytes after the content, and one more for an odd length, so that
  // the wide view ends with a whole zero unit. length is at most LONG_MAX, so
  // the sum fits in 32 bits.
  const size_t bytes = static_cast<size_t>(length) + 2 + (length & 1);
  TextBuffer buffer(static_cast<char*>(calloc(bytes, 1)));
  if (!buffer) return 0;
  // Text mode delivers at most length bytes; asking for no more keeps the
  // zero tail even if the file grew since its length was taken.
  fread(buffer.get(), 1, static_cast<size_t>(length), file.get());
  content = std::move(buffer);
  return 1;
}

}  // namespace file_xtra
