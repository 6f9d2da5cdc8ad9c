// How File members read their arguments from the host and hand their results
// back: every text crosses through a converter record between the object's
// host encoding and the narrow ("char") or wide ("wchar_t") system set.
#pragma once

#include "converter.h"
#include "module.h"
#include "ops/path_slot.h"
#include "ops/split_path.h"

namespace file_xtra {

// What an argument that is absent or not a string gives.
enum class Missing {
  kEmptyText,  // the empty text
  kRefused,    // null, as a text that cannot be converted
};

// Argument k of the call converted to "wchar_t"; an absent argument or one
// that is not a string is the empty text (or null, as `missing` says). Null
// when the conversion stops early: the argument is then not to be acted on.
const wchar_t* WideArgument(xtra::ScriptInstance& self, const MoaMmCallInfo& call, int k,
                            xtra::Converter& converter, Missing missing = Missing::kEmptyText);
// The same, converted to "char".
const char* NarrowArgument(xtra::ScriptInstance& self, const MoaMmCallInfo& call, int k,
                           xtra::Converter& converter, Missing missing = Missing::kEmptyText);

void IntegerResult(xtra::ScriptInstance& self, MoaMmCallInfo& call, MoaLong value);
// Results that cannot be converted whole are never handed out cut.
// A wide text up to its first zero unit, converted to the host encoding, or
// the empty string.
void WideStringResult(xtra::ScriptInstance& self, MoaMmCallInfo& call, const wchar_t* text);
// A narrow text up to its first NUL, converted to the host encoding.
void NarrowStringResult(xtra::ScriptInstance& self, MoaMmCallInfo& call, const char* text);
// A list of strings, one for each slot that converts whole, in slot order.
void ListResult(xtra::ScriptInstance& self, MoaMmCallInfo& call, const PathSlotList& slots);
// The property list [#drive, #dir, #fname, #ext]; four empty parts unless
// every part converts whole.
void PathPartsResult(xtra::ScriptInstance& self, MoaMmCallInfo& call, const PathParts& parts);

}  // namespace file_xtra
