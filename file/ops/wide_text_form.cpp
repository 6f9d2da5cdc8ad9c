/*
 * Turns wide text into its stored bytes and back. Writing puts a byte order mark first and a
 * carriage return before each line feed; reading picks a decoder from the mark and, unless that is
 * big-endian, from how the line feed bytes lie. Both decoders work in place and return a count of
 * units.
 */
#include "wide_text_form.h"

#include <cstring>

namespace file_xtra {
namespace {

const unsigned char kCarriageReturn = 0x0D;
const unsigned char kLineFeed = 0x0A;

enum class Form { kUtf16, kTextModeUnits };

Form FormWithoutMark(const unsigned char* bytes, size_t count) {
  size_t lineFeedBytes = 0;
  bool unassignedUnit = false;
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] != kLineFeed) continue;
    // In the text-mode form each line feed byte has a carriage return right before it, so one
    // without it settles the matter.
    if (i == 0 || bytes[i - 1] != kCarriageReturn) return Form::kUtf16;
    ++lineFeedBytes;
    // A pair starting at an even offset would be the single little-endian unit 0x0A0D, which is no
    // assigned character.
    if ((i - 1) % 2 == 0) unassignedUnit = true;
  }
  // Without the added bytes whole units must remain: 0D 0A 00 has 3 - 1 = 2, and its odd count
  // then marks it as text mode.
  if (lineFeedBytes == 0 || (count - lineFeedBytes) % 2 != 0) return Form::kUtf16;
  return unassignedUnit || count % 2 != 0 ? Form::kTextModeUnits : Form::kUtf16;
}

// Units from the bytes in the given order, CR LF pairs of units as line
// feeds, written to the start of the buffer (never ahead of what is read).
size_t DecodeUtf16(char* buffer, size_t start, size_t count, bool bigEndian) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(buffer);
  auto unitAt = [&](size_t i) -> wchar_t {
    const unsigned first = bytes[i], second = bytes[i + 1];
    return static_cast<wchar_t>(bigEndian ? first << 8 | second : second << 8 | first);
  };
  size_t units = 0;
  // For an odd count the last unit takes in the byte at `count`, so the buffer must reach past it.
  for (size_t i = start; i < count; i += 2) {
    wchar_t unit = unitAt(i);
    if (unit == L'\r' && i + 2 < count && unitAt(i + 2) == L'\n') {
      unit = L'\n';
      i += 2;
    }
    memcpy(buffer + 2 * units++, &unit, sizeof unit);
  }
  return units;
}

// The text-mode form: every byte 0x0D right before a byte 0x0A goes.
size_t DecodeTextModeUnits(char* buffer, size_t start, size_t count) {
  size_t kept = 0;
  for (size_t i = start; i < count; ++i) {
    if (buffer[i] == kCarriageReturn && i + 1 < count && buffer[i + 1] == kLineFeed) continue;
    buffer[kept++] = buffer[i];
  }
  if (kept % 2 != 0) buffer[kept++] = 0;
  return kept / 2;
}

}  // namespace

std::string StoredWideText(const wchar_t* text, size_t units) {
  std::string stored;
  if (units == 0) return stored;
  stored.reserve(2 + 2 * units + units / 8);
  auto put = [&](wchar_t unit) {
    stored += static_cast<char>(unit & 0xFF);
    stored += static_cast<char>(unit >> 8);
  };
  put(0xFEFF);
  for (size_t i = 0; i < units; ++i) {
    // A CR LF already in the text becomes CR CR LF, which reads back as CR LF.
    if (text[i] == L'\n') put(L'\r');
    put(text[i]);
  }
  return stored;
}

size_t DecodeStoredWideText(char* bytes, size_t count) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
  if (count >= 2 && b[0] == 0xFE && b[1] == 0xFF) return DecodeUtf16(bytes, 2, count, true);
  const size_t start = count >= 2 && b[0] == 0xFF && b[1] == 0xFE ? 2 : 0;
  if (FormWithoutMark(b + start, count - start) == Form::kTextModeUnits)
    return DecodeTextModeUnits(bytes, start, count);
  return DecodeUtf16(bytes, start, count, false);
}

}  // namespace file_xtra
