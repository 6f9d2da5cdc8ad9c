// A folder with everything in it, copied or deleted. Both walk the tree with
// paths in the extended-length form, so depth and length do not matter, and
// neither ever enters a junction or a symbolic link: a link inside the tree
// is a leaf of it. Both stop at the first failure; what was done by then
// stays done, each entry whole.
#pragma once

#include "outcome.h"

namespace filesystem_xtra {

// Copies the folder `from` with its contents to the new folder `to`, whose
// parent must exist. Refuses a `to` that exists, and one that is `from` or
// lies inside it. Links inside `from` are not copied. Answers the number of
// folders and files made, `to` included, or -1.
long CopyFolderTree(const wchar_t* from, const wchar_t* to, Outcome& outcome);

// Deletes the folder `path` with its contents, read-only entries included.
// Refuses the empty path, a path with wildcards, a root (also one that a
// relative path resolves to), a file, and the system's own folders (the
// Windows folder and everything in it, and the folders of programs, program
// data and users, and any folder that holds one of them). A `path` that is
// itself a link loses the link only. Answers the number of entries deleted,
// `path` included, or -1.
long DeleteFolderTree(const wchar_t* path, Outcome& outcome);

}  // namespace filesystem_xtra
