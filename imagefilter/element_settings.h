// What an ImageFilter element does to a frame: its kind and the parameters
// of the kinds that have some, each kept within its range.
#pragma once

namespace imagefilter_xtra {

enum class FilterKind { Nothing, Invert, Grey, Threshold, Blur, Edges };

// The kind of that name (any case), or false for a name that is none.
bool KindNamed(const char* name, FilterKind* kind);
// The kind's name as scripts read it: lower case.
const char* KindName(FilterKind kind);

// A parameter's range and the value it starts with.
struct ParameterRange {
  int lowest;
  int highest;
  int initial;

  int Clamp(int value) const { return value < lowest ? lowest : value > highest ? highest : value; }
};

// threshold: bytes above Level become 255, the others 0.
inline constexpr ParameterRange kLevelRange = {0, 255, 128};
// blur: a Gaussian over (2 * Radius + 1) pixels square, an odd size always.
inline constexpr ParameterRange kRadiusRange = {1, 20, 2};
// edges: Canny's weak and strong gradient thresholds (the smaller of the
// two is the weak one).
inline constexpr ParameterRange kLowRange = {0, 1000, 50};
inline constexpr ParameterRange kHighRange = {0, 1000, 150};

struct ElementSettings {
  FilterKind kind = FilterKind::Nothing;
  int level = kLevelRange.initial;
  int radius = kRadiusRange.initial;
  int low = kLowRange.initial;
  int high = kHighRange.initial;
};

}  // namespace imagefilter_xtra
