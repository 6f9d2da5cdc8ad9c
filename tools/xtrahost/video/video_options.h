// The options of xtrahost's video mode.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands.h"
#include "frame_layout.h"
#include "option_values.h"

namespace xtrahost {

struct VideoOptions {
  // Size, pixel format and row order of the frames; a BMP folder gives the size.
  FrameLayout layout{320, 240, 3, false};
  int frames = 0;             // 0: 90 of the pattern, each BMP file once, the whole input
  std::wstring bmpFolder;     // empty: the test pattern (or the input file)
  std::wstring inputFile;     // a video file the system decodes; empty: none
  std::wstring out;           // an AVI file (*.avi) or a BMP folder; empty: frames are counted
  std::wstring scriptFile;    // message-window statements run with fsc bound; empty: none
  std::vector<std::string> chain;  // imagefilters.dll elements, in order
  std::optional<int> alignment;    // unset: 3 for RGB24, 4 for RGB32
  std::optional<int> show;         // unset: as the filter starts
  std::optional<int> mixed;
  // How long the system's parts may take to build the graph, and to deliver
  // each next frame, before the run is given up (see Deadline).
  int buildLimitMs = 30000;
  int frameLimitMs = 30000;
  bool help = false;

  int AlignmentToSet() const { return alignment ? *alignment : layout.bytesPerPixel; }
};

VideoOptions ParseVideoOptions(const Arguments& arguments);

// The option lines of the usage text.
extern const char kVideoOptionsHelp[];

}  // namespace xtrahost
