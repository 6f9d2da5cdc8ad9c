// The GUID Xtra's own members and, at the end, its declaration to the frame.
// Its native object is a 16-byte ID; a peer that makes a GUID object hands
// it the address of an ID at position 3, which is copied. Every member runs
// on the host's script thread.
#include <cstring>
#include <new>

#include "class_id_text.h"
#include "common_members.h"
#include "converter.h"
#include "guid_interface_text.h"
#include "host_text.h"
#include "moa_errors.h"
#include "moa_ids.h"
#include "moa_utils.h"
#include "module.h"

using xtra::ScriptInstance;

namespace guid_xtra {
namespace {

// The ID, or null when it could not be made: then String reads "" and every
// other member gives 0.
MoaID* Id(ScriptInstance& self) { return static_cast<MoaID*>(self.native); }

void* MakeId() { return new (std::nothrow) MoaID{}; }
void ReleaseId(void* native) { delete static_cast<MoaID*>(native); }

void TakeId(ScriptInstance& self, void* data) {
  if (Id(self) && data) memcpy(Id(self), data, sizeof(MoaID));
}

// The ID of a text in the registry form; false for anything else, a text
// that does not convert whole included.
bool IdOfText(ScriptInstance& self, const MoaMmValue* value, MoaID* id) {
  xtra::Converter converter;
  return xtra::ReadHostString(self, value, "char", converter) == xtra::HostText::kWhole &&
         class_id_text::Parse(converter.Output(), id);
}

// The ID that argument 1 gives: a text in the registry form or, where
// `objects` allows, an object whose String is one (another GUID object).
bool IdArgument(ScriptInstance& self, const MoaMmCallInfo& call, MoaID* id, bool objects) {
  if (call.nargs < 2) return false;
  const MoaMmValue* value = &call.pArgs[1];
  if (xtra::IsHostString(self, value) || !objects) return IdOfText(self, value, id);
  IMoaMmXValue* object = nullptr;
  if (self.utils->ValueToObject(value, &object) != kMoaErr_NoErr || !object) return false;
  MoaMmSymbol stringName = 0;
  self.utils->StringToSymbol("String", &stringName);
  MoaMmValue text = {};
  bool found = false;
  if (object->GetProp(nullptr, stringName, 0, nullptr, &text) == kMoaErr_NoErr) {
    found = IdOfText(self, &text, id);
    self.utils->ReleaseValue(&text);
  }
  object->Release();
  return found;
}

MoaError ReadString(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  char text[class_id_text::kTextBytes] = "";
  if (const MoaID* id = Id(self)) class_id_text::Format(*id, text);
  xtra::MakeHostString(self, "char", text, strlen(text) + 1, result);
  return kMoaErr_NoErr;
}

constexpr char kSetStringName[] = "SetString";
MoaError WriteString(ScriptInstance& self, MoaLong indexCount, const MoaMmValue* indexValues,
                     const MoaMmValue* newValue) {
  return xtra::DelegatedWrite(self, kSetStringName, indexCount, indexValues, newValue);
}

// A text that is no ID leaves the ID as it was.
MoaError SetString(ScriptInstance& self, MoaMmCallInfo& call) {
  MoaID parsed;
  const bool taken = Id(self) && IdArgument(self, call, &parsed, false);
  if (taken) *Id(self) = parsed;
  self.utils->IntegerToValue(taken ? 1 : 0, &call.resultValue);
  return kMoaErr_NoErr;
}

MoaError Equals(ScriptInstance& self, MoaMmCallInfo& call) {
  MoaID other;
  const bool equal =
      Id(self) && IdArgument(self, call, &other, true) && MoaIdEqual(*Id(self), other);
  self.utils->IntegerToValue(equal ? 1 : 0, &call.resultValue);
  return kMoaErr_NoErr;
}

const xtra::Member<xtra::PropertyRead> kReads[] = {
    XTRA_COMMON_READS,
    {"String", ReadString},
};

const xtra::Member<xtra::PropertyWrite> kWrites[] = {
    {"DirectorCode", xtra::WriteDirectorCodeBySetter},
    {"String", WriteString},
};

const xtra::Member<xtra::MethodCall> kMethods[] = {
    XTRA_COMMON_METHODS,
    {"SetString", SetString},
    {"Equals", Equals},
};

}  // namespace
}  // namespace guid_xtra

const xtra::Module xtra::kModule = {
    .name = "GUID",
    .registrationClassId =
        MOA_ID(0x7B266996, 0x7A7B, 0x48F8, 0x8A, 0xCF, 0x69, 0xEA, 0x21, 0x6F, 0xFA, 0xF3),
    // The class that the frame's IID asks the host for.
    .scriptClassId = CLSID_GuidXtra,
    .messageTable = "xtra GUID\nnew object me\n",
    .printFormat = "< GUID %d>",
    .interfaceText = guid_xtra::kInterfaceText,
    .interfaceTextBytes = sizeof(guid_xtra::kInterfaceText),
    .makeNative = guid_xtra::MakeId,
    .releaseNative = guid_xtra::ReleaseId,
    .reads = xtra::Table(guid_xtra::kReads),
    .writes = xtra::Table(guid_xtra::kWrites),
    .methods = xtra::Table(guid_xtra::kMethods),
    .takeData = guid_xtra::TakeId,
};
