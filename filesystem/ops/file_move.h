// Moving one file, on one volume or to another, so that it is never lost:
// at every moment the whole file is at its old place, at its new one, or
// (for an instant across volumes) at both.
#pragma once

#include <string>

#include "outcome.h"

namespace filesystem_xtra {

// Moves the file `from` to `to`. An existing `to` is replaced only when
// `replace` is set, and never when it is a folder. Folders are not moved.
bool MoveFileKeepingIt(const wchar_t* from, const wchar_t* to, bool replace, Outcome& outcome);

// The marks of the names that files have for a while beside a target: the
// copy on its way in, and a file being replaced.
inline constexpr wchar_t kStagedMark[] = L".staged-";
inline constexpr wchar_t kAsideMark[] = L".replaced-";

// A name beside `target` that nothing has, for a file on its way: `target`,
// the mark, this process's number and a count of the system's ticks. The
// short name that the system makes for a long one ends with the first three
// letters of its last extension, so a mark must not begin with those of a
// kind of file that a search looks for (".moving-" made ".MOV", listed by a
// search for QuickTime movies).
std::wstring SideName(const std::wstring& target, const wchar_t* mark, unsigned attempt);

}  // namespace filesystem_xtra
