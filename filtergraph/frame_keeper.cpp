#include "frame_keeper.h"

#include <uuids.h>
#include <vfwmsgs.h>

#include <cstring>
#include <new>

#include "bmp24_file.h"
#include "transform_input_pin.h"

namespace filtergraph_xtra {
namespace {

// The keeper's own class ID; it is made only by the FilterGraph Xtra.
const CLSID CLSID_FrameKeeper = {0x5E0C7A1B, 0x93D2, 0x4B6F,
                                 {0x8A, 0x41, 0x2F, 0xC6, 0x0D, 0x7E, 0x19, 0xB3}};

// RGB24 or RGB32 video whose geometry can be read.
bool Usable(const AM_MEDIA_TYPE& type, fsc_filter::FrameFormat* format) {
  if (type.majortype != MEDIATYPE_Video) return false;
  const int bits = type.subtype == MEDIASUBTYPE_RGB24 ? 24 : type.subtype == MEDIASUBTYPE_RGB32 ? 32 : 0;
  const std::optional<fsc_filter::FrameFormat> read = fsc_filter::ReadFrameFormat(type);
  if (!bits || !read || read->bitsPerPixel != bits) return false;
  *format = *read;
  return true;
}

}  // namespace

FrameKeeper::FrameKeeper()
    : dshow::CTransInPlaceFilter(L"Frame Keeper", nullptr, CLSID_FrameKeeper, false) {}

IBaseFilter* FrameKeeper::Make() {
  FrameKeeper* keeper = new (std::nothrow) FrameKeeper();
  if (!keeper) return nullptr;
  IBaseFilter* filter = nullptr;
  if (FAILED(keeper->NonDelegatingQueryInterface(IID_IBaseFilter,
                                                 reinterpret_cast<void**>(&filter)))) {
    delete keeper;
    return nullptr;
  }
  return filter;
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
  const long needed = static_cast<long>(format_.rowBytes) * format_.height;
  kept_ = formatKnown_ && bytes >= needed;
  if (kept_) frame_.assign(data, data + needed);
  return S_OK;
}

bool FrameKeeper::SaveLastFrame(const std::wstring& path, std::string* failure) {
  dshow::CAutoLock lock(&frameLock_);
  if (!kept_) {
    *failure = "no frame has reached the video renderer yet";
    return false;
  }
  return WriteBmp24(path, format_.width, format_.height, format_.bitsPerPixel / 8,
                    format_.rowBytes, format_.topDown, frame_.data(), failure);
}

}  // namespace filtergraph_xtra
