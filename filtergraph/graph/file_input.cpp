#include "file_input.h"

#include <uuids.h>
#include <wrl/client.h>

#include <algorithm>
#include <vector>

#include "frame_timing.h"
#include "media_type.h"
#include "pin_lookup.h"
#include "graph_text.h"

using Microsoft::WRL::ComPtr;

namespace player_graph {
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

// What the output pins of a source or parser offer. A parser that found a
// stream it has no decoder for gives it a pin that offers no type at all.
enum class Contents { kUnreadable, kNoVideo, kUndecodable, kVideo };

Contents OfferedContents(IBaseFilter* filter) {
  Contents contents = Contents::kUnreadable;
  for (const ComPtr<IPin>& pin : OutputPins(filter)) {
    ComPtr<IEnumMediaTypes> types;
    AM_MEDIA_TYPE* type = nullptr;
    bool typed = false;
    const bool listed = SUCCEEDED(pin->EnumMediaTypes(&types));
    while (listed && types->Next(1, &type, nullptr) == S_OK) {
      typed = true;
      const bool video = type->majortype == MEDIATYPE_Video;
      dshow::DeleteMediaType(type);
      if (video) return Contents::kVideo;
    }
    contents = std::max(contents, typed ? Contents::kNoVideo : Contents::kUndecodable);
  }
  return contents;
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
  // The reference that QueryPinInfo gave is taken over as it is (mingw's
  // ComPtr::Attach would add one more).
  ComPtr<IBaseFilter> filter;
  *filter.GetAddressOf() = info.pFilter;
  return Upstream(dshow::FirstPin(filter.Get(), PINDIR_INPUT).Get());
}

// The time per frame of the first type on the way up that announces one,
// and the duration of the first pin that tells it (the splitter's).
FileInput ReadTiming(IBaseFilter* filter) {
  FileInput timing;
  for (ComPtr<IPin> out = Upstream(dshow::FirstPin(filter, PINDIR_INPUT).Get()); out;
       out = FurtherUpstream(out.Get())) {
    dshow::CMediaType type;
    if (timing.frameDuration == 0 && SUCCEEDED(out->ConnectionMediaType(&type)))
      timing.frameDuration = FrameDurationOf(type);
    ComPtr<IMediaSeeking> seeking;
    if (timing.duration == 0 &&
        SUCCEEDED(out->QueryInterface(IID_IMediaSeeking,
                                      reinterpret_cast<void**>(seeking.GetAddressOf()))))
      if (FAILED(seeking->GetDuration(&timing.duration))) timing.duration = 0;
  }
  return timing;
}

// What the system's parsers make of a file that would not connect: what a
// parser registered for the source's stream offers once it takes the file.
// Asks the filter mapper as the graph's intelligent connection does, and
// takes the parser out of the graph again.
Contents ParsedContents(IGraphBuilder* builder, IPin* sourcePin) {
  ComPtr<IEnumMediaTypes> offered;
  AM_MEDIA_TYPE* first = nullptr;
  if (FAILED(sourcePin->EnumMediaTypes(&offered)) || offered->Next(1, &first, nullptr) != S_OK)
    return Contents::kUnreadable;
  GUID types[2] = {first->majortype, first->subtype};
  dshow::DeleteMediaType(first);
  ComPtr<IFilterMapper2> mapper;
  if (FAILED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                              reinterpret_cast<void**>(mapper.GetAddressOf()))))
    return Contents::kUnreadable;
  ComPtr<IEnumMoniker> candidates;
  if (FAILED(mapper->EnumMatchingFilters(&candidates, 0, FALSE, MERIT_DO_NOT_USE + 1, TRUE, 1,
                                         types, nullptr, nullptr, FALSE, TRUE, 0, nullptr, nullptr,
                                         nullptr)))
    return Contents::kUnreadable;
  Contents found = Contents::kUnreadable;
  ComPtr<IMoniker> moniker;
  while (found == Contents::kUnreadable &&
         candidates->Next(1, moniker.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
    ComPtr<IBaseFilter> parser;
    if (FAILED(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter,
                                     reinterpret_cast<void**>(parser.GetAddressOf()))))
      continue;
    if (FAILED(builder->AddFilter(parser.Get(), L"probe"))) continue;
    ComPtr<IPin> in = dshow::FirstPin(parser.Get(), PINDIR_INPUT);
    if (in && SUCCEEDED(builder->ConnectDirect(sourcePin, in.Get(), nullptr)))
      found = std::max(Contents::kNoVideo, OfferedContents(parser.Get()));
    builder->RemoveFilter(parser.Get());
  }
  return found;
}

}  // namespace

int FileInput::FrameCount() const {
  if (duration <= 0 || frameDuration <= 0) return 0;
  return static_cast<int>((duration + frameDuration / 2) / frameDuration);
}

void CheckInputFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    throw InputError("cannot find the input file " + Utf8(path));
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    throw InputError(Utf8(path) + " is a folder, not a video file");
}

FileInput ConnectFileInput(VideoGraph& graph, const std::wstring& path, IBaseFilter* filter) {
  const std::string name = Utf8(path);
  CheckInputFile(path);

  ComPtr<IBaseFilter> source;
  HRESULT hr = graph.AddSource(path, &source);
  if (FAILED(hr))
    throw InputError(name + " is not a video file the system can read (" + Hex(hr) + ")");
  ComPtr<IPin> in = dshow::FirstPin(filter, PINDIR_INPUT);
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
  // A source that parses offers its streams; a file source offers bytes,
  // which say what they hold only to a parser.
  Contents contents = OfferedContents(source.Get());
  if (contents != Contents::kVideo) {
    contents = Contents::kUnreadable;
    for (const ComPtr<IPin>& out : OutputPins(source.Get()))
      contents = std::max(contents, ParsedContents(graph.Builder(), out.Get()));
  }
  switch (contents) {
    case Contents::kVideo:
      throw InputError("the system cannot decode the video of " + name + " into RGB frames (" +
                       Hex(hr) + ")");
    case Contents::kUndecodable:
      throw InputError("the system has no decoder for the video of " + name + " (" + Hex(hr) + ")");
    case Contents::kNoVideo:
      throw InputError(name + " holds no video (" + Hex(hr) + ")");
    default:
      throw InputError(name + " is not a video file the system can read (" + Hex(hr) + ")");
  }
}

}  // namespace player_graph
