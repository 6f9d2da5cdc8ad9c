#include "host_text.h"

#include "moa_utils.h"

namespace xtra {

bool ReadHostString(ScriptInstance& self, const MoaMmValue* value, const char* target,
                    Converter& converter) {
  converter.Free();
  if (!value) return false;
  MoaLong type = 0;
  self.utils->ValueType(value, &type);
  if (type != kMoaMmValueType_String) return false;
  converter.SetSource(self.hostEncoding);
  converter.SetTarget(target);
  converter.Open();
  MoaLong length = 0;
  const char* bytes = nullptr;
  self.utils->StringLength(value, &length);
  self.utils->StringBytes(value, &bytes);
  if (bytes && length >= 0) converter.Convert(static_cast<size_t>(length) + 1, bytes);
  self.utils->EndStringAccess(value);
  return true;
}

HostStringMaker::HostStringMaker(ScriptInstance& self, const char* source)
    : self_(self), converter_(source, self.hostEncoding) {
  converter_.Open();
}

// Each Convert starts afresh, so one record serves every text.
void HostStringMaker::Make(const void* text, size_t bytes, MoaMmValue* out) {
  converter_.Convert(bytes, text);
  self_.utils->StringToValue(converter_.Output(), out);
}

void MakeHostString(ScriptInstance& self, const char* source, const void* text, size_t bytes,
                    MoaMmValue* out) {
  HostStringMaker(self, source).Make(text, bytes, out);
}

}  // namespace xtra
