/*
 * Moves values between a host call and the file operations: arguments come in through a converter
 * the caller supplies, and results go out through call.resultValue. Both argument readers share
 * one routine that decides what a whole, absent or cut text yields. Text results are measured up
 * to their terminator, while the list and property-list results make item values, add them to the
 * container and then release them.
 */
#include "host_io.h"

#include <cstring>
#include <cwchar>

#include "host_text.h"
#include "moa_utils.h"

using xtra::Converter;
using xtra::ScriptInstance;

namespace file_xtra {
namespace {

const char* TextArgument(ScriptInstance& self, const MoaMmCallInfo& call, int k,
                         const char* target, Converter& converter, Missing missing) {
  // An index at or past nargs becomes a null argument instead of a read beyond pArgs: with one
  // argument, k = 1 gives null.
  const MoaMmValue* arg = call.nargs > k ? &call.pArgs[k] : nullptr;
  switch (xtra::ReadHostString(self, arg, target, converter)) {
    case xtra::HostText::kWhole:
      return converter.Output();
    case xtra::HostText::kAbsent:
      return missing == Missing::kEmptyText ? converter.Output() : nullptr;
    case xtra::HostText::kCut:
      // A cut text ends as null whatever `missing` says.
      break;
  }
  return nullptr;
}

// Bytes with the terminator included, at two bytes a unit: a text of three units gives 2 * 3 + 2 =
// 8.
size_t WideBytes(const wchar_t* text) { return 2 * wcslen(text) + 2; }

}  // namespace

const wchar_t* WideArgument(ScriptInstance& self, const MoaMmCallInfo& call, int k,
                            Converter& converter, Missing missing) {
  return reinterpret_cast<const wchar_t*>(
      TextArgument(self, call, k, "wchar_t", converter, missing));
}

const char* NarrowArgument(ScriptInstance& self, const MoaMmCallInfo& call, int k,
                           Converter& converter, Missing missing) {
  return TextArgument(self, call, k, "char", converter, missing);
}

void IntegerResult(ScriptInstance& self, MoaMmCallInfo& call, MoaLong value) {
  self.utils->IntegerToValue(value, &call.resultValue);
}

void WideStringResult(ScriptInstance& self, MoaMmCallInfo& call, const wchar_t* text) {
  xtra::MakeHostString(self, "wchar_t", text, WideBytes(text), &call.resultValue);
}

void NarrowStringResult(ScriptInstance& self, MoaMmCallInfo& call, const char* text) {
  xtra::MakeHostString(self, "char", text, strlen(text) + 1, &call.resultValue);
}

void ListResult(ScriptInstance& self, MoaMmCallInfo& call, const PathSlotList& slots) {
  self.utils->NewList(&call.resultValue);
  xtra::HostStringMaker maker(self, "wchar_t");
  for (const PathSlot& slot : slots) {
    MoaMmValue item;
    // A cut entry could name another file: it is left out.
    if (!maker.TryMakeName(slot.text, WideBytes(slot.text), &item)) continue;
    self.utils->AppendToList(&call.resultValue, &item);
    self.utils->ReleaseValue(&item);
  }
}

void PathPartsResult(ScriptInstance& self, MoaMmCallInfo& call, const PathParts& parts) {
  const struct {
    const char* key;
    const wchar_t* text;
  } entries[] = {{"drive", parts.drive}, {"dir", parts.dir}, {"fname", parts.fname},
                 {"ext", parts.ext}};
  const size_t kParts = sizeof entries / sizeof entries[0];
  MoaMmValue items[kParts];
  xtra::HostStringMaker maker(self, "wchar_t");
  size_t made = 0;
  // Stops at the first part that fails, so `made` counts the leading items that hold a value: if
  // fname fails, made is 2 and just drive and dir need releasing.
  while (made < kParts && maker.TryMakeName(entries[made].text,
                                            WideBytes(entries[made].text), &items[made]))
    ++made;
  if (made < kParts) {
    for (size_t i = 0; i < made; ++i) self.utils->ReleaseValue(&items[i]);
    // Refills all four items, so that the loop below can add and release each one whichever way it
    // was made.
    for (MoaMmValue& item : items) maker.Make(L"", sizeof(wchar_t), &item);
  }
  self.utils->NewPropList(&call.resultValue);
  for (size_t i = 0; i < kParts; ++i) {
    MoaMmValue key;
    MoaMmSymbol symbol = 0;
    self.utils->StringToSymbol(entries[i].key, &symbol);
    self.utils->SymbolToValue(symbol, &key);
    self.utils->AddProp(&call.resultValue, &key, &items[i]);
    self.utils->ReleaseValue(&key);
    self.utils->ReleaseValue(&items[i]);
  }
}

}  // namespace file_xtra
