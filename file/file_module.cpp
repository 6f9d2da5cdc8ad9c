// The File Xtra as the frame sees it: identity, texts, the one-byte native
// placeholder and the member tables in the order in which names are compared.
#include <cstdlib>

#include "common_members.h"
#include "file_members.h"
#include "file_interface_text.h"
#include "moa_ids.h"
#include "module.h"

namespace xtra {
namespace {

// The byte is never given a value, so nothing may read it; the block only provides an address
// until FreePlaceholder returns it to the same heap.
void* MakePlaceholder() { return malloc(1); }
void FreePlaceholder(void* block) { free(block); }

// The property has no search of its own: it names the method to run, so the string has to match
// the "FindVolume" row in kMethods.
MoaError ReadVolume(ScriptInstance& self, MoaLong indexCount, const MoaMmValue* indexValues,
                    MoaMmValue* result) {
  return DelegatedRead(self, "FindVolume", indexCount, indexValues, result);
}

const Member<PropertyRead> kReads[] = {
    {"IID", ReadIID},
    {"IID_ptr", ReadIIDPtr},
    {"Interface", ReadInterface},
    {"pointer", ReadPointer},
    {"ppointer", ReadPPointer},
    {"DirectorCode", ReadDirectorCode},
    {"Volume", ReadVolume},
};

// The one writable property; the other names in kReads have no row here.
const Member<PropertyWrite> kWrites[] = {
    {"DirectorCode", WriteDirectorCodeBySetter},
};

// The common methods stand first and so are compared before File's own. "Rename" is callable
// although the File lines of the interface text do not list it.
const Member<MethodCall> kMethods[] = {
    XTRA_COMMON_METHODS,
    {"FileExist", file_xtra::kFileExist},
    {"FolderExist", file_xtra::kFolderExist},
    {"FileWriteCText", file_xtra::kFileWriteCText},
    {"FileWriteWText", file_xtra::kFileWriteWText},
    {"ReadFileCText", file_xtra::kReadFileCText},
    {"ReadFileWText", file_xtra::kReadFileWText},
    {"FileFind", file_xtra::kFileFind},
    {"FolderFind", file_xtra::kFolderFind},
    {"FindVolume", file_xtra::kFindVolume},
    {"FileDelete", file_xtra::kFileDelete},
    {"FileCopy", file_xtra::kFileCopy},
    {"FolderMake", file_xtra::kFolderMake},
    {"FolderDelete", file_xtra::kFolderDelete},
    {"FolderChange", file_xtra::kFolderChange},
    {"_splitpath", file_xtra::kSplitPath},
    {"Rename", file_xtra::kRename},
    // Listed in the interface description; answered after every other name.
    {"GetVolumePathNamesForVolumeName", file_xtra::kGetVolumePathNames},
};

}  // namespace

// Values go by position, so their order must follow the fields of Module: swapping the two class
// ids, or the two adjacent texts, would still compile. The text's size includes its closing null:
// 703 bytes are 702 characters and the terminator.
const Module kModule = {
    "File",
    MOA_ID(0x4E9753CE, 0x15F7, 0x4EF5, 0xA2, 0x49, 0x81, 0x2C, 0xCD, 0x85, 0x72, 0x73),
    MOA_ID(0xDA7435CA, 0x89E0, 0x4E9D, 0xBC, 0xF4, 0x88, 0x7E, 0xE5, 0x24, 0x68, 0x51),
    "xtra File\nnew object me\n",
    "< File %d>",
    file_xtra::kInterfaceText,
    sizeof(file_xtra::kInterfaceText),
    MakePlaceholder,
    FreePlaceholder,
    Table(kReads),
    Table(kWrites),
    Table(kMethods),
};

}  // namespace xtra
