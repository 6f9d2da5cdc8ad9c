/*
 * Turns a name into a new element, which the caller owns, by searching a table that pairs each
 * name with a factory function.
 */
#include "filter_table.h"

#include <string.h>

#include "edges_filter.h"
#include "in_place_filters.h"

namespace imagefilters {

namespace {

template <class Kind>
ExampleFilter* Make() {
  return new Kind();
}

struct FilterKind {
  const char* name;
  ExampleFilter* (*make)();
};

const FilterKind kKinds[] = {
    {"invert", Make<InvertFilter>},
    {"edges", Make<EdgesFilter>},
    {"nothing", Make<NothingFilter>},
};

}  // namespace

ExampleFilter* MakeExampleFilter(const char* name) {
  // The name must not be null; CreateImageFilter turns null away beforehand.
  for (const FilterKind& kind : kKinds)
    if (_stricmp(kind.name, name) == 0) return kind.make();
  return nullptr;
}

}  // namespace imagefilters
