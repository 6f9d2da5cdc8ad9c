/*
 * Translates between filter kinds and their script names by searching one table in both
 * directions, so a name read back gives the same kind again.
 */
#include "element_settings.h"

#include <string.h>

namespace imagefilter_xtra {
namespace {

struct KindNameEntry {
  FilterKind kind;
  const char* name;
};

// A kind without a row here cannot be chosen by name and reads back as "nothing".
const KindNameEntry kKindNames[] = {
    {FilterKind::Nothing, "nothing"}, {FilterKind::Invert, "invert"},
    {FilterKind::Grey, "grey"},       {FilterKind::Threshold, "threshold"},
    {FilterKind::Blur, "blur"},       {FilterKind::Edges, "edges"},
    {FilterKind::Sharpen, "sharpen"}, {FilterKind::Mirror, "mirror"},
    {FilterKind::Flip, "flip"},       {FilterKind::Pixelate, "pixelate"},
    {FilterKind::Sepia, "sepia"},     {FilterKind::Posterize, "posterize"},
    {FilterKind::Adjust, "adjust"},
};

}  // namespace

bool KindNamed(const char* name, FilterKind* kind) {
  for (const KindNameEntry& entry : kKindNames) {
    // The name must not be null, since _stricmp needs two strings.
    if (_stricmp(entry.name, name) != 0) continue;
    *kind = entry.kind;
    return true;
  }
  // The caller's kind is left untouched.
  return false;
}

const char* KindName(FilterKind kind) {
  for (const KindNameEntry& entry : kKindNames)
    if (entry.kind == kind) return entry.name;
  return "nothing";
}

}  // namespace imagefilter_xtra
