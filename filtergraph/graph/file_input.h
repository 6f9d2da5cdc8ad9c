// A video file opened as a player Xtra opens one: the system's source filter
// for it (AddSourceFilter), and its video connected into a filter's input
// pin by the graph's intelligent connection, which adds the splitter,
// decoder and colour converter that the file needs.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <stdexcept>
#include <string>

#include "video_graph.h"

namespace player_graph {

// A file that cannot be played into the filter; the message says why.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FileInput {
  REFERENCE_TIME duration = 0;       // 0 when the source does not say
  REFERENCE_TIME frameDuration = 0;  // 0 when no type on the way says
  // The frames that the stream should bring; 0 when unknown.
  int FrameCount() const;
};

// Throws InputError when there is no file at `path` (nothing, or a folder).
void CheckInputFile(const std::wstring& path);

// Adds the source of `path` to `graph` and connects its video to `filter`'s
// input pin. Throws InputError naming the file and what is wrong with it.
FileInput ConnectFileInput(VideoGraph& graph, const std::wstring& path, IBaseFilter* filter);

}  // namespace player_graph
