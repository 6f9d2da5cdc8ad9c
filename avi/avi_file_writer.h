// An uncompressed AVI file written frame by frame: one video stream of
// RGB24 or RGB32 DIB frames, rows bottom-up and padded to 4 bytes, each
// frame a key frame. Files of any size up to 256 GB are read by every
// player: past the first gigabyte in the extended (OpenDML) form. The file
// is built beside its destination and takes the destination's name only
// when finished, so an old file of that name stays as it was until then, and
// a writer given up leaves nothing behind (see building_file.h). Used by
// xtrahost's AVI output and by the FilterGraph Xtra's Export.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace avi {

// The picture of every frame of the stream.
struct FrameFormat {
  int width = 0;
  int height = 0;
  int bytesPerPixel = 3;  // 3 (RGB24) or 4 (RGB32)

  long Stride() const { return (static_cast<long>(width) * bytesPerPixel + 3) & ~3L; }
  long FrameBytes() const { return Stride() * height; }
  bool operator==(const FrameFormat& other) const {
    return width == other.width && height == other.height && bytesPerPixel == other.bytesPerPixel;
  }
  // "320x240 RGB24", for messages.
  std::string Described() const;
};

// Errors are thrown as std::runtime_error with a message that names the file
// (UTF-8) and what failed.
class FileWriter {
 public:
  // Starts the file `path`; throws when it cannot be written (a folder, a
  // read-only file, a folder that does not exist or takes no files), before
  // any frame is asked for. A file of that name stays as it is.
  explicit FileWriter(const std::wstring& path);
  // A file not finished is removed; the destination stays as it was.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Appends a frame of `format` (format.FrameBytes() bytes of bottom-up rows)
  // shown for `frameDuration` (100 ns units; 0: 30 frames a second). The
  // first frame sets the stream's format and frame rate; a frame of another
  // format is refused.
  void Write(const FrameFormat& format, int64_t frameDuration, const unsigned char* bottomUpRows);
  // Writes the headers and indexes, and the file takes its name, replacing
  // a file of that name; nothing is written after it. Throws when no frame
  // was written or the file cannot take its name.
  void Finish();
  // Gives the file up from any thread, also while another writes a frame:
  // it is removed at the latest when the process ends, and Finish refuses.
  void Abandon();

  const std::wstring& Path() const;
  // Where the file is built until Finish.
  const std::wstring& BuildingName() const;
  int FramesWritten() const;

 private:
  class File;
  std::unique_ptr<File> file_;
};

}  // namespace avi
