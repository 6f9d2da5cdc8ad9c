// The File Xtra's own members and, at the end, its declaration to the frame:
// identity, texts, native placeholder and member tables. Every member answers
// with status 0 and reports failure in its result value. Every member runs
// on the host's script thread; File has no other thread.
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "common_members.h"
#include "converter.h"
#include "file_interface_text.h"
#include "host_io.h"
#include "moa_errors.h"
#include "moa_ids.h"
#include "module.h"
#include "ops/file_folder_ops.h"
#include "ops/find_entries.h"
#include "ops/path_slot.h"
#include "ops/split_path.h"
#include "ops/text_file.h"
#include "ops/volumes.h"

using xtra::Converter;
using xtra::ScriptInstance;

namespace file_xtra {
namespace {

// An argument that cannot be converted whole (WideArgument gives null) counts
// as not given: the member gives its failure value and calls nothing, so
// that a cut name never reaches the disk.

// Members that make one call on one path, or on two, and report its integer.
template <int (*Operation)(const wchar_t*)>
MoaError OnePath(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter converter;
  const wchar_t* path = WideArgument(self, call, 1, converter);
  IntegerResult(self, call, path ? Operation(path) : 0);
  return kMoaErr_NoErr;
}

template <int (*Operation)(const wchar_t*, const wchar_t*), int kFailure = 0>
MoaError TwoPaths(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter first, second;
  const wchar_t* a = WideArgument(self, call, 1, first);
  const wchar_t* b = WideArgument(self, call, 2, second);
  IntegerResult(self, call, a && b ? Operation(a, b) : kFailure);
  return kMoaErr_NoErr;
}

// A search that runs out of memory lists what it had found: nothing.
template <int (*Search)(const wchar_t*, PathSlotList&)>
MoaError PatternSearch(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter pattern;
  const wchar_t* text = WideArgument(self, call, 1, pattern);
  PathSlotList found;
  try {
    if (text) Search(text, found);
  } catch (...) {
    found.clear();
  }
  ListResult(self, call, found);
  return kMoaErr_NoErr;
}

MoaError FindVolume(ScriptInstance& self, MoaMmCallInfo& call) {
  PathSlotList found;
  try {
    ListVolumes(found);
  } catch (...) {
    found.clear();
  }
  ListResult(self, call, found);
  return kMoaErr_NoErr;
}

// A write needs its text: without one (or with a value that is not a string)
// the file is left as it is, never emptied; "" is a text and empties it.
MoaError FileWriteCText(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter name, data;
  const wchar_t* path = WideArgument(self, call, 1, name);
  const char* text = NarrowArgument(self, call, 2, data, Missing::kRefused);
  IntegerResult(self, call, path && text ? WriteTextFile(path, text, strlen(text)) : 0);
  return kMoaErr_NoErr;
}

MoaError FileWriteWText(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter name, data;
  const wchar_t* path = WideArgument(self, call, 1, name);
  const wchar_t* text = WideArgument(self, call, 2, data, Missing::kRefused);
  IntegerResult(self, call, path && text ? WriteWideTextFile(path, text, wcslen(text)) : 0);
  return kMoaErr_NoErr;
}

MoaError ReadFileCText(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter name;
  TextBuffer content;
  if (const wchar_t* path = WideArgument(self, call, 1, name)) ReadNarrowTextFile(path, content);
  NarrowStringResult(self, call, content ? content.get() : "");
  return kMoaErr_NoErr;
}

MoaError ReadFileWText(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter name;
  TextBuffer content;
  if (const wchar_t* path = WideArgument(self, call, 1, name)) ReadWideTextFile(path, content);
  WideStringResult(self, call, content ? reinterpret_cast<const wchar_t*>(content.get()) : L"");
  return kMoaErr_NoErr;
}

MoaError SplitPathMember(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter path;
  PathParts parts;
  const wchar_t* text = WideArgument(self, call, 1, path);
  SplitPath(text ? text : L"", parts);
  PathPartsResult(self, call, parts);
  return kMoaErr_NoErr;
}

MoaError VolumePathNames(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter volume;
  std::wstring paths;
  try {
    if (const wchar_t* name = WideArgument(self, call, 1, volume)) paths = GetVolumePathNames(name);
  } catch (...) {
    paths.clear();
  }
  WideStringResult(self, call, paths.c_str());
  return kMoaErr_NoErr;
}

MoaError ReadVolume(ScriptInstance& self, MoaLong indexCount, const MoaMmValue* indexValues,
                    MoaMmValue* result) {
  return xtra::DelegatedRead(self, "FindVolume", indexCount, indexValues, result);
}

// The native object is a placeholder: File keeps no state of its own. Its
// first field is null, so that no chain takes its Pointer for an element.
void* MakePlaceholder() { return calloc(1, sizeof(void*)); }
void FreePlaceholder(void* block) { free(block); }

// Names are compared in table order. The spellings are the File Xtra's
// published ones and stay as they are: "pointer" and "ppointer" in lower case
// here, where FrameSieveChain has "Pointer" and "PPointer".
const xtra::Member<xtra::PropertyRead> kReads[] = {
    {"IID", xtra::ReadIID},
    {"IID_ptr", xtra::ReadIIDPtr},
    {"Interface", xtra::ReadInterface},
    {"pointer", xtra::ReadPointer},
    {"ppointer", xtra::ReadPPointer},
    {"DirectorCode", xtra::ReadDirectorCode},
    {"Volume", ReadVolume},
};

const xtra::Member<xtra::PropertyWrite> kWrites[] = {
    {"DirectorCode", xtra::WriteDirectorCodeBySetter},
};

const xtra::Member<xtra::MethodCall> kMethods[] = {
    XTRA_COMMON_METHODS,
    {"FileExist", OnePath<FileExist>},
    {"FolderExist", OnePath<FolderExist>},
    {"FileWriteCText", FileWriteCText},
    {"FileWriteWText", FileWriteWText},
    {"ReadFileCText", ReadFileCText},
    {"ReadFileWText", ReadFileWText},
    {"FileFind", PatternSearch<ListFiles>},
    {"FolderFind", PatternSearch<ListFolders>},
    {"FindVolume", FindVolume},
    {"FileDelete", OnePath<FileDelete>},
    {"FileCopy", TwoPaths<FileCopy>},
    {"FolderMake", OnePath<FolderMake>},
    {"FolderDelete", OnePath<FolderDelete>},
    {"FolderChange", OnePath<FolderChange>},
    {"_splitpath", SplitPathMember},
    {"Rename", TwoPaths<Rename, -1>},
    // Listed in the interface description; answered after every other name,
    // an order that scripts may rely on and that stays.
    {"GetVolumePathNamesForVolumeName", VolumePathNames},
};

}  // namespace
}  // namespace file_xtra

const xtra::Module xtra::kModule = {
    .name = "File",
    .registrationClassId =
        MOA_ID(0x4E9753CE, 0x15F7, 0x4EF5, 0xA2, 0x49, 0x81, 0x2C, 0xCD, 0x85, 0x72, 0x73),
    .scriptClassId =
        MOA_ID(0xDA7435CA, 0x89E0, 0x4E9D, 0xBC, 0xF4, 0x88, 0x7E, 0xE5, 0x24, 0x68, 0x51),
    .messageTable = "xtra File\nnew object me\n",
    .printFormat = "< File %d>",
    .interfaceText = file_xtra::kInterfaceText,
    .interfaceTextBytes = sizeof(file_xtra::kInterfaceText),
    .makeNative = file_xtra::MakePlaceholder,
    .releaseNative = file_xtra::FreePlaceholder,
    .reads = xtra::Table(file_xtra::kReads),
    .writes = xtra::Table(file_xtra::kWrites),
    .methods = xtra::Table(file_xtra::kMethods),
};
