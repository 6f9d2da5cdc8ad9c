#include "common_members.h"

#include <cstring>

#include "host_text.h"
#include "moa_errors.h"
#include "moa_ids.h"
#include "moa_utils.h"
#include "script_value.h"

namespace xtra {
namespace {

// Replaces the host encoding by a name given as a host value (see
// ReadEncodingName); a value that is not a string empties it. A name that
// does not fit the field could never name an encoding, and one of an encoding
// that cannot carry host strings would make every string of the object fail,
// the next name included: both leave the field as it is.
void SetHostEncoding(ScriptInstance& self, const MoaMmValue* value) {
  char name[sizeof self.hostEncoding];
  if (ReadEncodingName(self, value, name, sizeof name) && CarriesHostStrings(name))
    strcpy(self.hostEncoding, name);
}

const MoaMmValue* Argument(const MoaMmCallInfo& call, int k) {
  return call.nargs > k ? &call.pArgs[k] : nullptr;
}

}  // namespace

IMoaMmXValue* MakePeerObject(ScriptInstance& self, const MoaID& classId, void* data) {
  IMoaMmXValue* object = nullptr;
  self.utils->Callback()->MoaCreateInstance(&classId, &IID_IMoaMmXValue,
                                            reinterpret_cast<void**>(&object));
  if (!object) return nullptr;
  MoaMmValue name;
  self.utils->StringToValue(self.hostEncoding, &name);
  MoaMmSymbol directorCode = 0;
  self.utils->StringToSymbol("DirectorCode", &directorCode);
  object->SetProp(directorCode, 0, nullptr, &name);
  self.utils->ReleaseValue(&name);
  object->SetData(data);
  return object;
}

MoaError ReadIID(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  IMoaMmXValue* guid =
      MakePeerObject(self, CLSID_GuidXtra, const_cast<MoaID*>(&kModule.scriptClassId));
  // Without the GUID Xtra there is no result: the host's value stays as it was.
  if (!guid) return kMoaErr_NoErr;
  self.utils->ObjectToValue(guid, result);
  guid->Release();
  return kMoaErr_NoErr;
}

MoaError ReadIIDPtr(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  self.utils->IntegerToValue(static_cast<MoaLong>(reinterpret_cast<intptr_t>(&kModule.scriptClassId)),
                             result);
  return kMoaErr_NoErr;
}

MoaError ReadInterface(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  MakeHostString(self, "char", kModule.interfaceText, kModule.interfaceTextBytes, result);
  return kMoaErr_NoErr;
}

MoaError ReadDirectorCode(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  MakeEncodingName(self, result);
  return kMoaErr_NoErr;
}

MoaError ReadPointer(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  self.utils->IntegerToValue(static_cast<MoaLong>(reinterpret_cast<intptr_t>(self.native)), result);
  return kMoaErr_NoErr;
}

MoaError ReadPPointer(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  self.utils->IntegerToValue(static_cast<MoaLong>(reinterpret_cast<intptr_t>(&self.native)),
                             result);
  return kMoaErr_NoErr;
}

MoaError WriteDirectorCode(ScriptInstance& self, MoaLong, const MoaMmValue*,
                           const MoaMmValue* newValue) {
  SetHostEncoding(self, newValue);
  return kMoaErr_NoErr;
}

MoaError WriteDirectorCodeBySetter(ScriptInstance& self, MoaLong indexCount,
                                   const MoaMmValue* indexValues, const MoaMmValue* newValue) {
  return DelegatedWrite(self, "SetDirectorCode", indexCount, indexValues, newValue);
}

MoaError CallInterface(ScriptInstance& self, MoaMmCallInfo& call) {
  return ReadInterface(self, 0, nullptr, &call.resultValue);
}

MoaError CallGetDirectorCode(ScriptInstance& self, MoaMmCallInfo& call) {
  return ReadDirectorCode(self, 0, nullptr, &call.resultValue);
}

MoaError CallSetDirectorCode(ScriptInstance& self, MoaMmCallInfo& call) {
  SetHostEncoding(self, Argument(call, 1));
  self.utils->IntegerToValue(1, &call.resultValue);
  return kMoaErr_NoErr;
}

MoaError CallGetAt(ScriptInstance& self, MoaMmCallInfo& call) {
  const MoaMmValue* name = Argument(call, 1);
  if (!IsHostString(self, name)) return kContinueDispatch;
  MoaMmSymbol prop = 0;
  self.utils->ValueToSymbol(name, &prop);
  return ReadProperty(self, prop, call.nargs - 2, call.pArgs + 2, &call.resultValue);
}

// SetAt(name, index..., x) is the property write name[index...] = x. With no
// argument after the name, the new value is the call's empty result field.
MoaError CallSetAt(ScriptInstance& self, MoaMmCallInfo& call) {
  const MoaMmValue* name = Argument(call, 1);
  if (!IsHostString(self, name)) return kContinueDispatch;
  MoaMmSymbol prop = 0;
  self.utils->ValueToSymbol(name, &prop);
  if (call.nargs < 3) return WriteProperty(self, prop, 0, nullptr, &call.resultValue);
  return WriteProperty(self, prop, call.nargs - 3, call.pArgs + 2, &call.pArgs[call.nargs - 1]);
}

// The argument lists of delegated calls have room for three values.
static const MoaLong kDelegatedArgs = 3;

MoaError DelegatedRead(ScriptInstance& self, const char* method, MoaLong indexCount,
                       const MoaMmValue* indexValues, MoaMmValue* result) {
  if (indexCount < 0 || indexCount > kDelegatedArgs - 1) return kMoaMmErr_PropertyNotFound;
  MoaMmValue args[kDelegatedArgs] = {};
  for (MoaLong i = 0; i < indexCount; ++i) args[1 + i] = indexValues[i];
  MoaMmCallInfo call = {};
  MoaError status = CallMethodByName(self, method, args, indexCount + 1, call);
  *result = call.resultValue;
  return status;
}

MoaError DelegatedWrite(ScriptInstance& self, const char* setter, MoaLong indexCount,
                        const MoaMmValue* indexValues, const MoaMmValue* newValue) {
  if (indexCount < 0 || indexCount > kDelegatedArgs - 2) return kMoaMmErr_PropertyNotFound;
  MoaMmValue args[kDelegatedArgs] = {};
  for (MoaLong i = 0; i < indexCount; ++i) args[1 + i] = indexValues[i];
  args[indexCount + 1] = *newValue;
  MoaMmCallInfo call = {};
  MoaError status = CallMethodByName(self, setter, args, indexCount + 2, call);
  self.utils->ReleaseValue(&call.resultValue);
  return status;
}

bool IntegerArgument(ScriptInstance& self, const MoaMmCallInfo& call, int k, MoaLong* out) {
  return IntegerValue(self, Argument(call, k), out);
}

bool IntegerValue(ScriptInstance& self, const MoaMmValue* value, MoaLong* out) {
  if (!value) return false;
  MoaLong type = 0;
  self.utils->ValueType(value, &type);
  if (type != kMoaMmValueType_Integer) return false;
  self.utils->ValueToInteger(value, out);
  return true;
}

void ReleaseResult(ScriptInstance& self, MoaMmCallInfo& call) {
  self.utils->ReleaseValue(&call.resultValue);
}

}  // namespace xtra
