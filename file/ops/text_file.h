// Whole text files. Narrow files keep the C runtime's text-mode line ends: a
// line feed byte is stored as CR LF (converted here, whatever the process's
// default mode), and a CR LF pair reads back as a line feed; text mode is
// asked for by name at every read, so a process-wide default switched to
// binary by another user of the runtime changes nothing here. Wide files are
// stored in the form of wide_text_form.h.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace file_xtra {

struct FreeBytes {
  void operator()(char* bytes) const { free(bytes); }
};
using TextBuffer = std::unique_ptr<char[], FreeBytes>;

// Makes the file, or replaces it, holding the count bytes of data in text
// mode, nothing more. The file is built beside its name and takes the name
// only when whole, so that a write that falls short leaves an older file of
// that name as it was and no part of a new one; a name that is not a plain
// file (a device such as NUL, a link, a hidden, system or read-only file, a
// file of several names) is written in place, as is one beside which
// nothing can be made. 1 when every byte reached the file; 0 when it could
// not be made or opened, a write fell short or the close failed (a full
// disk, a failed flush).
int WriteTextFile(const wchar_t* name, const void* data, size_t count);
// The same for `units` wide units, stored as StoredWideText gives them.
int WriteWideTextFile(const wchar_t* name, const wchar_t* text, size_t units);

// Reads the whole file into a new buffer whose content is followed by zero
// bytes: at least one NUL byte and one zero wide unit from the buffer's start,
// also for an odd length. 1 on success; 0 when the file cannot be opened or
// its whole content cannot be held (length unknown or too large, no memory),
// and then the buffer is left empty.
//
// The narrow read is the runtime's text mode, whose content ends at a byte
// 0x1A. The wide read is the text DecodeStoredWideText finds in the file,
// ended at no byte, since 0x1A is half of many wide characters (U+4E1A,
// U+041A, U+011A): every file WriteWideTextFile stored reads back exactly.
int ReadNarrowTextFile(const wchar_t* name, TextBuffer& content);
int ReadWideTextFile(const wchar_t* name, TextBuffer& content);

}  // namespace file_xtra
