#include "file_input.h"

#include <uuids.h>
#include <wrl/client.h>

#include <vector>

#include "frame_layout.h"
#include "media_type.h"
#include "pin_lookup.h"
#include "text.h"

using Microsoft::WRL::ComPtr;

namespace xtrahost {
namespace {

std::vector<ComPtr<IPin>> OutputPins(IBaseFilter* filter) {
  std::vector<ComPtr<IPin>> pins;
  ComPtr<IEnumPins> pinList;
  if (FAILED(filter->EnumPins(&pinList))) return pins;
  ComPtr<IPin> pin;
  while (pinList->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
    PIN_DIRECTION direction;
    if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT)
      pins.push_back(pin);
  }
  return pins;
}

// Whether any output pin of `filter` offers a video type.
bool OffersVideo(IBaseFilter* filter) {
  for (const ComPtr<IPin>& pin : OutputPins(filter)) {
    ComPtr<IEnumMediaTypes> types;
    if (FAILED(pin->EnumMediaTypes(&types))) continue;
    AM_MEDIA_TYPE* type = nullptr;
    while (types->Next(1, &type, nullptr) == S_OK) {
      const bool video = type->majortype == MEDIATYPE_Video;
      DeleteMediaType(type);
      if (video) return true;
    }
  }
  return false;
}

// The output pin that feeds `in`, and then the one that feeds its filter's
// input, and so on up to the source.
ComPtr<IPin> Upstream(IPin* in) {
  ComPtr<IPin> out;
  if (!in || FAILED(in->ConnectedTo(&out))) return nullptr;
  return out;
}
ComPtr<IPin> FurtherUpstream(IPin* out) {
  PIN_INFO info{};
  if (FAILED(out->QueryPinInfo(&info)) || !info.pFilter) return nullptr;
  ComPtr<IBaseFilter> filter;
  filter.Attach(info.pFilter);
  return Upstream(FirstPin(filter.Get(), PINDIR_INPUT).Get());
}

// The time per frame of the first type on the way up that announces one,
// and the duration of the first pin that tells it (the splitter's).
FileInput ReadTiming(IBaseFilter* filter) {
  FileInput timing;
  for (ComPtr<IPin> out = Upstream(FirstPin(filter, PINDIR_INPUT).Get()); out;
       out = FurtherUpstream(out.Get())) {
    CMediaType type;
    if (timing.frameDuration == 0 && SUCCEEDED(out->ConnectionMediaType(&type)) &&
        FrameDurationOf(type) != kFrameDuration)
      timing.frameDuration = FrameDurationOf(type);
    ComPtr<IMediaSeeking> seeking;
    if (timing.duration == 0 &&
        SUCCEEDED(out->QueryInterface(IID_IMediaSeeking,
                                      reinterpret_cast<void**>(seeking.GetAddressOf()))))
      if (FAILED(seeking->GetDuration(&timing.duration))) timing.duration = 0;
  }
  return timing;
}

}  // namespace

int FileInput::FrameCount() const {
  if (duration <= 0 || frameDuration <= 0) return 0;
  return static_cast<int>((duration + frameDuration / 2) / frameDuration);
}

FileInput ConnectFileInput(VideoGraph& graph, const std::wstring& path, IBaseFilter* filter) {
  const std::string name = Utf8(path);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    throw InputError("cannot find the input file " + name);
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    throw InputError(name + " is a folder, not a video file");

  ComPtr<IBaseFilter> source;
  HRESULT hr = graph.AddSource(path, &source);
  if (FAILED(hr))
    throw InputError(name + " is not a video file the system can read (" + Hex(hr) + ")");
  ComPtr<IPin> in = FirstPin(filter, PINDIR_INPUT);
  hr = VFW_E_NO_ACCEPTABLE_TYPES;
  for (const ComPtr<IPin>& out : OutputPins(source.Get())) {
    hr = graph.ConnectThroughSystemFilters(out.Get(), in.Get());
    if (SUCCEEDED(hr)) {
      FileInput timing = ReadTiming(filter);
      // A frame rate of 30 is as good a guess as any when nothing says.
      if (timing.frameDuration == 0) timing.frameDuration = kFrameDuration;
      return timing;
    }
  }
  if (OffersVideo(source.Get()))
    throw InputError("the system cannot decode the video of " + name + " into RGB frames (" +
                     Hex(hr) + ")");
  throw InputError(name + " has no video the system can read (" + Hex(hr) + ")");
}

}  // namespace xtrahost
