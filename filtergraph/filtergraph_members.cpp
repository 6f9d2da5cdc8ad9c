// The FilterGraph Xtra: a script object whose native object is a player
// (player.h), with the members by which a movie adds filters, opens a file,
// controls playback, places the video and saves its frames. Its handlers
// first, then its member tables and kModule.
// Threads: every member runs on the host's script thread.
#include <strmif.h>
#include <uuids.h>

#include <cstring>
#include <new>
#include <string>

#include "common_members.h"
#include "converter.h"
#include "filtergraph_interface_text.h"
#include "host_text.h"
#include "moa_errors.h"
#include "moa_ids.h"
#include "moa_utils.h"
#include "module.h"
#include "player.h"
#include "stage_window.h"

using xtra::ScriptInstance;

namespace filtergraph_xtra {
namespace {

// The player, or null when it could not be made: then every member answers
// its failure value.
Player* PlayerOf(ScriptInstance& self) { return static_cast<Player*>(self.native); }

// Without memory this gives null rather than an exception, and the members below then answer
// through their checks of PlayerOf.
void* MakePlayer() { return new (std::nothrow) Player(); }
void ReleasePlayer(void* native) { delete static_cast<Player*>(native); }

// Handlers take the script's first argument at k = 1, so two entries must be present before it is
// read. Null stands for an argument the script left out.
const MoaMmValue* Argument(const MoaMmCallInfo& call, int k) {
  return call.nargs > k ? &call.pArgs[k] : nullptr;
}

void IntegerResult(ScriptInstance& self, MoaMmValue* result, MoaLong value) {
  self.utils->IntegerToValue(value, result);
}
// A false value still returns kMoaErr_NoErr: the script sees 0 and goes on running, and can read
// the reason from Error.
MoaError BoolResult(ScriptInstance& self, MoaMmCallInfo& call, bool value) {
  IntegerResult(self, &call.resultValue, value ? 1 : 0);
  return kMoaErr_NoErr;
}
// The length passed on counts the ending null, so "stopped" goes over as 8 bytes.
void TextResult(ScriptInstance& self, MoaMmValue* result, const std::string& utf8) {
  xtra::MakeHostString(self, "UTF-8", utf8.c_str(), utf8.size() + 1, result);
}

// A path argument in the system's wide set; false when it is absent, not a
// string or does not convert whole.
bool PathArgument(ScriptInstance& self, const MoaMmCallInfo& call, std::wstring* path) {
  // Must outlive the copy into `path` below, since the text is read from its output.
  xtra::Converter converter;
  const MoaMmValue* value = Argument(call, 1);
  if (!value || xtra::ReadHostString(self, value, "wchar_t", converter) != xtra::HostText::kWhole)
    return false;
  *path = reinterpret_cast<const wchar_t*>(converter.Output());
  // An empty string counts as no path, so callers report it as wrong usage.
  return !path->empty();
}

// The filter of an IBaseFilter object: its type name says what it is, and
// its Pointer is the filter's interface address. Null for anything else.
IBaseFilter* FilterOfObject(ScriptInstance& self, const MoaMmValue* value) {
  // ValueToObject hands over a reference, which is released at the one exit below once the object
  // is known. The filter returned carries a reference of its own, which the caller must release.
  IMoaMmXValue* object = nullptr;
  if (!value || self.utils->ValueToObject(value, &object) != kMoaErr_NoErr || !object)
    return nullptr;
  IBaseFilter* filter = nullptr;
  MoaMmSymbol type = 0, wanted = 0, pointer = 0;
  self.utils->StringToSymbol("IBaseFilter", &wanted);
  self.utils->StringToSymbol("Pointer", &pointer);
  MoaMmValue address{};
  MoaLong integer = 0;
  // The type is compared before Pointer is read, because the number is then called through as an
  // interface address. Names are compared as symbols, so both are made into symbols first.
  if (object->GetTypeName(&type) == kMoaErr_NoErr && type == wanted &&
      object->GetProp(nullptr, pointer, 0, nullptr, &address) == kMoaErr_NoErr) {
    // The property value is released whether or not it held a usable integer; a 0 address leaves
    // the filter null.
    if (xtra::IntegerValue(self, &address, &integer) && integer != 0) {
      auto* unknown = reinterpret_cast<IUnknown*>(static_cast<intptr_t>(integer));
      if (FAILED(unknown->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter))))
        filter = nullptr;
    }
    self.utils->ReleaseValue(&address);
  }
  object->Release();
  return filter;
}

MoaError AddFilter(ScriptInstance& self, MoaMmCallInfo& call) {
  Player* player = PlayerOf(self);
  if (!player) return BoolResult(self, call, false);
  IBaseFilter* filter = FilterOfObject(self, Argument(call, 1));
  if (!filter) return BoolResult(self, call, player->RefuseNotAFilter());
  // The reference from FilterOfObject is dropped right after this call, whether or not it
  // succeeded, so a player that keeps the filter needs a reference of its own.
  const bool added = player->AddFilter(filter);
  filter->Release();
  return BoolResult(self, call, added);
}

// One handler for the methods that take just a path: Member is the player's method, and Name is
// the word that opens the usage message. The player is checked before the path, because the usage
// error is recorded in the player.
template <bool (Player::*Member)(const std::wstring&), const char* Name>
MoaError WithPath(ScriptInstance& self, MoaMmCallInfo& call) {
  Player* player = PlayerOf(self);
  std::wstring path;
  if (!player) return BoolResult(self, call, false);
  if (!PathArgument(self, call, &path))
    return BoolResult(self, call,
                      player->FailUsage(std::string(Name) + " needs the path of a file"));
  return BoolResult(self, call, (player->*Member)(path));
}
// A string literal cannot be a template argument, so the name needs an array of its own with
// static storage.
constexpr char kOpenName[] = "Open";

// Answers with a number instead of a BOOL. It stays 0 when there is no player or no usable path,
// and Player::Export is not called in either case.
MoaError Export(ScriptInstance& self, MoaMmCallInfo& call) {
  Player* player = PlayerOf(self);
  std::wstring path;
  MoaLong frames = 0;
  if (player && !PathArgument(self, call, &path))
    player->FailUsage("Export needs the path of a file");
  else if (player)
    frames = player->Export(path);
  IntegerResult(self, &call.resultValue, frames);
  return kMoaErr_NoErr;
}
constexpr char kSaveFrameName[] = "SaveFrame";

// Serves the methods without arguments, Play, Pause and Stop. The player is tested first, so the
// member is never called through null.
template <bool (Player::*Member)()>
MoaError Control(ScriptInstance& self, MoaMmCallInfo& call) {
  Player* player = PlayerOf(self);
  return BoolResult(self, call, player && (player->*Member)());
}

MoaError Close(ScriptInstance& self, MoaMmCallInfo& call) {
  if (Player* player = PlayerOf(self)) player->Close();
  // Close is declared void in the interface text, so no integer is put in the result as the other
  // methods do.
  xtra::ReleaseResult(self, call);
  return kMoaErr_NoErr;
}

MoaError Seek(ScriptInstance& self, MoaMmCallInfo& call) {
  Player* player = PlayerOf(self);
  MoaLong ms = 0;
  if (!player) return BoolResult(self, call, false);
  // A missing or unusable time is refused here; the range of a valid one is left to Player::Seek.
  if (!xtra::IntegerArgument(self, call, 1, &ms))
    return BoolResult(self, call, player->FailUsage("Seek needs a time in milliseconds"));
  return BoolResult(self, call, player->Seek(ms));
}

MoaError SetWindow(ScriptInstance& self, MoaMmCallInfo& call) {
  Player* player = PlayerOf(self);
  // In the order of the script's arguments: handle, left, top, width, height. All five are
  // required, and the first that cannot be read ends the call before the player's window is
  // touched.
  MoaLong numbers[5] = {};
  if (!player) return BoolResult(self, call, false);
  for (int k = 0; k < 5; ++k)
    if (!xtra::IntegerArgument(self, call, k + 1, &numbers[k]))
      return BoolResult(
          self, call,
          player->FailUsage("SetWindow needs a window handle, left, top, width and height"));
  // Window handles have only 32 significant bits, even in a 64-bit process, so one can travel
  // through a script as an integer.
  const HWND owner = reinterpret_cast<HWND>(static_cast<intptr_t>(numbers[0]));
  // A RECT holds edges, not sizes: left 10, top 20, width 320 and height 240 become 10, 20, 330,
  // 260.
  const RECT rect = {numbers[1], numbers[2], numbers[1] + numbers[3], numbers[2] + numbers[4]};
  return BoolResult(self, call, player->SetWindow(owner, rect));
}

// Takes only members that return long and are not const, as the template argument must match that
// type exactly. A getter of another form needs its own reader, like those below.
template <long (Player::*Member)()>
MoaError ReadNumber(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  Player* player = PlayerOf(self);
  IntegerResult(self, result, player ? (player->*Member)() : 0);
  return kMoaErr_NoErr;
}
MoaError ReadRate(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  Player* player = PlayerOf(self);
  IntegerResult(self, result, player ? player->Rate() : 0);
  return kMoaErr_NoErr;
}
MoaError ReadLoop(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  Player* player = PlayerOf(self);
  IntegerResult(self, result, player && player->Loop() ? 1 : 0);
  return kMoaErr_NoErr;
}
MoaError ReadDone(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  Player* player = PlayerOf(self);
  IntegerResult(self, result, player && player->Done() ? 1 : 0);
  return kMoaErr_NoErr;
}
MoaError ReadVisible(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  Player* player = PlayerOf(self);
  IntegerResult(self, result, player && player->Visible() ? 1 : 0);
  return kMoaErr_NoErr;
}
MoaError ReadState(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  Player* player = PlayerOf(self);
  TextResult(self, result, player ? player->State() : "stopped");
  return kMoaErr_NoErr;
}
// Without a player there is nowhere to keep an error, so that one case has a fixed text here.
MoaError ReadError(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  Player* player = PlayerOf(self);
  TextResult(self, result, player ? player->Error() : "the player could not be made");
  return kMoaErr_NoErr;
}
// Asks for the stage window on each read and does not use the player, so it works even when the
// player could not be made.
MoaError ReadStageWindow(ScriptInstance& self, MoaLong, const MoaMmValue*, MoaMmValue* result) {
  IntegerResult(self, result, static_cast<MoaLong>(reinterpret_cast<intptr_t>(FindStageWindow())));
  return kMoaErr_NoErr;
}

// Writes: an integer changes the setting; anything else leaves it and
// says so in Error.
MoaError WriteRate(ScriptInstance& self, MoaLong, const MoaMmValue*, const MoaMmValue* newValue) {
  Player* player = PlayerOf(self);
  MoaLong value = 0;
  // With no player, neither the rate nor an error can be kept, so the write is dropped and the
  // script goes on.
  if (!player) return kMoaErr_NoErr;
  if (xtra::IntegerValue(self, newValue, &value))
    player->SetRate(value);
  else
    player->FailUsage("Rate takes a speed in percent");
  return kMoaErr_NoErr;
}
MoaError WriteLoop(ScriptInstance& self, MoaLong, const MoaMmValue*, const MoaMmValue* newValue) {
  Player* player = PlayerOf(self);
  MoaLong value = 0;
  // Any integer other than 0 counts as on: 2 and -1 both pass true.
  if (player && xtra::IntegerValue(self, newValue, &value)) player->SetLoop(value != 0);
  return kMoaErr_NoErr;
}
MoaError WriteVisible(ScriptInstance& self, MoaLong, const MoaMmValue*,
                      const MoaMmValue* newValue) {
  Player* player = PlayerOf(self);
  MoaLong value = 0;
  if (player && xtra::IntegerValue(self, newValue, &value)) player->SetVisible(value != 0);
  return kMoaErr_NoErr;
}

// Pairs each property name with its reader. The names from Position to Error must agree with the
// interface text, where "-" marks a property that can only be read and "+" one that can also be
// written.
const xtra::Member<xtra::PropertyRead> kReads[] = {
    {"IID", xtra::ReadIID},
    {"IID_ptr", xtra::ReadIIDPtr},
    {"Interface", xtra::ReadInterface},
    {"DirectorCode", xtra::ReadDirectorCode},
    {"Pointer", xtra::ReadPointer},
    {"PPointer", xtra::ReadPPointer},
    {"Position", ReadNumber<&Player::PositionMs>},
    {"Duration", ReadNumber<&Player::DurationMs>},
    {"State", ReadState},
    {"Rate", ReadRate},
    {"Loop", ReadLoop},
    {"Done", ReadDone},
    {"StageWindow", ReadStageWindow},
    {"Visible", ReadVisible},
    {"Error", ReadError},
};

// A property made writable here also needs its sign in the interface text changed to "+".
const xtra::Member<xtra::PropertyWrite> kWrites[] = {
    {"DirectorCode", xtra::WriteDirectorCodeBySetter},
    {"Rate", WriteRate},
    {"Loop", WriteLoop},
    {"Visible", WriteVisible},
};

// A new method needs a line in the interface text as well, and then a new size in the
// static_assert beside that text.
const xtra::Member<xtra::MethodCall> kMethods[] = {
    XTRA_COMMON_METHODS,
    {"AddFilter", AddFilter},
    {"Open", WithPath<&Player::Open, kOpenName>},
    {"Close", Close},
    {"Play", Control<&Player::Play>},
    {"Pause", Control<&Player::Pause>},
    {"Stop", Control<&Player::Stop>},
    {"Seek", Seek},
    {"SetWindow", SetWindow},
    {"SaveFrame", WithPath<&Player::SaveFrame, kSaveFrameName>},
    {"Export", Export},
};

}  // namespace
}  // namespace filtergraph_xtra

namespace xtra {

// Ties the tables, the text and the player's maker and releaser together for the shared module
// code. Designated initializers must keep the order in which Module declares its fields. The byte
// count of the interface text is a sizeof, so it includes the ending null.
const Module kModule = {
    .name = "FilterGraph",
    .registrationClassId =
        MOA_ID(0x3B1F6C2E, 0x7A45, 0x4E0B, 0x9C, 0x3D, 0x52, 0xE8, 0x1A, 0x6F, 0x90, 0xB4),
    .scriptClassId =
        MOA_ID(0x9D4A0E71, 0x2C6B, 0x4F38, 0xB5, 0x17, 0xC0, 0x8E, 0x43, 0xD2, 0x6A, 0x1F),
    .messageTable = "xtra FilterGraph\nnew object me\n",
    .printFormat = "< FilterGraph %d>",
    .interfaceText = filtergraph_xtra::kInterfaceText,
    .interfaceTextBytes = sizeof(filtergraph_xtra::kInterfaceText),
    .makeNative = filtergraph_xtra::MakePlayer,
    .releaseNative = filtergraph_xtra::ReleasePlayer,
    .reads = Table(filtergraph_xtra::kReads),
    .writes = Table(filtergraph_xtra::kWrites),
    .methods = Table(filtergraph_xtra::kMethods),
};

}  // namespace xtra
