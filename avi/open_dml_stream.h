// The RIFF structure of an AVI file with one uncompressed video stream, in
// the extended (OpenDML) form that holds files past 2 and 4 GB: a first
// RIFF 'AVI ' with the headers, frames and the AVI 1.0 index (idx1),
// as every AVI reader expects, then as many RIFF 'AVIX' as the frames need,
// each under 1 GB, each with a standard index (ix00) of its frames, which
// the stream's super index (indx) lists.
#pragma once

#include <cstdint>
#include <vector>

#include "avi_file_writer.h"
#include "building_file.h"

namespace avi {

class OpenDmlStream {
 public:
  // Reserves the headers' room; `frameDuration` in 100 ns units.
  OpenDmlStream(building::BuildingFile& file, const FrameFormat& format, int64_t frameDuration);

  // Appends one frame of format.FrameBytes() bytes. Throws std::runtime_error
  // when it cannot be written or the file would grow past what it can index.
  void Add(const unsigned char* frame);
  // Writes the indexes and the headers.
  void End();

  int Frames() const { return totalFrames_; }
  const FrameFormat& Format() const { return format_; }

  // A RIFF of this file holds at most this many bytes.
  static constexpr uint64_t kRiffLimit = 1u << 30;
  // The super index has room for this many RIFFs: the file's size limit.
  static constexpr int kRiffsIndexed = 256;

 private:
  struct Riff {
    uint64_t start = 0;      // its "RIFF"
    uint64_t moviList = 0;   // its "LIST" of frames
    std::vector<uint64_t> frames;  // where each frame chunk's data starts
  };
  struct RiffIndex {  // one entry of the super index
    uint64_t offset;
    uint32_t size, frames;
  };

  struct Rate {  // frames a second as dwRate / dwScale
    uint32_t rate, scale;
  };
  static Rate RateOf(int64_t frameDuration);

  uint64_t RiffBytesWith(uint64_t frames) const;
  void StartRiff();
  void EndRiff();
  std::vector<unsigned char> Headers() const;

  building::BuildingFile& file_;
  const FrameFormat format_;
  const int64_t frameDuration_;
  const Rate rate_;
  uint64_t end_ = 0;  // the file's end, where the next chunk goes
  Riff riff_;         // the RIFF being written
  int firstRiffFrames_ = 0;
  uint64_t firstRiffBytes_ = 0;
  int totalFrames_ = 0;
  std::vector<RiffIndex> riffs_;  // the RIFFs written
};

}  // namespace avi
