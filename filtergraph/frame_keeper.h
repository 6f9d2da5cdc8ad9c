// The filter just before the video renderer that keeps a copy of the last
// frame handed to it: the frame the renderer shows (a paused graph holds it
// there; a playing one shows it at its time). SaveFrame writes this copy,
// exactly the pixels that the filters before it produced. It accepts only
// uncompressed RGB24 and RGB32 video, so the graph's intelligent connection
// decodes into those before it, and hands every sample on unchanged.
// Threads: the streaming thread copies each frame in Transform under the
// keeper's frame lock; the script thread reads the copy under the same lock.
// No other lock is taken while it is held.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "frame_format.h"
#include "lock.h"
#include "module_lifetime.h"
#include "trans_in_place_filter.h"

namespace filtergraph_xtra {

class FrameKeeper : private fsc_filter::ModuleLifetime, public dshow::CTransInPlaceFilter {
 public:
  // A new keeper with one reference for the caller; null when none can be made.
  static IBaseFilter* Make();

  DECLARE_IUNKNOWN

  HRESULT CheckInputType(const dshow::CMediaType* type) override;
  HRESULT Transform(IMediaSample* sample) override;

  // The last frame as a 24-bit BMP file; false with the reason otherwise.
  bool SaveLastFrame(const std::wstring& path, std::string* failure);

 private:
  FrameKeeper();

  dshow::CCritSec frameLock_;
  std::vector<BYTE> frame_;
  fsc_filter::FrameFormat format_{};
  bool formatKnown_ = false;  // format_ is the stream's
  bool kept_ = false;         // frame_ holds a whole frame of format_
};

}  // namespace filtergraph_xtra
