// The host's component interfaces as the Xtras use them: function tables whose
// positions count from 0, every function with the Win32 COM convention. A slot
// that no Xtra calls is declared as Reserved<position> so that the positions
// after it stay where the host has them.
#pragma once

#include "moa_types.h"

#define MOA_METHOD(name) virtual MoaError __stdcall name
#define MOA_RESERVED(pos) virtual MoaError __stdcall Reserved##pos() = 0

// Positions 0 to 2 of every interface.
struct IMoaUnknown {
  virtual MoaError __stdcall QueryInterface(const MoaID* iid, void** out) = 0;
  virtual MoaUlong __stdcall AddRef() = 0;
  virtual MoaUlong __stdcall Release() = 0;
};

// Held by every instance at byte 8.
struct IMoaCallback : IMoaUnknown {
  MOA_METHOD(MoaCreateInstance)(const MoaID* classId, const MoaID* iid, void** out) = 0;  // 3
};

// Held by every instance at byte 12.
struct IMoaCalloc : IMoaUnknown {
  virtual void* __stdcall NRAlloc(MoaUlong size) = 0;  // 3: a block, or null
  virtual void __stdcall NRFree(void* block) = 0;      // 4
};

// Value services.
struct IMoaMmValue : IMoaUnknown {
  MOA_METHOD(StringToSymbol)(const char* text, MoaMmSymbol* out) = 0;           // 3
  MOA_RESERVED(4);
  MOA_METHOD(ValueType)(const MoaMmValue* value, MoaLong* out) = 0;             // 5
  MOA_RESERVED(6);
  MOA_METHOD(ValueRelease)(MoaMmValue* value) = 0;                              // 7
  MOA_METHOD(ValueToInteger)(const MoaMmValue* value, MoaLong* out) = 0;        // 8
  MOA_METHOD(ValueToSymbol)(const MoaMmValue* value, MoaMmSymbol* out) = 0;     // 9
  MOA_RESERVED(10);
  MOA_METHOD(ValueStringLength)(const MoaMmValue* value, MoaLong* out) = 0;     // 11
  MOA_RESERVED(12);
  MOA_METHOD(StringLock)(const MoaMmValue* value, const char** out) = 0;        // 13
  MOA_METHOD(StringUnlock)(const MoaMmValue* value) = 0;                        // 14
  MOA_RESERVED(15);
  MOA_RESERVED(16);
  MOA_METHOD(IntegerToValue)(MoaLong integer, MoaMmValue* out) = 0;             // 17
  MOA_METHOD(SymbolToValue)(MoaMmSymbol symbol, MoaMmValue* out) = 0;           // 18
  MOA_METHOD(FloatToValue)(double number, MoaMmValue* out) = 0;                 // 19
  MOA_METHOD(StringToValue)(const char* text, MoaMmValue* out) = 0;             // 20
};

struct IMoaMmXValue;

// Object values: host values that refer to script objects.
struct IMoaMmObjectValue : IMoaUnknown {
  // The script object that a value refers to, with a reference for the
  // caller; an error and null for a value that is not an object.
  MOA_METHOD(ValueToObject)(const MoaMmValue* value, IMoaMmXValue** out) = 0;  // 3
  MOA_METHOD(ObjectToValue)(IMoaMmXValue* object, MoaMmValue* out) = 0;         // 4
};

// List services.
struct IMoaMmList : IMoaUnknown {
  MOA_METHOD(NewListValue)(MoaMmValue* out) = 0;                                // 3
  MOA_METHOD(AppendValueToList)(MoaMmValue* list, const MoaMmValue* item) = 0;  // 4
  // The number of items of a list or pairs of a property list.
  MOA_METHOD(CountElements)(const MoaMmValue* list, MoaLong* out) = 0;          // 5
  // Item `index` (from 1) of a list, or of a property list's pairs; the
  // caller owns the value.
  MOA_METHOD(GetValueByIndex)(const MoaMmValue* list, MoaLong index, MoaMmValue* out) = 0;  // 6
  MOA_RESERVED(7);
  MOA_METHOD(NewPropListValue)(MoaMmValue* out) = 0;                            // 8
  MOA_METHOD(AppendValueToPropList)(MoaMmValue* list, const MoaMmValue* key,
                                    const MoaMmValue* item) = 0;                // 9
  // The item of the first pair whose key is `key`; the caller owns the value.
  MOA_METHOD(GetValueByProperty)(const MoaMmValue* list, const MoaMmValue* key,
                                 MoaMmValue* out) = 0;                          // 10
};

// Registry entry handed out by the registration cache.
struct IMoaDict : IMoaUnknown {
  MOA_RESERVED(3);
  MOA_RESERVED(4);
  MOA_RESERVED(5);
  MOA_METHOD(Put)(MoaLong type, const void* data, MoaLong size, const char* key) = 0;  // 6
};
inline constexpr MoaLong kMoaDictType_Text = 9;

// Registration cache, the argument of IMoaRegister's register call.
struct IMoaCache : IMoaUnknown {
  MOA_RESERVED(3);
  MOA_RESERVED(4);
  MOA_RESERVED(5);
  MOA_RESERVED(6);
  MOA_METHOD(AddRegistryEntry)(void* context, const MoaID* classId, const MoaID* iid,
                               IMoaDict** out) = 0;                             // 7
};

// Implemented by an Xtra's registration class.
struct IMoaRegister : IMoaUnknown {
  MOA_METHOD(Register)(IMoaCache* cache, void* context) = 0;                    // 3
};

// Implemented by an Xtra's script class: calls of the registered handlers.
struct IMoaMmXScript : IMoaUnknown {
  MOA_METHOD(Call)(MoaMmCallInfo* call) = 0;                                    // 3
};

// Implemented by an Xtra's script class: the script object itself.
struct IMoaMmXValue : IMoaUnknown {
  MOA_METHOD(SetData)(void* data) = 0;                                          // 3
  MOA_METHOD(GetPropCount)(MoaLong* out) = 0;                                   // 4
  MOA_METHOD(GetPropDescriptionByIndex)(MoaLong index, void* out) = 0;          // 5
  MOA_METHOD(GetCount)(MoaMmSymbol prop, MoaLong* out) = 0;                     // 6
  MOA_METHOD(GetProp)(const void* selfRef, MoaMmSymbol prop, MoaLong indexCount,
                      const MoaMmValue* indexValues, MoaMmValue* result) = 0;   // 7
  MOA_METHOD(SetProp)(MoaMmSymbol prop, MoaLong indexCount, const MoaMmValue* indexValues,
                      const MoaMmValue* newValue) = 0;                          // 8
  MOA_METHOD(AccessPropRef)(const void* selfRef, MoaMmSymbol prop, MoaLong indexCount,
                            const MoaMmValue* indexValues, MoaMmValue* result) = 0;  // 9
  MOA_METHOD(GetContents)(void* a, void* b) = 0;                                // 10
  MOA_METHOD(SetContents)(MoaMmValue* args) = 0;                                // 11
  MOA_METHOD(SetContentsBefore)(void* a) = 0;                                   // 12
  MOA_METHOD(SetContentsAfter)(const MoaMmValue* value) = 0;                    // 13
  MOA_METHOD(CallHandler)(MoaMmCallInfo* call) = 0;                             // 14
  MOA_METHOD(GetContentsRef)(void* a, void* b) = 0;                             // 15
  MOA_METHOD(GetPrintText)(MoaMmValue* out) = 0;                                // 16
  MOA_METHOD(GetTypeName)(MoaMmSymbol* out) = 0;                                // 17
  MOA_METHOD(GetItemCount)(MoaLong* out) = 0;                                   // 18
  MOA_METHOD(Reserved19)(void* a) = 0;                                          // 19
  MOA_METHOD(Reserved20)(void* a) = 0;                                          // 20
};

// The first 24 bytes of every instance, owned by the host: the instance's own
// interface table, the host callback at byte 8, the host allocator at byte 12.
struct MoaInstanceHeader {
  IMoaUnknown* self() { return reinterpret_cast<IMoaUnknown*>(this); }
  const void* table;
  uint32_t hostWord;
  IMoaCallback* callback;
  IMoaCalloc* calloc;
  uint32_t hostReserved[2];
};
static_assert(sizeof(MoaInstanceHeader) == 24, "instance header is 24 bytes");
static_assert(offsetof(MoaInstanceHeader, callback) == 8, "host callback at byte 8");
static_assert(offsetof(MoaInstanceHeader, calloc) == 12, "host allocator at byte 12");
