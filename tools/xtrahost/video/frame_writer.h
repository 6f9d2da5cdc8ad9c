// Where the sink's frames go: one BMP file per frame in a folder, or one
// uncompressed AVI file. Both are made before the graph runs, so that an
// output that cannot be written is reported before any frame is decoded.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <memory>
#include <string>

#include "frame_layout.h"

namespace xtrahost {

class FrameWriter {
 public:
  virtual ~FrameWriter() = default;
  // Frame `index` (0, 1, ... in order), laid out as `layout` says, shown for
  // `frameDuration` (100 ns units). Called on the streaming thread. Throws
  // std::runtime_error when the frame cannot be written.
  virtual void Write(int index, const FrameLayout& layout, REFERENCE_TIME frameDuration,
                     const BYTE* pixels) = 0;
  // Completes the output (an AVI file's index, and its name); nothing is
  // written after it.
  virtual void Finish() = 0;
  // Gives an unfinished output up, from any thread, also while a frame is
  // written: an AVI file is not written. BMP files written stay.
  virtual void Abandon() {}
  // Where the frames went, for the run's summary: "frames written to: ...".
  virtual std::string Destination() const = 0;
};

// DIR\frame00000.bmp on; the folder and any parents it lacks are made.
std::unique_ptr<FrameWriter> MakeBmpFolderWriter(const std::wstring& folder);
// An AVI file of uncompressed bottom-up RGB24 or RGB32 frames at the rate and
// size of the first frame; a later frame of another size or pixel format is
// refused. The file is built beside `path` (see avi_file_writer.h) and
// replaces a file of that name only at Finish; a writer let go without
// Finish leaves that file as it was and nothing else.
std::unique_ptr<FrameWriter> MakeAviFileWriter(const std::wstring& path);

// The file of frame `index` in a BMP folder: frame00000.bmp on.
std::wstring FrameFileName(int index);

// Whether --out names an AVI file rather than a folder: it ends in ".avi".
bool NamesAviFile(const std::wstring& out);

}  // namespace xtrahost
