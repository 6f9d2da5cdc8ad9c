// The stored form of a wide text file. Written: what Windows programs read as
// UTF-16 text, a byte-order mark FF FE, then the text's units little-endian,
// every line feed stored as the two units CR LF. Read: that form and the ones
// other programs write (with the mark FF FE or FE FF, or without a mark), and
// the text-mode form: the units as the C runtime's text mode writes them,
// without a mark and with a byte 0x0D put before every byte 0x0A, high or low
// half of a unit, which files of this Xtra's users hold.
#pragma once

#include <cstddef>
#include <string>

namespace file_xtra {

// The bytes stored for `units` units of text; an empty text is an empty file.
std::string StoredWideText(const wchar_t* text, size_t units);

// Turns the `count` bytes at the start of `bytes` into the text they store,
// as units in place from the start of `bytes`, and returns the count of
// units. `bytes` must hold one readable byte after the `count`, for the high
// half of a last unit of an odd-length file (read as 0).
//
// A file without a mark is in the text-mode form when every byte 0x0A in it
// follows a byte 0x0D and, with those bytes 0x0D taken out, it is whole
// units, while as UTF-16 it could not be text: its length is odd, or it holds
// the unit U+0A0D, which Unicode leaves unassigned (a 0x0D that stands right
// before a 0x0A at an even offset). Every text-mode file that holds a line
// feed unit after an even number of bytes 0x0A qualifies.
size_t DecodeStoredWideText(char* bytes, size_t count);

}  // namespace file_xtra
