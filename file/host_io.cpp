#include "host_io.h"

#include <cstring>
#include <cwchar>

#include "moa_utils.h"

using xtra::Converter;
using xtra::ScriptInstance;

namespace file_xtra {
namespace {

const char* TextArgument(ScriptInstance& self, const MoaMmCallInfo& call, int k,
                         const char* target, Converter& converter) {
  if (call.nargs < k + 1) return converter.Output();
  MoaMmValue arg = call.pArgs[k];
  MoaLong type = 0;
  self.utils->ValueType(&arg, &type);
  if (type != kMoaMmValueType_String) return converter.Output();
  converter.SetSource(self.hostEncoding);
  converter.SetTarget(target);
  converter.Open();
  MoaLong length = 0;
  const char* bytes = nullptr;
  self.utils->StringLength(&arg, &length);
  self.utils->StringBytes(&arg, &bytes);
  if (bytes && length >= 0) converter.Convert(static_cast<size_t>(length) + 1, bytes);
  self.utils->EndStringAccess(&arg);
  return converter.Output();
}

// A host string value of a text in a system set, converted to the host encoding.
void MakeString(ScriptInstance& self, const char* source, const void* text, size_t bytes,
                MoaMmValue* out) {
  Converter converter(source, self.hostEncoding);
  converter.Open();
  converter.Convert(bytes, text);
  self.utils->StringToValue(converter.Output(), out);
}

void MakeWideString(ScriptInstance& self, const wchar_t* text, MoaMmValue* out) {
  MakeString(self, "wchar_t", text, 2 * wcslen(text) + 2, out);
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
  MakeString(self, "char", text, strlen(text) + 1, &call.resultValue);
}

void ListResult(ScriptInstance& self, MoaMmCallInfo& call, const PathSlotList& slots) {
  self.utils->NewList(&call.resultValue);
  // One conversion serves every entry: each Convert starts afresh.
  Converter converter("wchar_t", self.hostEncoding);
  converter.Open();
  for (const PathSlot& slot : slots) {
    MoaMmValue item;
    converter.Convert(2 * wcslen(slot.text) + 2, slot.text);
    self.utils->StringToValue(converter.Output(), &item);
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
