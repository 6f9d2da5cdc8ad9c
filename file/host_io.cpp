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
                         const char* target, Converter& converter) {
  const MoaMmValue* arg = call.nargs > k ? &call.pArgs[k] : nullptr;
  xtra::ReadHostString(self, arg, target, converter);
  return converter.Output();
}

void MakeWideString(ScriptInstance& self, const wchar_t* text, MoaMmValue* out) {
  xtra::MakeHostString(self, "wchar_t", text, 2 * wcslen(text) + 2, out);
}

}  // namespace

const wchar_t* WideArgument(ScriptInstance& self, const MoaMmCallInfo& call, int k,
                            Converter& converter) {
  return reinterpret_cast<const wchar_t*>(TextArgument(self, call, k, "wchar_t", converter));
}

const char* NarrowArgument(ScriptInstance& self, const MoaMmCallInfo& call, int k,
                           Converter& converter) {
  return TextArgument(self, call, k, "char", converter);
}

void IntegerResult(ScriptInstance& self, MoaMmCallInfo& call, MoaLong value) {
  self.utils->IntegerToValue(value, &call.resultValue);
}

void WideStringResult(ScriptInstance& self, MoaMmCallInfo& call, const wchar_t* text) {
  MakeWideString(self, text, &call.resultValue);
}

void NarrowStringResult(ScriptInstance& self, MoaMmCallInfo& call, const char* text) {
  xtra::MakeHostString(self, "char", text, strlen(text) + 1, &call.resultValue);
}

void ListResult(ScriptInstance& self, MoaMmCallInfo& call, const PathSlotList& slots) {
  self.utils->NewList(&call.resultValue);
  xtra::HostStringMaker maker(self, "wchar_t");
  for (const PathSlot& slot : slots) {
    MoaMmValue item;
    maker.Make(slot.text, 2 * wcslen(slot.text) + 2, &item);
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
  self.utils->NewPropList(&call.resultValue);
  for (const auto& entry : entries) {
    MoaMmValue item, key;
    MoaMmSymbol symbol = 0;
    MakeWideString(self, entry.text, &item);
    self.utils->StringToSymbol(entry.key, &symbol);
    self.utils->SymbolToValue(symbol, &key);
    self.utils->AddProp(&call.resultValue, &key, &item);
    self.utils->ReleaseValue(&key);
    self.utils->ReleaseValue(&item);
  }
}

}  // namespace file_xtra
