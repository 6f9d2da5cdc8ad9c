/*
 * Finds the boundaries between the four parts and copies the stretches between them, so the parts
 * joined in order give the path back.
 */
#include "split_path.h"

#include <cwchar>

namespace file_xtra {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Copies the characters [begin, end) into the part and ends it.
void CopyPart(const wchar_t* begin, const wchar_t* end, wchar_t* part) {
  wmemcpy(part, begin, static_cast<size_t>(end - begin));
  part[end - begin] = L'\0';
}

}  // namespace

bool SplitPath(const wchar_t* path, PathParts& parts) {
  parts = PathParts();
  const size_t length = wcsnlen(path, kPathChars);
  if (length >= kPathChars) return false;
  const wchar_t* const end = path + length;

  const wchar_t* dir = path;
  if (length >= 2 && path[1] == L':') dir = path + 2;
  const wchar_t* name = dir;
  for (const wchar_t* c = dir; c != end; ++c) {
    if (IsSeparator(*c)) name = c + 1;
  }
  // Stays at the end when there is no dot. The scan starts at the name, so C:\a.b\c gives fname c
  // and an empty ext.
  const wchar_t* ext = end;
  for (const wchar_t* c = name; c != end; ++c) {
    if (*c == L'.') ext = c;
  }
  CopyPart(path, dir, parts.drive);
  CopyPart(dir, name, parts.dir);
  CopyPart(name, ext, parts.fname);
  CopyPart(ext, end, parts.ext);
  return true;
}

}  // namespace file_xtra
