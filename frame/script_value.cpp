/*
 * Serves a script object's property reads, property writes and method calls by matching the call's
 * symbol against the module's member names and running the handler found. The interface objects of
 * one instance share its ScriptInstance fields. CreateInstance has to clear these before
 * CreateProc makes the first interface; SetUp then fills them or counts one more user, and
 * Teardown frees them when the last user leaves. Operations the object does not offer answer with
 * a fixed status.
 */
#include "script_value.h"

#include <cstdio>
#include <new>

#include "entry_guard.h"
#include "moa_errors.h"
#include "moa_utils.h"

namespace xtra {

// Compares the call's symbol with each member's, in table order, and serves
// the first that is equal.
template <class Handler, class Invoke>
static MoaError Dispatch(ScriptInstance& self, const MemberTable<Handler>& table,
                         MoaMmSymbol wanted, MoaError notServed, Invoke invoke) {
  for (size_t i = 0; i < table.count; ++i) {
    MoaMmSymbol symbol = 0;
    // Names are turned into symbols again on every call and nothing is cached, so a member late in
    // the table costs one host call for each member before it.
    self.utils->StringToSymbol(table.members[i].name, &symbol);
    if (symbol != wanted) continue;
    MoaError status = invoke(table.members[i].handler);
    // A handler that returns kContinueDispatch passes the call on to a later member with an equal
    // symbol. If none takes it, the loop ends in notServed, so the value 1 itself never leaves
    // this function.
    if (status != kContinueDispatch) return status;
  }
  return notServed;
}

MoaError ReadProperty(ScriptInstance& self, MoaMmSymbol prop, MoaLong indexCount,
                      const MoaMmValue* indexValues, MoaMmValue* result) {
  return Dispatch(self, kModule.reads, prop, kMoaMmErr_PropertyNotFound,
                  [&](PropertyRead read) { return read(self, indexCount, indexValues, result); });
}

MoaError WriteProperty(ScriptInstance& self, MoaMmSymbol prop, MoaLong indexCount,
                       const MoaMmValue* indexValues, const MoaMmValue* newValue) {
  return Dispatch(
      self, kModule.writes, prop, kMoaMmErr_PropertyNotFound,
      [&](PropertyWrite write) { return write(self, indexCount, indexValues, newValue); });
}

// Here methodSelector carries the method's symbol, whereas the script class's Call reads it as a
// handler index.
MoaError CallMethod(ScriptInstance& self, MoaMmCallInfo& call) {
  return Dispatch(self, kModule.methods, static_cast<MoaMmSymbol>(call.methodSelector),
                  kMoaMmErr_FunctionNotFound, [&](MethodCall method) { return method(self, call); });
}

// Only the selector, count and arguments are written; the caller must have initialized the rest of
// the record.
MoaError CallMethodByName(ScriptInstance& self, const char* method, MoaMmValue* args,
                          MoaLong nargs, MoaMmCallInfo& call) {
  MoaMmSymbol symbol = 0;
  self.utils->StringToSymbol(method, &symbol);
  call.methodSelector = static_cast<MoaLong>(symbol);
  call.nargs = nargs;
  call.pArgs = args;
  return CallMethod(self, call);
}

MoaError __stdcall CScript_IMoaMmXValue::CreateInstance(void* instance) {
  if (!instance) return kMoaErr_NoErr;
  ScriptInstance& self = *static_cast<ScriptInstance*>(instance);
  // SetUp takes a non-null utils to mean that the instance is already set up, so leftover bytes
  // here would be used as a wrapper. hostEncoding can wait, because SetUp writes it.
  self.utils = nullptr;
  self.native = nullptr;
  return kMoaErr_NoErr;
}

MoaError __stdcall CScript_IMoaMmXValue::CreateProc(MoaInstanceHeader* owner, void** out) {
  MoaError status = Create(owner, out);
  if (status != kMoaErr_NoErr) return status;
  // A void pointer has to go back to the interface type first; only from there can the cast step
  // down to the class.
  auto* object = static_cast<CScript_IMoaMmXValue*>(static_cast<IMoaMmXValue*>(*out));
  status = object->SetUp();
  if (status != kMoaErr_NoErr) {
    // SetUp fails only when the wrapper could not be allocated. The new interface object is then
    // given up, and out is cleared so that the host is not left with a pointer to it.
    object->Release();
    *out = nullptr;
  }
  return status;
}

// A module whose native object cannot be made gets none: its members answer
// without it.
MoaError CScript_IMoaMmXValue::SetUp() {
  ScriptInstance& self = Self();
  // A further interface of the same instance only adds itself as a user; wrapper, encoding and
  // native object stay as they are.
  if (self.utils) {
    self.utils->AddUser();
    return kMoaErr_NoErr;
  }
  self.utils = new (std::nothrow) MoaUtils();
  if (!self.utils) return kMoaErr_OutOfMem;
  self.utils->AddUser();
  self.utils->SetHost(self.host.callback, self.host.calloc);
  snprintf(self.hostEncoding, sizeof self.hostEncoding, "%s", "UTF-8");
  self.native = kModule.makeNative();
  return kMoaErr_NoErr;
}

// With two interfaces the user count is 2: the first Teardown lowers it to 1 and returns, the
// second reaches 0 and frees the fields. A null utils means that set-up did not succeed, so there
// is no user to remove.
void CScript_IMoaMmXValue::Teardown() {
  ScriptInstance& self = Self();
  if (!self.utils || !self.utils->RemoveUser()) return;
  if (self.native) {
    kModule.releaseNative(self.native);
    // Cleared like utils below, so the instance is back in the state CreateInstance gave it and
    // could be set up again.
    self.native = nullptr;
  }
  delete self.utils;
  self.utils = nullptr;
}

MoaError __stdcall CScript_IMoaMmXValue::SetData(void* data) {
  // Data is ignored with a success status when the module takes none or the object is not set up.
  if (!kModule.takeData || !Self().utils) return kMoaErr_NoErr;
  return Guarded([&] {
    kModule.takeData(Self(), data);
    return kMoaErr_NoErr;
  });
}

MoaError __stdcall CScript_IMoaMmXValue::GetPropCount(MoaLong* out) {
  *out = 0;
  return kMoaMmErr_NotSupported;
}

MoaError __stdcall CScript_IMoaMmXValue::GetPropDescriptionByIndex(MoaLong, void*) {
  return kMoaMmErr_NotSupported;
}

// Any property is reported as having no elements, and that counts as success, unlike GetPropCount.
MoaError __stdcall CScript_IMoaMmXValue::GetCount(MoaMmSymbol, MoaLong* out) {
  *out = 0;
  return kMoaErr_NoErr;
}

MoaError __stdcall CScript_IMoaMmXValue::GetProp(const void*, MoaMmSymbol prop, MoaLong indexCount,
                                                 const MoaMmValue* indexValues,
                                                 MoaMmValue* result) {
  return Guarded([&] { return ReadProperty(Self(), prop, indexCount, indexValues, result); });
}

MoaError __stdcall CScript_IMoaMmXValue::SetProp(MoaMmSymbol prop, MoaLong indexCount,
                                                 const MoaMmValue* indexValues,
                                                 const MoaMmValue* newValue) {
  return Guarded([&] { return WriteProperty(Self(), prop, indexCount, indexValues, newValue); });
}

// Answered as a plain read: the result is the property's value, not a reference to it.
MoaError __stdcall CScript_IMoaMmXValue::AccessPropRef(const void* selfRef, MoaMmSymbol prop,
                                                       MoaLong indexCount,
                                                       const MoaMmValue* indexValues,
                                                       MoaMmValue* result) {
  return GetProp(selfRef, prop, indexCount, indexValues, result);
}

MoaError __stdcall CScript_IMoaMmXValue::GetContents(void*, void*) {
  return kMoaMmErr_NotSupported;
}

// Positions 11 and 13 are calls of methods that no module serves.
MoaError __stdcall CScript_IMoaMmXValue::SetContents(MoaMmValue* args) {
  MoaMmCallInfo call = {};
  return Guarded([&] { return CallMethodByName(Self(), "delete", args, 1, call); });
}

MoaError __stdcall CScript_IMoaMmXValue::SetContentsBefore(void*) {
  return kMoaMmErr_NotSupported;
}

MoaError __stdcall CScript_IMoaMmXValue::SetContentsAfter(const MoaMmValue* value) {
  // The value travels at index 1, and index 0 stays zeroed in the place ahead of it; the count of
  // 2 covers both.
  MoaMmValue args[2] = {};
  args[1] = *value;
  MoaMmCallInfo call = {};
  return Guarded([&] { return CallMethodByName(Self(), "append", args, 2, call); });
}

MoaError __stdcall CScript_IMoaMmXValue::CallHandler(MoaMmCallInfo* call) {
  return Guarded([&] { return CallMethod(Self(), *call); });
}

MoaError __stdcall CScript_IMoaMmXValue::GetContentsRef(void*, void*) {
  return kMoaMmErr_NotSupported;
}

MoaError __stdcall CScript_IMoaMmXValue::GetPrintText(MoaMmValue* out) {
  char text[64];
  // The layout checks in module.h put 4 bytes between utils and hostEncoding, so pointers are 32
  // bits wide and the int holds the whole address. Text beyond 63 characters is cut off.
  snprintf(text, sizeof text, kModule.printFormat,
           static_cast<int>(reinterpret_cast<intptr_t>(static_cast<IMoaMmXValue*>(this))));
  Self().utils->StringToValue(text, out);
  return kMoaErr_NoErr;
}

MoaError __stdcall CScript_IMoaMmXValue::GetTypeName(MoaMmSymbol* out) {
  Self().utils->StringToSymbol(kModule.name, out);
  return kMoaErr_NoErr;
}

MoaError __stdcall CScript_IMoaMmXValue::GetItemCount(MoaLong* out) {
  *out = 0;
  return kMoaMmErr_NotSupported;
}

MoaError __stdcall CScript_IMoaMmXValue::Reserved19(void*) { return kMoaMmErr_NotSupported; }
MoaError __stdcall CScript_IMoaMmXValue::Reserved20(void*) { return kMoaMmErr_NotSupported; }

}  // namespace xtra
