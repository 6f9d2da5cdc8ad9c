// The FileSystem Xtra's own members and, at the end, its declaration to the
// frame: identity, texts, native object and member tables. Every member
// answers with status 0 and reports failure in its result value, and leaves
// the failure's text for Error ("" after a success). Arguments cross by
// File's rules: one that cannot be converted whole from DirectorCode is not
// acted on. Every member runs on the host's script thread.
#include <new>
#include <string>
#include <vector>

#include "common_members.h"
#include "converter.h"
#include "filesystem_interface_text.h"
#include "host_io.h"
#include "host_text.h"
#include "host_values.h"
#include "moa_errors.h"
#include "moa_ids.h"
#include "moa_utils.h"
#include "module.h"
#include "ops/file_facts.h"
#include "ops/file_move.h"
#include "ops/folder_list.h"
#include "ops/folder_tree.h"
#include "ops/outcome.h"
#include "ops/recycle.h"
#include "ops/special_folders.h"
#include "ops/temp_file.h"
#include "ops/volume_facts.h"

using file_xtra::IntegerResult;
using file_xtra::WideArgument;
using file_xtra::WideStringResult;
using xtra::Converter;
using xtra::ScriptInstance;

namespace filesystem_xtra {
namespace {

// The native object: the text of the object's last failure.
struct FileSystemObject {
  // Overwritten by Remember at the end of this file's other members and read by Error, which
  // leaves it alone, so asking twice gives the same text.
  std::wstring lastError;
};

// Out of memory gives null here instead of an exception, which is why Remember and Error test
// `native` before using it.
void* MakeObject() { return new (std::nothrow) FileSystemObject(); }
void FreeObject(void* object) { delete static_cast<FileSystemObject*>(object); }

// Comes last in a member, after the result value is made, because making it can still add a
// refusal, as PathResult does.
void Remember(ScriptInstance& self, const Outcome& outcome) {
  if (auto* object = static_cast<FileSystemObject*>(self.native)) {
    try {
      object->lastError = outcome.Text();
    } catch (...) {
      // Building the text can throw for lack of memory. Clearing needs none, and it keeps an
      // earlier call's text from passing for this one's.
      object->lastError.clear();
    }
  }
}

// The wide texts of a call's arguments 1 to N; false, with the refusal in
// `outcome`, when one of them cannot be converted whole.
template <size_t N>
struct PathArguments {
  // One converter per argument, held beside the texts so that both last until the member returns.
  Converter converters[N];
  const wchar_t* texts[N] = {};

  // Stops at the first argument that fails and leaves the later texts null, so callers run it
  // first and touch args[i] only after it gave true.
  bool Read(ScriptInstance& self, const MoaMmCallInfo& call, Outcome& outcome) {
    for (size_t i = 0; i < N; ++i) {
      // Script arguments count from 1 and texts from 0: args[0] is argument 1.
      texts[i] = WideArgument(self, call, static_cast<int>(i + 1), converters[i]);
      if (!texts[i]) {
        outcome.Refuse("an argument cannot be converted whole from DirectorCode");
        return false;
      }
    }
    return true;
  }
  const wchar_t* operator[](size_t i) const { return texts[i]; }
};

// Slot k of pArgs holds argument k, counted from 1. With nargs 3 the last slot is 2, so argument 3
// is missing and gives null, which ReadLocalTime and ReadAttributeNames turn down.
const MoaMmValue* Argument(const MoaMmCallInfo& call, int k) {
  return call.nargs > k ? &call.pArgs[k] : nullptr;
}

// Answers -1 on failure, since 0 is the true size of an empty file.
MoaError FileSize(ScriptInstance& self, MoaMmCallInfo& call) {
  Outcome outcome;
  PathArguments<1> args;
  FileFacts facts;
  const bool read = args.Read(self, call, outcome) && ReadFacts(args[0], facts, outcome);
  // A folder reads without error but with size 0, so it is refused here rather than reported as an
  // empty file.
  if (read && facts.folder) outcome.Refuse("a folder has no size of its own");
  if (read && !facts.folder) {
    MakeSize(self, facts.size, &call.resultValue);
  } else {
    IntegerResult(self, call, -1);
  }
  Remember(self, outcome);
  return kMoaErr_NoErr;
}

// The time named by argument 2, or a refusal.
bool TimeKindArgument(const wchar_t* which, TimeKind* kind, Outcome& outcome) {
  if (TimeKindNamed(which, kind)) return true;
  outcome.Refuse("which time: \"modified\", \"created\" or \"accessed\"");
  return false;
}

// The result value is written only when the arguments, the kind, the read and the conversion all
// succeed; after a failure it stays as the frame passed it in.
MoaError FileDate(ScriptInstance& self, MoaMmCallInfo& call) {
  Outcome outcome;
  PathArguments<2> args;
  FileFacts facts;
  TimeKind kind;
  SYSTEMTIME local;
  if (args.Read(self, call, outcome) && TimeKindArgument(args[1], &kind, outcome) &&
      ReadFacts(args[0], facts, outcome)) {
    if (ToLocalTime(TimeOf(facts, kind), local)) {
      MakeLocalTime(self, local, &call.resultValue);
    } else {
      outcome.Refuse("the time cannot be shown in local time");
    }
  }
  Remember(self, outcome);
  return kMoaErr_NoErr;
}

MoaError SetFileDate(ScriptInstance& self, MoaMmCallInfo& call) {
  Outcome outcome;
  PathArguments<2> args;
  TimeKind kind;
  SYSTEMTIME local;
  bool set = false;
  if (args.Read(self, call, outcome) && TimeKindArgument(args[1], &kind, outcome)) {
    if (!ReadLocalTime(self, Argument(call, 3), local)) {
      outcome.Refuse("a date is [#year:, #month:, #day:, #hour:, #minute:, #second:] of integers");
    } else {
      set = SetTime(args[0], kind, local, outcome);
    }
  }
  IntegerResult(self, call, set ? 1 : 0);
  Remember(self, outcome);
  return kMoaErr_NoErr;
}

// After a failure the list is empty, as for a file with none of the named attributes; Error tells
// the two cases apart.
MoaError FileAttributes(ScriptInstance& self, MoaMmCallInfo& call) {
  Outcome outcome;
  PathArguments<1> args;
  FileFacts facts;
  const bool read = args.Read(self, call, outcome) && ReadFacts(args[0], facts, outcome);
  MakeAttributeNames(self, read ? facts.attributes : 0, &call.resultValue);
  Remember(self, outcome);
  return kMoaErr_NoErr;
}

MoaError SetFileAttributes(ScriptInstance& self, MoaMmCallInfo& call) {
  Outcome outcome;
  PathArguments<1> args;
  DWORD bits = 0;
  bool set = false;
  if (args.Read(self, call, outcome)) {
    // The whole list is read before the path is touched, so one unknown name changes nothing. An
    // empty list is valid and clears the four settable attributes.
    if (!ReadAttributeNames(self, Argument(call, 2), &bits)) {
      outcome.Refuse("attributes are a list of \"readonly\", \"hidden\", \"system\", \"archive\"");
    } else {
      set = SetAttributes(args[0], bits, outcome);
    }
  }
  IntegerResult(self, call, set ? 1 : 0);
  Remember(self, outcome);
  return kMoaErr_NoErr;
}

MoaError FileMove(ScriptInstance& self, MoaMmCallInfo& call) {
  Outcome outcome;
  PathArguments<2> args;
  // 0 is the setting that refuses an existing target; any other integer lets the move replace it.
  MoaLong replace = 0;
  xtra::IntegerArgument(self, call, 3, &replace);
  const bool moved =
      args.Read(self, call, outcome) && MoveFileKeepingIt(args[0], args[1], replace != 0, outcome);
  IntegerResult(self, call, moved ? 1 : 0);
  Remember(self, outcome);
  return kMoaErr_NoErr;
}

MoaError FolderCopy(ScriptInstance& self, MoaMmCallInfo& call) {
  Outcome outcome;
  PathArguments<2> args;
  // An argument that fails gives -1 with no copy tried; otherwise the number is what
  // CopyFolderTree returned.
  const long made = args.Read(self, call, outcome) ? CopyFolderTree(args[0], args[1], outcome) : -1;
  IntegerResult(self, call, made);
  Remember(self, outcome);
  return kMoaErr_NoErr;
}

MoaError FolderDeleteAll(ScriptInstance& self, MoaMmCallInfo& call) {
  Outcome outcome;
  PathArguments<1> args;
  // Conversion guards the deletion: a path that lost characters could name another folder, so
  // DeleteFolderTree is not called for it.
  const long deleted = args.Read(self, call, outcome) ? DeleteFolderTree(args[0], outcome) : -1;
  IntegerResult(self, call, deleted);
  Remember(self, outcome);
  return kMoaErr_NoErr;
}

MoaError FileRecycle(ScriptInstance& self, MoaMmCallInfo& call) {
  Outcome outcome;
  PathArguments<1> args;
  const bool recycled = args.Read(self, call, outcome) && Recycle(args[0], outcome);
  IntegerResult(self, call, recycled ? 1 : 0);
  Remember(self, outcome);
  return kMoaErr_NoErr;
}

MoaError VolumeInfo(ScriptInstance& self, MoaMmCallInfo& call) {
  Outcome outcome;
  PathArguments<1> args;
  VolumeFacts facts;
  // Three steps, each run only if the one before succeeded. ReadVolume gets `outcome` for its own
  // failures, so the refusal below is reached only when the label fails, and then the result value
  // is not written.
  if (args.Read(self, call, outcome) && ReadVolume(args[0], facts, outcome) &&
      !MakeVolumeFacts(self, facts, &call.resultValue))
    outcome.Refuse("the volume's label cannot be converted whole into DirectorCode");
  Remember(self, outcome);
  return kMoaErr_NoErr;
}

// A path result that cannot be made whole in DirectorCode is "" and a failure.
void PathResult(ScriptInstance& self, MoaMmCallInfo& call, const std::wstring& path,
                Outcome& outcome) {
  xtra::HostStringMaker maker(self, "wchar_t");
  // The length is in bytes with the NUL: a path of 7 units takes 2 * 7 + 2 = 16.
  if (!maker.TryMake(path.c_str(), 2 * path.size() + 2, &call.resultValue)) {
    outcome.Refuse("the path cannot be converted whole into DirectorCode");
    maker.Make(L"", 2, &call.resultValue);
  }
}

MoaError SpecialFolder(ScriptInstance& self, MoaMmCallInfo& call) {
  Outcome outcome;
  PathArguments<1> args;
  std::wstring path;
  if (args.Read(self, call, outcome)) {
    path = SpecialFolderPath(args[0]);
    // An unknown name comes back as an empty path, which still goes to PathResult so that the
    // answer is a string.
    if (path.empty()) outcome.Refuse("no such special folder");
  }
  PathResult(self, call, path, outcome);
  Remember(self, outcome);
  return kMoaErr_NoErr;
}

MoaError TempFileName(ScriptInstance& self, MoaMmCallInfo& call) {
  Outcome outcome;
  PathArguments<2> args;
  std::wstring path;
  if (args.Read(self, call, outcome)) MakeTempFile(args[0], args[1], path, outcome);
  // Must come before the test below: a refusal made here is what shows that the script never got
  // the name, so that the file can be removed.
  PathResult(self, call, path, outcome);
  // A name the movie cannot be given is no use to it.
  if (outcome.Failed() && !path.empty()) DeleteFileW(path.c_str());
  Remember(self, outcome);
  return kMoaErr_NoErr;
}

MoaError FolderList(ScriptInstance& self, MoaMmCallInfo& call) {
  Outcome outcome;
  PathArguments<2> args;
  MoaLong recursive = 0;
  xtra::IntegerArgument(self, call, 3, &recursive);
  FolderListing listing;
  try {
    if (args.Read(self, call, outcome)) ListFolder(args[0], args[1], recursive != 0, listing, outcome);
  } catch (...) {
    // Part of a listing could pass for the whole, so the script gets no entries, and the reason
    // from Error.
    listing.Clear();
    outcome.Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  MakeListing(self, listing, &call.resultValue);
  Remember(self, outcome);
  return kMoaErr_NoErr;
}

// Does not call Remember, which would wipe the text it reports. Without a native object the answer
// is "".
MoaError Error(ScriptInstance& self, MoaMmCallInfo& call) {
  const auto* object = static_cast<const FileSystemObject*>(self.native);
  WideStringResult(self, call, object ? object->lastError.c_str() : L"");
  return kMoaErr_NoErr;
}

const xtra::Member<xtra::PropertyRead> kReads[] = {
    {"IID", xtra::ReadIID},
    {"IID_ptr", xtra::ReadIIDPtr},
    {"Interface", xtra::ReadInterface},
    {"DirectorCode", xtra::ReadDirectorCode},
    {"Pointer", xtra::ReadPointer},
    {"PPointer", xtra::ReadPPointer},
};

const xtra::Member<xtra::PropertyWrite> kWrites[] = {
    {"DirectorCode", xtra::WriteDirectorCodeBySetter},
};

// The strings are the names scripts call and must stay in step with kInterfaceText; the function
// names are free to differ.
const xtra::Member<xtra::MethodCall> kMethods[] = {
    XTRA_COMMON_METHODS,
    {"FileSize", FileSize},
    {"FileDate", FileDate},
    {"SetFileDate", SetFileDate},
    {"FileAttributes", FileAttributes},
    {"SetFileAttributes", SetFileAttributes},
    {"FileMove", FileMove},
    {"FolderCopy", FolderCopy},
    {"FolderDeleteAll", FolderDeleteAll},
    {"FileRecycle", FileRecycle},
    {"VolumeInfo", VolumeInfo},
    {"SpecialFolder", SpecialFolder},
    {"TempFileName", TempFileName},
    {"FolderList", FolderList},
    {"Error", Error},
};

}  // namespace
}  // namespace filesystem_xtra

// makeNative and releaseNative belong together, as FreeObject deletes what MakeObject allocates.
// messageTable names just `new`; the other methods come from kMethods.
const xtra::Module xtra::kModule = {
    .name = "FileSystem",
    .registrationClassId =
        MOA_ID(0x45F64174, 0xF731, 0x455B, 0x9B, 0x40, 0x0A, 0x3C, 0xD6, 0xBB, 0xEA, 0x1B),
    .scriptClassId =
        MOA_ID(0x0B6E0ADF, 0x9DA9, 0x4E3D, 0xAC, 0xF0, 0xC8, 0x5B, 0xE4, 0x7A, 0xE6, 0x83),
    .messageTable = "xtra FileSystem\nnew object me\n",
    .printFormat = "< FileSystem %d>",
    .interfaceText = filesystem_xtra::kInterfaceText,
    .interfaceTextBytes = sizeof(filesystem_xtra::kInterfaceText),
    .makeNative = filesystem_xtra::MakeObject,
    .releaseNative = filesystem_xtra::FreeObject,
    .reads = xtra::Table(filesystem_xtra::kReads),
    .writes = xtra::Table(filesystem_xtra::kWrites),
    .methods = xtra::Table(filesystem_xtra::kMethods),
};
