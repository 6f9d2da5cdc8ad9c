// Whole text files in the C runtime's text mode: a line feed is stored as
// CR LF, and reading turns CR LF back into a line feed and ends at a 0x1A
// byte. That translation is part of the file format the scripts rely on.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace file_xtra {

struct FreeBytes {
  void operator()(char* bytes) const { free(bytes); }
};
using TextBuffer = std::unique_ptr<char[], FreeBytes>;

// Creates or truncates the file and stores the count bytes of data, nothing
// more. 1 when the file could be opened for writing, else 0.
int WriteTextFile(const wchar_t* name, const void* data, size_t count);

// Reads the whole file into a new buffer whose content is followed by zero
// bytes: at least one NUL byte and one zero wide unit from the buffer's start,
// also for an odd length. 1 on success; 0 when the file cannot be opened or
// its whole content cannot be held (length unknown or too large, no memory),
// and then the buffer is left empty.
int ReadTextFile(const wchar_t* name, TextBuffer& content);

}  // namespace file_xtra
