// The FrameSieveChain Xtra as the frame sees it: identity, texts, the native
// object and the member tables in the order in which names are compared.
#include "common_members.h"
#include "filter_access.h"
#include "fsc_members.h"
#include "fsc_interface_text.h"
#include "moa_ids.h"
#include "module.h"

namespace xtra {
namespace {

const Member<PropertyRead> kReads[] = {
    {"IID", ReadIID},
    {"IID_ptr", ReadIIDPtr},
    {"interface", ReadInterface},
    {"DirectorCode", ReadDirectorCode},
    {"Pointer", ReadPointer},
    {"PPointer", ReadPPointer},
    {"IBaseFilter", fsc_xtra::kReadBaseFilter},
    {"Alignment", fsc_xtra::kReadAlignment},
    {"Show", fsc_xtra::kReadShow},
    {"Mixed", fsc_xtra::kReadMixed},
};

const Member<PropertyWrite> kWrites[] = {
    {"DirectorCode", WriteDirectorCode},
    {"Alignment", fsc_xtra::kWriteAlignment},
    {"Show", fsc_xtra::kWriteShow},
    {"Mixed", fsc_xtra::kWriteMixed},
};

const Member<MethodCall> kMethods[] = {
    XTRA_COMMON_METHODS,
    {"IBaseFilter", fsc_xtra::kBaseFilter},
    {"SetAlignment", fsc_xtra::kSetAlignment},
    {"AppendFilter", fsc_xtra::kAppendFilter},
    {"RemoveFilter", fsc_xtra::kRemoveFilter},
    {"ClearFilter", fsc_xtra::kClearFilter},
    {"SetShow", fsc_xtra::kSetShow},
    {"SetMixed", fsc_xtra::kSetMixed},
    // Declared in the interface description; answered after every other name.
    {"GetAlignment", fsc_xtra::kGetAlignment},
    {"GetShow", fsc_xtra::kGetShow},
    {"GetMixed", fsc_xtra::kGetMixed},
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
    fsc_xtra::FilterAccess::Make,
    fsc_xtra::FilterAccess::Release,
    Table(kReads),
    Table(kWrites),
    Table(kMethods),
};

}  // namespace xtra
