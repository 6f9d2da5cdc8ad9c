// Text crossing between the host and the system character sets. Every host
// string of a script object is in that object's host encoding; these are the
// only places where one is read into another set or made from one.
//
// A conversion that stops early (an invalid or cut sequence, a character that
// the target cannot hold, an encoding that cannot be opened) never passes on
// its prefix: a prefix can name another file. A host string read that way
// counts as not given; a text that cannot be made whole gives no host string.
#pragma once

#include <cstddef>

#include "converter.h"
#include "module.h"

namespace xtra {

enum class HostText {
  kAbsent,  // no value, or one that is not a string: the empty text
  kWhole,   // converted whole
  kCut,     // the conversion stopped early: the empty text, not its prefix
};

// Whether a host value is present and a string.
bool IsHostString(ScriptInstance& self, const MoaMmValue* value);

// Converts a host string value from the host encoding into `target`; the text
// is then converter.Output().
HostText ReadHostString(ScriptInstance& self, const MoaMmValue* value, const char* target,
                        Converter& converter);

// Makes host strings of texts in one system set, converted to the host
// encoding; one maker serves many texts with one conversion record.
class HostStringMaker {
 public:
  HostStringMaker(ScriptInstance& self, const char* source);
  // A text of `bytes` bytes, its terminator counted. False, and no value made,
  // when it cannot be converted whole.
  bool TryMake(const void* text, size_t bytes, MoaMmValue* out);
  // The same, with the empty string for a text that cannot be made whole.
  void Make(const void* text, size_t bytes, MoaMmValue* out);
  // TryMake for a name that the script may hand back: false also when the
  // host string would read back as another text (an encoding that stores two
  // characters alike, such as CP932's fullwidth tilde and wave dash), since
  // that name would reach another file.
  bool TryMakeName(const void* text, size_t bytes, MoaMmValue* out);

 private:
  bool ReadsBackAs(const void* text, size_t bytes);

  ScriptInstance& self_;
  Converter converter_;
  Converter back_;
  bool exact_;  // whether the host encoding gives every text back as it was
};

// One host string made as above: the text, or the empty string.
void MakeHostString(ScriptInstance& self, const char* source, const void* text, size_t bytes,
                    MoaMmValue* out);

// Encoding names are ASCII and cross between the host and the object as
// their bytes stand, in every host encoding: a movie reads a name back as it
// set it, and replaces any name, one that cannot be opened too, in one call.
//
// The name given as a host value into `name` (room for `room` bytes, its NUL
// included): false when it does not fit. A value that is not a string is the
// empty name.
bool ReadEncodingName(ScriptInstance& self, const MoaMmValue* value, char* name, size_t room);
// A host string of the object's own encoding name.
void MakeEncodingName(ScriptInstance& self, MoaMmValue* out);

// Whether host strings, bytes ended by one NUL, can be in the encoding: false
// for encodings whose characters hold zero bytes (UTF-16, UTF-32, UCS-2 and
// their kin) and for those with no single zero byte for the NUL (UTF-7).
// True for a name that the library cannot open: that name stands for no
// encoding at all, and strings fail under it.
bool CarriesHostStrings(const char* encoding);

}  // namespace xtra
