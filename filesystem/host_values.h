// FileSystem's host values: sizes, local times, attribute names, volume
// facts and folder listings made into integers, floats, lists and property
// lists, and the lists that scripts hand in read back. Texts cross by File's
// rules (file/host_io.h): nothing is handed out cut.
#pragma once

#include <windows.h>

#include <vector>

#include "module.h"
#include "ops/folder_list.h"
#include "ops/volume_facts.h"

namespace filesystem_xtra {

// A byte count as an integer while a 32-bit integer holds it, past that as
// a float (exact up to 2^53 bytes), as Lingo holds such numbers.
void MakeSize(xtra::ScriptInstance& self, unsigned long long bytes, MoaMmValue* out);

// [#year: 2024, #month: 3, #day: 9, #hour: 14, #minute: 5, #second: 0].
void MakeLocalTime(xtra::ScriptInstance& self, const SYSTEMTIME& local, MoaMmValue* out);
// The same list read back: false unless it is a property list whose six
// entries are all integers (milliseconds are 0).
bool ReadLocalTime(xtra::ScriptInstance& self, const MoaMmValue* list, SYSTEMTIME& local);

// ["readonly", "hidden", ...] of the attribute bits, then "folder" for one.
void MakeAttributeNames(xtra::ScriptInstance& self, DWORD attributes, MoaMmValue* out);
// A list of those names (in any case; "folder" stands for nothing) as bits:
// false for a value that is not a list or an item that is not such a name.
bool ReadAttributeNames(xtra::ScriptInstance& self, const MoaMmValue* list, DWORD* bits);

// [#label: "System", #kind: "fixed", #free: ..., #total: ...]; false, and no
// value, when the label cannot be converted whole.
bool MakeVolumeFacts(xtra::ScriptInstance& self, const VolumeFacts& facts, MoaMmValue* out);

// A list of [#name: ..., #folder: 0 or 1, #size: ..., #modified: ...] in
// the entries' order; #modified is the local time as "YYYY-MM-DD hh:mm:ss",
// which sorts as the times do. Entries whose names cannot be converted whole
// are left out.
void MakeListing(xtra::ScriptInstance& self, const FolderListing& listing, MoaMmValue* out);

}  // namespace filesystem_xtra
