// The FrameSieveChain Xtra as the frame sees it: identity, texts, the native
// object and the member tables in the order in which names are compared.
#include <cstdlib>

#include "common_members.h"
#include "interface_text.h"
#include "moa_ids.h"
#include "module.h"

namespace xtra {
namespace {

void* MakeNative() { return malloc(1); }
void ReleaseNative(void* native) { free(native); }

const Member<PropertyRead> kReads[] = {
    {"IID", ReadIID},
    {"IID_ptr", ReadIIDPtr},
    {"interface", ReadInterface},
    {"DirectorCode", ReadDirectorCode},
    {"Pointer", ReadPointer},
    {"PPointer", ReadPPointer},
};

const Member<PropertyWrite> kWrites[] = {
    {"DirectorCode", WriteDirectorCode},
};

const Member<MethodCall> kMethods[] = {
    {"Interface", CallInterface},
    {"GetDirectorCode", CallGetDirectorCode},
    {"SetDirectorCode", CallSetDirectorCode},
    {"GetAt", CallGetAt},
    {"SetAt", CallSetAt},
};

}  // namespace

const Module kModule = {
    "FrameSieveChain",
    MOA_ID(0x865BA4AC, 0x5D4E, 0x4F84, 0xAE, 0x94, 0xE3, 0xAE, 0xCA, 0x26, 0xDB, 0x57),
    MOA_ID(0x02C8BB58, 0xE035, 0x4C82, 0xAD, 0x2F, 0x64, 0x53, 0x21, 0xF0, 0x64, 0xEC),
    "xtra FrameSieveChain\nnew object me\n",
    "< FrameSieveChain %d>",
    fsc_xtra::kInterfaceText,
    sizeof(fsc_xtra::kInterfaceText),
    MakeNative,
    ReleaseNative,
    Table(kReads),
    Table(kWrites),
    Table(kMethods),
};

}  // namespace xtra
