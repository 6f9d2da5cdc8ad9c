#include "file_members.h"

#include <cstring>
#include <cwchar>

#include "converter.h"
#include "host_io.h"
#include "moa_errors.h"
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

// Members that make one call on one path, or on two, and report its integer.
template <int (*Operation)(const wchar_t*)>
MoaError OnePath(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter path;
  IntegerResult(self, call, Operation(WideArgument(self, call, 1, path)));
  return kMoaErr_NoErr;
}

template <int (*Operation)(const wchar_t*, const wchar_t*)>
MoaError TwoPaths(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter first, second;
  const wchar_t* a = WideArgument(self, call, 1, first);
  const wchar_t* b = WideArgument(self, call, 2, second);
  IntegerResult(self, call, Operation(a, b));
  return kMoaErr_NoErr;
}

// A search that runs out of memory lists what it had found: nothing.
template <int (*Search)(const wchar_t*, PathSlotList&)>
MoaError PatternSearch(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter pattern;
  const wchar_t* text = WideArgument(self, call, 1, pattern);
  PathSlotList found;
  try {
    Search(text, found);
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

MoaError FileWriteCText(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter name, data;
  const wchar_t* path = WideArgument(self, call, 1, name);
  const char* text = NarrowArgument(self, call, 2, data);
  IntegerResult(self, call, WriteTextFile(path, text, strlen(text)));
  return kMoaErr_NoErr;
}

MoaError FileWriteWText(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter name, data;
  const wchar_t* path = WideArgument(self, call, 1, name);
  const wchar_t* text = WideArgument(self, call, 2, data);
  IntegerResult(self, call, WriteTextFile(path, text, 2 * wcslen(text)));
  return kMoaErr_NoErr;
}

MoaError ReadFileCText(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter name;
  TextBuffer content;
  ReadNarrowTextFile(WideArgument(self, call, 1, name), content);
  NarrowStringResult(self, call, content ? content.get() : "");
  return kMoaErr_NoErr;
}

MoaError ReadFileWText(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter name;
  TextBuffer content;
  ReadWideTextFile(WideArgument(self, call, 1, name), content);
  WideStringResult(self, call, content ? reinterpret_cast<const wchar_t*>(content.get()) : L"");
  return kMoaErr_NoErr;
}

MoaError SplitPathMember(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter path;
  PathParts parts;
  SplitPath(WideArgument(self, call, 1, path), parts);
  PathPartsResult(self, call, parts);
  return kMoaErr_NoErr;
}

MoaError VolumePathNames(ScriptInstance& self, MoaMmCallInfo& call) {
  Converter volume;
  std::wstring paths;
  try {
    paths = GetVolumePathNames(WideArgument(self, call, 1, volume));
  } catch (...) {
    paths.clear();
  }
  WideStringResult(self, call, paths.c_str());
  return kMoaErr_NoErr;
}

}  // namespace

const xtra::MethodCall kFileExist = OnePath<FileExist>;
const xtra::MethodCall kFolderExist = OnePath<FolderExist>;
const xtra::MethodCall kFileWriteCText = FileWriteCText;
const xtra::MethodCall kFileWriteWText = FileWriteWText;
const xtra::MethodCall kReadFileCText = ReadFileCText;
const xtra::MethodCall kReadFileWText = ReadFileWText;
const xtra::MethodCall kFileFind = PatternSearch<ListFiles>;
const xtra::MethodCall kFolderFind = PatternSearch<ListFolders>;
const xtra::MethodCall kFindVolume = FindVolume;
const xtra::MethodCall kFileDelete = OnePath<FileDelete>;
const xtra::MethodCall kFileCopy = TwoPaths<FileCopy>;
const xtra::MethodCall kFolderMake = OnePath<FolderMake>;
const xtra::MethodCall kFolderDelete = OnePath<FolderDelete>;
const xtra::MethodCall kFolderChange = OnePath<FolderChange>;
const xtra::MethodCall kSplitPath = SplitPathMember;
const xtra::MethodCall kRename = TwoPaths<Rename>;
const xtra::MethodCall kGetVolumePathNames = VolumePathNames;

}  // namespace file_xtra
