// The filter just before the video renderer that keeps a copy of the last
// frame handed to it: the frame the renderer shows (a paused graph holds it
// there; a playing one shows it at its time). SaveFrame writes this copy,
// exactly the pixels that the filters before it produced. For Export it
// also writes every frame to an AVI file. It accepts only
// uncompressed RGB24 and RGB32 video, so the graph's intelligent connection
// decodes into those before it, and hands every sample on unchanged.
// Threads: the streaming thread copies each frame in Transform under the
// keeper's frame lock; the script thread reads the copy under the same lock.
// No other lock is taken while it is held.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "avi_file_writer.h"
#include "frame_format.h"
#include "lock.h"
#include "module_lifetime.h"
#include "trans_in_place_filter.h"

namespace filtergraph_xtra {

class FrameKeeper : private fsc_filter::ModuleLifetime, public dshow::CTransInPlaceFilter {
 public:
  // A new keeper with one reference for the caller; null when none can be made.
  static FrameKeeper* Make();

  DECLARE_IUNKNOWN

  ~FrameKeeper() override;

  HRESULT CheckInputType(const dshow::CMediaType* type) override;
  HRESULT Transform(IMediaSample* sample) override;
  // A flush (a seek) makes the kept frame stale until the next one arrives.
  HRESULT BeginFlush() override;

  // Set while a frame of the stream as it now stands is kept.
  HANDLE FrameArrived() const { return arrived_; }

  // The last frame as a 24-bit BMP file; false with the reason otherwise.
  bool SaveLastFrame(const std::wstring& path, std::string* failure);

  // Every frame from now on goes to `file` too (set before the graph runs,
  // kept alive until it has stopped). A frame that cannot be written ends
  // the stream; Failure says why.
  void WriteTo(avi::FileWriter* file) { file_ = file; }
  std::string Failure();
  // Frames that have passed the keeper since it was made.
  int FramesKept() const { return framesKept_; }

 private:
  FrameKeeper();
  // Under the frame lock.
  HRESULT WriteKeptFrame(IMediaSample* sample);

  dshow::CCritSec frameLock_;
  std::vector<BYTE> frame_;
  fsc_filter::FrameFormat format_{};
  bool formatKnown_ = false;  // format_ is the stream's
  bool kept_ = false;         // frame_ holds a whole frame of format_
  HANDLE arrived_;            // manual-reset: kept_ since the last flush
  avi::FileWriter* file_ = nullptr;
  std::vector<BYTE> bottomUp_;  // a top-down frame turned for the file
  std::string failure_;
  std::atomic<int> framesKept_{0};
};

}  // namespace filtergraph_xtra
