/*
 * Checks each passing sample against the stream's format, copies whole frames into one buffer, and
 * serves that copy to a BMP save and an optional AVI writer. Transform drives this on the
 * streaming thread: it settles the format, copies the pixels, counts the frame, signals the event
 * and then calls WriteKeptFrame when a file is set. A flush drops the kept frame and the event
 * together. Frame, format and failure text share one lock, and a failed file write is the one case
 * where Transform returns an error.
 */
#include "frame_keeper.h"

#include <uuids.h>
#include <vfwmsgs.h>

#include <new>

#include "bmp_file.h"
#include "frame_timing.h"
#include "transform_input_pin.h"

namespace filtergraph_xtra {
namespace {

// The keeper's own class ID; it is made only by the FilterGraph Xtra.
const CLSID CLSID_FrameKeeper = {
    0x5E0C7A1B, 0x93D2, 0x4B6F, {0x8A, 0x41, 0x2F, 0xC6, 0x0D, 0x7E, 0x19, 0xB3}};

// RGB24 or RGB32 video whose geometry can be read.
bool Usable(const AM_MEDIA_TYPE& type, fsc_filter::FrameFormat* format) {
  if (type.majortype != MEDIATYPE_Video) return false;
  const int bits = type.subtype == MEDIASUBTYPE_RGB24   ? 24
                   : type.subtype == MEDIASUBTYPE_RGB32 ? 32
                                                        : 0;
  const std::optional<fsc_filter::FrameFormat> read = fsc_filter::ReadFrameFormat(type);
  // The header's depth must agree with the subtype, and a bits value of 0 rejects other subtypes.
  // The output is written only on success, so a refused type leaves the caller's format as it was.
  if (!bits || !read || read->bitsPerPixel != bits) return false;
  *format = *read;
  return true;
}

bmp::Geometry GeometryOf(const fsc_filter::FrameFormat& format) {
  return {format.width, format.height, format.bitsPerPixel / 8, format.rowBytes, format.topDown};
}

}  // namespace

FrameKeeper::FrameKeeper()
    : dshow::CTransInPlaceFilter(L"Frame Keeper", nullptr, CLSID_FrameKeeper, false),
      arrived_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

FrameKeeper::~FrameKeeper() {
  if (arrived_) CloseHandle(arrived_);
}

HRESULT FrameKeeper::BeginFlush() {
  {
    dshow::CAutoLock lock(&frameLock_);
    kept_ = false;
    ResetEvent(arrived_);
  }
  // Called after the block ends, so frameLock_ is not held during the base class's work.
  return dshow::CTransInPlaceFilter::BeginFlush();
}

FrameKeeper* FrameKeeper::Make() {
  FrameKeeper* keeper = new (std::nothrow) FrameKeeper();
  if (!keeper) return nullptr;
  if (!keeper->arrived_) {
    delete keeper;
    return nullptr;
  }
  // This is the caller's reference; Player puts it into a ComPtr without another AddRef.
  static_cast<IBaseFilter*>(keeper)->AddRef();
  return keeper;
}

HRESULT FrameKeeper::CheckInputType(const dshow::CMediaType* type) {
  fsc_filter::FrameFormat format;
  return Usable(*type, &format) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT FrameKeeper::Transform(IMediaSample* sample) {
  BYTE* data = nullptr;
  if (FAILED(sample->GetPointer(&data))) return S_OK;
  const long bytes = sample->GetActualDataLength();
  dshow::CAutoLock lock(&frameLock_);
  // A sample that carries a type changes the frames' format from it on.
  AM_MEDIA_TYPE* changed = nullptr;
  if (sample->GetMediaType(&changed) == S_OK && changed) {
    formatKnown_ = Usable(*changed, &format_);
    dshow::DeleteMediaType(changed);
  } else if (!formatKnown_) {
    formatKnown_ = Usable(m_pInput->CurrentMediaType(), &format_);
  }
  // Rows of 960 bytes at height 240 need 230400 bytes; a sample of 230399 is passed on but not
  // kept.
  const long needed = static_cast<long>(format_.rowBytes) * format_.height;
  kept_ = formatKnown_ && bytes >= needed;
  if (!kept_) return S_OK;
  frame_.assign(data, data + needed);
  ++framesKept_;
  // Signalled once frame_ is complete; a woken reader still waits for frameLock_ until this call
  // returns.
  SetEvent(arrived_);
  return file_ ? WriteKeptFrame(sample) : S_OK;
}

HRESULT FrameKeeper::WriteKeptFrame(IMediaSample* sample) {
  avi::FrameFormat picture;
  picture.width = format_.width;
  picture.height = format_.height;
  picture.bytesPerPixel = format_.bitsPerPixel / 8;
  // The file holds bottom-up rows of the picture's own width, their padding
  // zeros (the sample's padding bytes are whatever the buffer held).
  const bmp::Geometry bottomUp =
      bmp::Geometry::Padded(picture.width, picture.height, picture.bytesPerPixel, false);
  bottomUp_.resize(static_cast<size_t>(bottomUp.Bytes()));
  bmp::CopyPicture(GeometryOf(format_), frame_.data(), bottomUp, bottomUp_.data());
  REFERENCE_TIME start = 0, stop = 0;
  // The type's own time per frame comes first, then the sample's: 0 to 400000 gives 400000, or 40
  // ms. Without either, 333333 is used.
  REFERENCE_TIME duration = player_graph::FrameDurationOf(m_pInput->CurrentMediaType());
  if (!duration && SUCCEEDED(sample->GetTime(&start, &stop)) && stop > start)
    duration = stop - start;
  if (!duration) duration = player_graph::kFrameDuration;
  try {
    file_->Write(picture, duration, bottomUp_.data());
  } catch (const std::exception& error) {
    failure_ = error.what();
    return E_FAIL;  // the stream ends here
  }
  return S_OK;
}

std::string FrameKeeper::Failure() {
  dshow::CAutoLock lock(&frameLock_);
  return failure_;
}

bool FrameKeeper::SaveLastFrame(const std::wstring& path, std::string* failure) {
  dshow::CAutoLock lock(&frameLock_);
  if (!kept_) {
    *failure = "no frame has reached the video renderer yet";
    return false;
  }
  try {
    bmp::Write(path, GeometryOf(format_), frame_.data(), bmp::Depth::kRgb24);
  } catch (const std::exception& error) {  // also memory for a block of rows
    *failure = error.what();
    return false;
  }
  return true;
}

}  // namespace filtergraph_xtra
