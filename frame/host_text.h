// Text crossing between the host and the system character sets. Every host
// string of a script object is in that object's host encoding; these are the
// only places where one is read into another set or made from one.
#pragma once

#include <cstddef>

#include "converter.h"
#include "module.h"

namespace xtra {

// Converts a host string value from the host encoding into `target`; the text
// is then converter.Output(). False, with the empty text, when the value is
// absent or not a string.
bool ReadHostString(ScriptInstance& self, const MoaMmValue* value, const char* target,
                    Converter& converter);

// Makes host strings of texts in one system set, converted to the host
// encoding; one maker serves many texts with one conversion record.
class HostStringMaker {
 public:
  HostStringMaker(ScriptInstance& self, const char* source);
  // A text of `bytes` bytes, its terminator counted.
  void Make(const void* text, size_t bytes, MoaMmValue* out);

 private:
  ScriptInstance& self_;
  Converter converter_;
};

// One host string made as above.
void MakeHostString(ScriptInstance& self, const char* source, const void* text, size_t bytes,
                    MoaMmValue* out);

}  // namespace xtra
