/*
 * Finds out what the single bytes 0x5C and 0x2F read as in an encoding, and converts texts so that
 * these bytes stay separators. SeparatorBytesOf probes the library, and its results are handed to
 * SeparatorKeepingConversion::Open, which must succeed before Convert. Convert decodes the input
 * into text_ as 32-bit characters and then encodes from there, so Encode relies on the text_ and
 * length_ that Decode left behind.
 */
#include "encoding_reading.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace xtra {
namespace {

const iconv_t kInvalidHandle = reinterpret_cast<iconv_t>(-1);
const size_t kStopped = static_cast<size_t>(-1);
// Characters as 32-bit units in the machine's order.
const char kUcs4[] = "UCS-4-INTERNAL";

// Folds ASCII letters only, so the result does not depend on the locale.
bool SameAsciiName(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
    if (x == '\0') return true;
  }
}

// The library's names of its SHIFT_JIS.
const char* const kShiftJisNames[] = {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "MS_KANJI", "CSSHIFTJIS"};

// Names whose single bytes 0x5C and 0x2F are known to be the separators.
const char* const kPlainSeparatorNames[] = {"wchar_t", "char", "UTF-8", "CP932", ""};

// What one byte alone reads as; false when it does not read as one character.
bool ReadsAs(iconv_t handle, char byte, uint32_t& character) {
  // Returns the handle to its initial shift state, so that the byte probed before has no influence
  // on this one.
  libiconv(handle, nullptr, nullptr, nullptr, nullptr);
  const char* in = &byte;
  size_t inLeft = 1;
  char* out = reinterpret_cast<char*>(&character);
  size_t outLeft = sizeof character;
  // All three conditions are needed: a lead byte alone fails as incomplete, and a shift byte may
  // be consumed without giving a character, which leaves outLeft at 4.
  return libiconv(handle, &in, &inLeft, &out, &outLeft) != kStopped && inLeft == 0 &&
         outLeft == 0;
}

void CloseLibraryHandle(void*& handle) {
  if (handle && handle != kInvalidHandle) libiconv_close(handle);
  handle = nullptr;
}

}  // namespace

// The result is a literal or the argument itself, so it must not outlive the caller's name.
const char* LibraryName(const char* name) {
  for (const char* shiftJis : kShiftJisNames)
    if (SameAsciiName(name, shiftJis)) return "CP932";
  return name;
}

SeparatorBytes SeparatorBytesOf(const char* libraryName) {
  SeparatorBytes bytes;
  for (const char* plain : kPlainSeparatorNames)
    if (strcmp(libraryName, plain) == 0) return bytes;
  iconv_t handle = libiconv_open(kUcs4, libraryName);
  if (handle == kInvalidHandle) return bytes;
  uint32_t backslash = 0, slash = 0;
  const bool readable = ReadsAs(handle, '\\', backslash) && ReadsAs(handle, '/', slash);
  libiconv_close(handle);
  // One differing byte is enough, and both readings are then stored. If 0x5C reads as U+00A5 and
  // 0x2F as the slash, the fields become 0xA5 and '/'.
  if (readable && (backslash != '\\' || slash != '/')) {
    bytes.remapped = true;
    bytes.backslashByteReadsAs = backslash;
    bytes.slashByteReadsAs = slash;
  }
  return bytes;
}

bool SeparatorKeepingConversion::Open(const char* source, const SeparatorBytes& sourceBytes,
                                      const char* target, const SeparatorBytes& targetBytes) {
  Close();
  source_ = sourceBytes;
  target_ = targetBytes;
  toUcs4_ = libiconv_open(kUcs4, source);
  fromUcs4_ = libiconv_open(target, kUcs4);
  if (toUcs4_ != kInvalidHandle && fromUcs4_ != kInvalidHandle) return true;
  // One of the two handles may have opened; Close releases that one and skips the invalid one.
  Close();
  return false;
}

void SeparatorKeepingConversion::Close() {
  CloseLibraryHandle(toUcs4_);
  CloseLibraryHandle(fromUcs4_);
  free(text_);
  text_ = nullptr;
  capacity_ = length_ = 0;
}

size_t SeparatorKeepingConversion::Convert(const char* input, size_t n, char* output,
                                           size_t room, size_t& written) {
  written = 0;
  const size_t decoded = Decode(input, n);
  // Runs even when decoding stopped, so that the characters before the stop are still written.
  const size_t encoded = Encode(output, room, written);
  return decoded == kStopped || encoded == kStopped ? kStopped : 0;
}

// Every input byte gives at most one character.
size_t SeparatorKeepingConversion::Decode(const char* input, size_t n) {
  // Reset before the allocation, so that Encode finds no characters if malloc fails.
  length_ = 0;
  if (capacity_ < n) {
    free(text_);
    capacity_ = 0;
    text_ = static_cast<uint32_t*>(malloc(n * sizeof(uint32_t)));
    if (!text_) return kStopped;
    capacity_ = n;
  }
  libiconv(toUcs4_, nullptr, nullptr, nullptr, nullptr);
  const char* in = input;
  size_t inLeft = n;
  char* out = reinterpret_cast<char*>(text_);
  size_t outLeft = n * sizeof(uint32_t);
  const size_t whole = libiconv(toUcs4_, &in, &inLeft, &out, &outLeft);
  length_ = (n * sizeof(uint32_t) - outLeft) / sizeof(uint32_t);
  // The single pass is enough unless the text holds a character whose source bytes matter.
  if (!source_.remapped || !HoldsSeparatorReadings(whole)) return whole;
  // One character at a time, to know the bytes each one came from.
  libiconv(toUcs4_, nullptr, nullptr, nullptr, nullptr);
  in = input;
  inLeft = n;
  length_ = 0;
  while (inLeft > 0) {
    const char* start = in;
    uint32_t character = 0;
    out = reinterpret_cast<char*>(&character);
    outLeft = sizeof character;
    // With room for one character, the library normally returns -1 with E2BIG while more input
    // follows. For three single-byte characters the first call consumes one byte, fills the four
    // output bytes and reports E2BIG, which is no stop here.
    const size_t result = libiconv(toUcs4_, &in, &inLeft, &out, &outLeft);
    const bool stopped = result == kStopped && errno != E2BIG;
    if (outLeft == 0) {
      const bool oneByte = in - start == 1;
      if (oneByte && *start == '\\') {
        character = '\\';
      } else if (oneByte && *start == '/') {
        character = '/';
      } else if (character == '\\' || character == '/') {
        // This separator came from several bytes or from another byte, so passing it on would add
        // a separator that the source did not have.
        return kStopped;
      }
      text_[length_++] = character;
    } else if (result == kStopped || in == start) {
      // Checking for no progress keeps the loop from running forever. A call that consumed only a
      // shift sequence gets past here and the loop goes on.
      return kStopped;
    }
    // One call can deliver a character and then meet an invalid sequence; the character is kept
    // before stopping.
    if (stopped) return kStopped;
  }
  return 0;
}

// Whether a text decoded in one pass may hold a character that came from a
// separator byte, or a separator that came from other bytes; a text that
// stopped is taken again one character at a time, to stop where that does.
bool SeparatorKeepingConversion::HoldsSeparatorReadings(size_t result) const {
  if (result == kStopped) return true;
  for (size_t i = 0; i < length_; ++i) {
    const uint32_t c = text_[i];
    if (c == '\\' || c == '/' || c == source_.backslashByteReadsAs ||
        c == source_.slashByteReadsAs)
      return true;
  }
  return false;
}

// Sends the runs between separators through the library and writes remapped separators as raw
// bytes. For a, backslash, b and a target whose 0x5C reads as the yen sign, it converts [0, 1),
// stores 0x5C, then converts [2, 3).
size_t SeparatorKeepingConversion::Encode(char* output, size_t room, size_t& written) {
  libiconv(fromUcs4_, nullptr, nullptr, nullptr, nullptr);
  char* out = output;
  size_t outLeft = room;
  // Converts the characters [from, to) as the library does.
  auto convert = [&](size_t from, size_t to) {
    const char* in = reinterpret_cast<const char*>(text_ + from);
    size_t inLeft = (to - from) * sizeof(uint32_t);
    return to == from ? 0 : libiconv(fromUcs4_, &in, &inLeft, &out, &outLeft);
  };
  // For a target that is not remapped both flags are false, and the whole text goes out in the
  // single convert after the loop.
  const bool backslashIsByte = target_.backslashByteReadsAs != '\\';
  const bool slashIsByte = target_.slashByteReadsAs != '/';
  size_t from = 0;
  size_t result = 0;
  for (size_t i = 0; i < length_ && result != kStopped; ++i) {
    const uint32_t character = text_[i];
    const bool byteOfBackslash = backslashIsByte && character == '\\';
    const bool byteOfSlash = slashIsByte && character == '/';
    if (byteOfBackslash || byteOfSlash) {
      result = convert(from, i);
      if (result == kStopped) break;
      // The raw byte bypasses the library's own check for room, so it needs this one.
      if (outLeft == 0) {
        result = kStopped;
        break;
      }
      *out++ = byteOfBackslash ? '\\' : '/';
      --outLeft;
      from = i + 1;
    } else if ((backslashIsByte && character == target_.backslashByteReadsAs) ||
               (slashIsByte && character == target_.slashByteReadsAs)) {
      // The run before the refused character is still written; its result does not matter, since
      // the answer is kStopped either way.
      convert(from, i);
      result = kStopped;
      from = length_;
    }
  }
  if (result != kStopped) result = convert(from, length_);
  written = room - outLeft;
  return result;
}

}  // namespace xtra
