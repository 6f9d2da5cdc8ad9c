// Basic types of the host's component interfaces, with the binary layout that
// the host and every Xtra share.
#pragma once

#include <windows.h>
#include <cstddef>
#include <cstdint>

// 32-bit result of every entry point and host service; 0 is success.
typedef int32_t MoaError;
typedef int32_t MoaLong;
typedef uint32_t MoaUlong;

// Class and interface IDs: 16 bytes in the Windows GUID layout.
typedef GUID MoaID;

// A host value: 8 bytes owned by the host, copied but never looked into.
struct MoaMmValue {
  uint32_t word[2];
};
static_assert(sizeof(MoaMmValue) == 8, "host values are 8 bytes");

// A symbol: a 32-bit value for a name, compared by equality only.
typedef uint32_t MoaMmSymbol;

// Value type codes that the Xtras read.
enum : MoaLong {
  kMoaMmValueType_Integer = 1,
  kMoaMmValueType_String = 3,
};

// The host's description of one script call.
struct MoaMmCallInfo {
  MoaLong reserved[2];    // not read; zero when an Xtra builds a record
  MoaLong methodSelector; // handler index (IMoaMmXScript) or method symbol
  MoaMmValue resultValue;
  MoaLong nargs;          // argument 0 (me) counted
  MoaMmValue* pArgs;      // argument 0 first
};
static_assert(offsetof(MoaMmCallInfo, methodSelector) == 8, "call record layout");
static_assert(offsetof(MoaMmCallInfo, resultValue) == 12, "call record layout");
static_assert(offsetof(MoaMmCallInfo, nargs) == 20, "call record layout");
static_assert(offsetof(MoaMmCallInfo, pArgs) == 24, "call record layout");

// Instance-create and instance-destroy callbacks of a class entry.
typedef MoaError(__stdcall* MoaInstanceCreateProc)(void* instance);
typedef void(__stdcall* MoaInstanceDestroyProc)(void* instance);

// One record of the class-info table that DllGetClassInfo hands the host.
struct MoaClassInfoRecord {
  MoaID classId;
  MoaUlong classWord;
  MoaID iid;
  MoaUlong interfaceWord;
};
static_assert(sizeof(MoaClassInfoRecord) == 40, "class-info records are 40 bytes");
