// Class and interface IDs as text in the registry form,
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}": 38 characters, braces and
// hyphens where they stand, hexadecimal digits of either case.
#pragma once

#include "moa_types.h"

namespace class_id_text {

// 38 characters and the closing NUL.
constexpr size_t kTextBytes = 39;

// The ID in upper case.
void Format(const MoaID& id, char (&text)[kTextBytes]);
// The ID of a text in the registry form; false, and `id` untouched, for any
// other text (no spaces, nothing before or after).
bool Parse(const char* text, MoaID* id);

}  // namespace class_id_text
