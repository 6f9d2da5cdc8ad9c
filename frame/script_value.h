// The script class's IMoaMmXValue: the script object that a host script
// holds after new. Property reads, property writes and method calls arrive at
// positions 7, 8 and 14 and are matched against the module's member tables.
// Threads: the host calls every entry, and makes and releases the object, on
// its script thread; the object has no locks of its own.
#pragma once

#include "interface_object.h"
#include "module.h"

namespace xtra {

class CScript_IMoaMmXValue : public InterfaceObject<CScript_IMoaMmXValue, IMoaMmXValue> {
 public:
  MoaError __stdcall SetData(void* data) override;
  MoaError __stdcall GetPropCount(MoaLong* out) override;
  MoaError __stdcall GetPropDescriptionByIndex(MoaLong index, void* out) override;
  MoaError __stdcall GetCount(MoaMmSymbol prop, MoaLong* out) override;
  MoaError __stdcall GetProp(const void* selfRef, MoaMmSymbol prop, MoaLong indexCount,
                             const MoaMmValue* indexValues, MoaMmValue* result) override;
  MoaError __stdcall SetProp(MoaMmSymbol prop, MoaLong indexCount, const MoaMmValue* indexValues,
                             const MoaMmValue* newValue) override;
  MoaError __stdcall AccessPropRef(const void* selfRef, MoaMmSymbol prop, MoaLong indexCount,
                                   const MoaMmValue* indexValues, MoaMmValue* result) override;
  MoaError __stdcall GetContents(void* a, void* b) override;
  MoaError __stdcall SetContents(MoaMmValue* args) override;
  MoaError __stdcall SetContentsBefore(void* a) override;
  MoaError __stdcall SetContentsAfter(const MoaMmValue* value) override;
  MoaError __stdcall CallHandler(MoaMmCallInfo* call) override;
  MoaError __stdcall GetContentsRef(void* a, void* b) override;
  MoaError __stdcall GetPrintText(MoaMmValue* out) override;
  MoaError __stdcall GetTypeName(MoaMmSymbol* out) override;
  MoaError __stdcall GetItemCount(MoaLong* out) override;
  MoaError __stdcall Reserved19(void* a) override;
  MoaError __stdcall Reserved20(void* a) override;

  // Making the first interface of an instance sets the script object up; a
  // further one shares it. Fails only when memory runs out.
  static MoaError __stdcall CreateProc(MoaInstanceHeader* owner, void** out);
  void Teardown();

  // The script class's instance-create callback: the script object's fields
  // start empty, so that a second interface knows them set up.
  static MoaError __stdcall CreateInstance(void* instance);

 private:
  ScriptInstance& Self() const { return *reinterpret_cast<ScriptInstance*>(Owner()); }
  MoaError SetUp();
};
static_assert(sizeof(CScript_IMoaMmXValue) == 12, "interface objects are 12 bytes");

// The three entries, for the frame's members that reach them again.
MoaError ReadProperty(ScriptInstance& self, MoaMmSymbol prop, MoaLong indexCount,
                      const MoaMmValue* indexValues, MoaMmValue* result);
MoaError WriteProperty(ScriptInstance& self, MoaMmSymbol prop, MoaLong indexCount,
                       const MoaMmValue* indexValues, const MoaMmValue* newValue);
MoaError CallMethod(ScriptInstance& self, MoaMmCallInfo& call);
// Fills the call record with the method's symbol and the argument list, and
// calls the method entry with it.
MoaError CallMethodByName(ScriptInstance& self, const char* method, MoaMmValue* args,
                          MoaLong nargs, MoaMmCallInfo& call);

}  // namespace xtra
