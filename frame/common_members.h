// Members that every script object of the frame has, and the building blocks
// that modules use for their own members. Modules list these handlers in their
// member tables under their own spellings and in their own order. All of
// them run on the host's script thread, inside one of the object's entries.
#pragma once

#include "module.h"

namespace xtra {

// Property reads.
// The common property reads in the spellings of the interface text's common
// block ("Interface", "Pointer", "PPointer"), first in the read tables of
// the modules that use those spellings, in this order.
#define XTRA_COMMON_READS                     \
  {"IID", ::xtra::ReadIID},                   \
  {"IID_ptr", ::xtra::ReadIIDPtr},            \
  {"Interface", ::xtra::ReadInterface},       \
  {"DirectorCode", ::xtra::ReadDirectorCode}, \
  {"Pointer", ::xtra::ReadPointer},           \
  {"PPointer", ::xtra::ReadPPointer}
MoaError ReadIID(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result);
MoaError ReadIIDPtr(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result);
MoaError ReadInterface(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result);
MoaError ReadDirectorCode(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result);
MoaError ReadPointer(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result);
MoaError ReadPPointer(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result);

// Property writes of DirectorCode: in place, or by calling SetDirectorCode.
MoaError WriteDirectorCode(ScriptInstance& self, MoaLong, const MoaMmValue*,
                           const MoaMmValue* newValue);
MoaError WriteDirectorCodeBySetter(ScriptInstance& self, MoaLong indexCount,
                                   const MoaMmValue* indexValues, const MoaMmValue* newValue);

// Methods.
// The common methods, first in every module's method table, in this order.
#define XTRA_COMMON_METHODS                      \
  {"Interface", ::xtra::CallInterface},          \
  {"GetDirectorCode", ::xtra::CallGetDirectorCode}, \
  {"SetDirectorCode", ::xtra::CallSetDirectorCode}, \
  {"GetAt", ::xtra::CallGetAt},                  \
  {"SetAt", ::xtra::CallSetAt}
MoaError CallInterface(ScriptInstance& self, MoaMmCallInfo& call);
MoaError CallGetDirectorCode(ScriptInstance& self, MoaMmCallInfo& call);
MoaError CallSetDirectorCode(ScriptInstance& self, MoaMmCallInfo& call);
MoaError CallGetAt(ScriptInstance& self, MoaMmCallInfo& call);
MoaError CallSetAt(ScriptInstance& self, MoaMmCallInfo& call);

// A property read served by the method of the given name, with the index
// values as its arguments 1 and 2; its result and status are the read's.
MoaError DelegatedRead(ScriptInstance& self, const char* method, MoaLong indexCount,
                       const MoaMmValue* indexValues, MoaMmValue* result);
// A property write served by the setter of the given name, with the index
// value (if any) and then the new value as its arguments.
MoaError DelegatedWrite(ScriptInstance& self, const char* setter, MoaLong indexCount,
                        const MoaMmValue* indexValues, const MoaMmValue* newValue);

// A host value as an integer; false when it is absent or not one.
bool IntegerValue(ScriptInstance& self, const MoaMmValue* value, MoaLong* out);
// Argument k of a call as an integer; false when it is absent or not one.
bool IntegerArgument(ScriptInstance& self, const MoaMmCallInfo& call, int k, MoaLong* out);
// Leaves the call without a result.
void ReleaseResult(ScriptInstance& self, MoaMmCallInfo& call);

// Asks the host for a new object of another Xtra's class, writes this object's
// host encoding into the new object's DirectorCode and hands it data at its
// position 3. Null when the host cannot make one. The caller releases it.
IMoaMmXValue* MakePeerObject(ScriptInstance& self, const MoaID& classId, void* data);

}  // namespace xtra
