// How the frame reads an encoding that a script names. Windows reads host
// strings and file names in its own code pages, and a path separator byte is
// a separator in every one of them: the Shift_JIS names are read as Windows
// reads Shift_JIS, code page 932, whose byte 0x5C is the backslash (GNU
// libiconv's SHIFT_JIS reads it as the yen sign, as JIS X 0201 does); and in
// any other encoding whose single bytes 0x5C and 0x2F are not the separators
// (JOHAB, whose 0x5C is the won sign, ISO646-JP, SHIFT_JISX0213...) those
// bytes are read as the separators, as code page 1361 reads JOHAB.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xtra {

// The library's name of the encoding as Windows reads it: the name itself
// but for the Shift_JIS names, which give "CP932".
const char* LibraryName(const char* name);

// What the single bytes 0x5C and 0x2F of an encoding read as, when one of
// them is not the separator of the same byte; none for the others, and for
// encodings whose single bytes cannot be read alone.
struct SeparatorBytes {
  bool remapped = false;
  uint32_t backslashByteReadsAs = '\\';
  uint32_t slashByteReadsAs = '/';
};
SeparatorBytes SeparatorBytesOf(const char* libraryName);

// A conversion in which those bytes are the separators, both ways: a single
// byte 0x5C or 0x2F of the source is the separator, a separator of the text
// goes to the target as that byte. A character that reads as a separator
// from any other bytes of the source, and one that the target stores as the
// separator byte (the yen or won sign), stop the conversion, so that no text
// gains or loses a separator on the way. Converts through UCS-4.
class SeparatorKeepingConversion {
 public:
  SeparatorKeepingConversion() = default;
  ~SeparatorKeepingConversion() { Close(); }
  SeparatorKeepingConversion(const SeparatorKeepingConversion&) = delete;
  SeparatorKeepingConversion& operator=(const SeparatorKeepingConversion&) = delete;

  // False when either encoding cannot be opened.
  bool Open(const char* source, const SeparatorBytes& sourceBytes, const char* target,
            const SeparatorBytes& targetBytes);
  void Close();
  // As iconv: converts n input bytes into at most `room` output bytes and
  // gives the count written in `written`; (size_t)-1 when the conversion
  // stopped early, what came before the stop then written.
  size_t Convert(const char* input, size_t n, char* output, size_t room, size_t& written);

 private:
  size_t Decode(const char* input, size_t n);
  bool HoldsSeparatorReadings(size_t result) const;
  size_t Encode(char* output, size_t room, size_t& written);

  void* toUcs4_ = nullptr;
  void* fromUcs4_ = nullptr;
  SeparatorBytes source_, target_;
  uint32_t* text_ = nullptr;  // the decoded characters
  size_t capacity_ = 0, length_ = 0;
};

}  // namespace xtra
