// Where the video source's frames come from: a moving test pattern, or a
// folder of BMP pictures.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "frame_layout.h"

namespace xtrahost {

class FrameSupply {
 public:
  virtual ~FrameSupply() = default;
  virtual const FrameLayout& Layout() const = 0;
  virtual int FrameCount() const = 0;
  // Draws frame `index` (0 to FrameCount() - 1) into `frame`, laid out as
  // Layout() says. Throws std::runtime_error when it cannot.
  virtual void Fill(int index, BYTE* frame) = 0;
};

// A colour gradient that changes with time and a black square that moves to
// and fro across it: every frame differs from the one before and has edges.
std::unique_ptr<FrameSupply> MakeTestPattern(const FrameLayout& layout, int frameCount);

// The *.bmp files of `folder` in name order, frame i from file i modulo their
// number; all must have the size of the first. The frames have `layout`'s
// pixel format and row order, and the pictures' size. `frameCount` 0 takes
// each file once. Throws std::runtime_error naming the file that is unusable.
std::unique_ptr<FrameSupply> MakeBmpFolderFrames(const std::wstring& folder, FrameLayout layout,
                                                 int frameCount);

}  // namespace xtrahost
