/*
 * Moves text between host strings and other encodings through Converter, and judges whether an
 * encoding suits host strings. A conversion result of -1 makes the readers and makers here discard
 * what was converted. HostStringMaker opens its forward conversion at once, while the one for
 * reading back opens at its first use.
 */
#include "host_text.h"

#include <cstring>
#include <string>

#include "moa_utils.h"

namespace xtra {
namespace {

const size_t kConversionStopped = static_cast<size_t>(-1);
const char WideCharSet[] = "wchar_t";

// Hands `use` the bytes of a string value and their count, the NUL after
// them not counted, inside one string access.
template <class Use>
void WithStringBytes(ScriptInstance& self, const MoaMmValue* value, Use use) {
  // The bytes are used only between these calls and EndStringAccess, so `use` must not keep the
  // pointer. With null bytes or a negative length `use` does not run, and the caller's preset
  // result stands.
  MoaLong length = 0;
  const char* bytes = nullptr;
  self.utils->StringLength(value, &length);
  self.utils->StringBytes(value, &bytes);
  if (bytes && length >= 0) use(bytes, static_cast<size_t>(length));
  self.utils->EndStringAccess(value);
}

}  // namespace

bool IsHostString(ScriptInstance& self, const MoaMmValue* value) {
  if (!value) return false;
  MoaLong type = 0;
  self.utils->ValueType(value, &type);
  return type == kMoaMmValueType_String;
}

HostText ReadHostString(ScriptInstance& self, const MoaMmValue* value, const char* target,
                        Converter& converter) {
  // Drops any earlier output first, so that an absent value leaves the empty text.
  converter.Free();
  if (!IsHostString(self, value)) return HostText::kAbsent;
  converter.SetSource(self.hostEncoding);
  converter.SetTarget(target);
  converter.Open();
  bool whole = false;
  WithStringBytes(self, value, [&](const char* bytes, size_t length) {
    // The added 1 takes in the NUL, so an empty string is converted as one byte instead of ending
    // at Convert's zero-length return.
    whole = converter.Convert(length + 1, bytes) != kConversionStopped;
  });
  if (whole) return HostText::kWhole;
  converter.Free();
  return HostText::kCut;
}

HostStringMaker::HostStringMaker(ScriptInstance& self, const char* source)
    : self_(self),
      converter_(source, self.hostEncoding),
      back_(self.hostEncoding, source),
      exact_(strcmp(self.hostEncoding, "UTF-8") == 0) {
  converter_.Open();
}

// Measures the host string up to its first NUL, as the host will receive it, and needs the same
// bytes back, terminator included. It must follow a successful converter_.Convert.
bool HostStringMaker::ReadsBackAs(const void* text, size_t bytes) {
  const size_t made = strlen(converter_.Output()) + 1;
  return back_.Convert(made, converter_.Output()) != kConversionStopped &&
         back_.OutputBytes() == bytes && memcmp(back_.Output(), text, bytes) == 0;
}

bool HostStringMaker::TryMakeName(const void* text, size_t bytes, MoaMmValue* out) {
  if (converter_.Convert(bytes, text) == kConversionStopped) return false;
  if (!exact_ && !ReadsBackAs(text, bytes)) return false;
  self_.utils->StringToValue(converter_.Output(), out);
  return true;
}

// Each Convert starts afresh, so one record serves every text.
bool HostStringMaker::TryMake(const void* text, size_t bytes, MoaMmValue* out) {
  if (converter_.Convert(bytes, text) == kConversionStopped) return false;
  self_.utils->StringToValue(converter_.Output(), out);
  return true;
}

void HostStringMaker::Make(const void* text, size_t bytes, MoaMmValue* out) {
  if (!TryMake(text, bytes, out)) self_.utils->StringToValue("", out);
}

void MakeHostString(ScriptInstance& self, const char* source, const void* text, size_t bytes,
                    MoaMmValue* out) {
  HostStringMaker(self, source).Make(text, bytes, out);
}

bool ReadEncodingName(ScriptInstance& self, const MoaMmValue* value, char* name, size_t room) {
  name[0] = '\0';
  if (!IsHostString(self, value)) return true;
  bool fits = true;
  WithStringBytes(self, value, [&](const char* bytes, size_t length) {
    length = strnlen(bytes, length);
    // Strictly less, to leave a place for the NUL: a room of 4 takes three bytes and refuses four.
    // A refused name stays empty and is not cut.
    fits = length < room;
    if (fits) {
      memcpy(name, bytes, length);
      name[length] = '\0';
    }
  });
  return fits;
}

void MakeEncodingName(ScriptInstance& self, MoaMmValue* out) {
  self.utils->StringToValue(self.hostEncoding, out);
}

namespace {

// A one-character text and its NUL, as `encoding` holds it: one or more
// non-zero bytes, then the single zero byte.
bool IsNulEndedByteString(const char* bytes, size_t count) {
  // The bytes 41 00 pass, with count 2 and one byte before the NUL. The bytes 41 00 00 00 fail,
  // because the first zero comes at 1 and not at 3.
  return count >= 2 && bytes[count - 1] == '\0' && strnlen(bytes, count) == count - 1;
}

}  // namespace

bool CarriesHostStrings(const char* encoding) {
  const wchar_t probe[] = L"A";
  Converter to(WideCharSet, encoding);
  if (!to.CanConvert()) return true;
  // sizeof probe counts the NUL, so this also tests how the encoding stores a terminator.
  if (to.Convert(sizeof probe, probe) == kConversionStopped ||
      !IsNulEndedByteString(to.Output(), to.OutputBytes()))
    return false;
  // And back: the bytes of the text and its NUL give the text and its NUL.
  const std::string bytes(to.Output(), to.OutputBytes());
  Converter from(encoding, WideCharSet);
  return from.Convert(bytes.size(), bytes.data()) != kConversionStopped &&
         from.OutputBytes() == sizeof probe && memcmp(from.Output(), probe, sizeof probe) == 0;
}

}  // namespace xtra
