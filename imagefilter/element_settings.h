// What an ImageFilter element does to a frame: its kind and the parameters
// of the kinds that have some, each kept within its range.
#pragma once

namespace imagefilter_xtra {

enum class FilterKind {
  Nothing, Invert, Grey, Threshold, Blur, Edges,
  Sharpen, Mirror, Flip, Pixelate, Sepia, Posterize, Adjust,
};

// The kind of that name (any case, the whole name), or false for a name
// that is none.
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
// blur and sharpen: the blur's reach, as the Gaussian over (2 * Radius + 1)
// pixels square that it stands for (see image_blur.h).
inline constexpr ParameterRange kRadiusRange = {1, 20, 2};
// edges: Canny's weak and strong gradient thresholds (the smaller of the
// two is the weak one).
inline constexpr ParameterRange kLowRange = {0, 1000, 50};
inline constexpr ParameterRange kHighRange = {0, 1000, 150};
// sharpen: how much of the difference from the blurred picture is added,
// in percent.
inline constexpr ParameterRange kAmountRange = {0, 500, 100};
// pixelate: the side of a block, in pixels.
inline constexpr ParameterRange kBlockRange = {2, 100, 8};
// posterize: the number of values each channel keeps.
inline constexpr ParameterRange kLevelsRange = {2, 64, 4};
// adjust: added to every channel; contrast and saturation in percent (100
// leaves the picture); gamma in hundredths (100 leaves the picture, more
// brightens the middle tones).
inline constexpr ParameterRange kBrightnessRange = {-255, 255, 0};
inline constexpr ParameterRange kContrastRange = {0, 400, 100};
inline constexpr ParameterRange kSaturationRange = {0, 400, 100};
inline constexpr ParameterRange kGammaRange = {10, 1000, 100};

struct ElementSettings {
  FilterKind kind = FilterKind::Nothing;
  int level = kLevelRange.initial;
  int radius = kRadiusRange.initial;
  int low = kLowRange.initial;
  int high = kHighRange.initial;
  int amount = kAmountRange.initial;
  int block = kBlockRange.initial;
  int levels = kLevelsRange.initial;
  int brightness = kBrightnessRange.initial;
  int contrast = kContrastRange.initial;
  int saturation = kSaturationRange.initial;
  int gamma = kGammaRange.initial;
};

}  // namespace imagefilter_xtra
