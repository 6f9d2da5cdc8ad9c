#include "player.h"

#include <evcode.h>
#include <uuids.h>

#include <cstring>
#include <utility>

#include "bounded_call.h"
#include "file_input.h"
#include "frame_keeper.h"
#include "frame_timing.h"
#include "graph_text.h"
#include "pin_lookup.h"

// The system's Null Renderer; mingw's qedit.h leaves its ID out, its
// libstrmiids.a defines it.
extern "C" const CLSID CLSID_NullRenderer;

using Microsoft::WRL::ComPtr;
using player_graph::Hex;
using player_graph::VideoGraph;

namespace filtergraph_xtra {
namespace {

// How long the system's parts may take to build the graph (a damaged file
// can stall Wine's parser in it for good), and to finish a change of state.
constexpr DWORD kGraphBuildingLimitMs = 30000;
constexpr DWORD kStateChangeLimitMs = 10000;
constexpr REFERENCE_TIME kUnitsPerMs = 10000;
// Export: how often it looks at the stream, and how long it waits for the
// next frame before it gives the stream up.
constexpr long kProgressIntervalMs = 100;
constexpr ULONGLONG kFrameLimitMs = 30000;

std::wstring FilterName(IBaseFilter* filter) {
  FILTER_INFO info{};
  if (FAILED(filter->QueryFilterInfo(&info))) return L"";
  if (info.pGraph) info.pGraph->Release();
  return info.achName;
}

bool InAGraph(IBaseFilter* filter) {
  FILTER_INFO info{};
  if (FAILED(filter->QueryFilterInfo(&info))) return false;
  if (!info.pGraph) return false;
  info.pGraph->Release();
  return true;
}

std::string Ordinal(size_t index) { return "filter " + std::to_string(index + 1); }

// The frames that the file announces: the stream's duration in frames of
// the type the keeper takes; 0 when either is unknown.
int AnnouncedFrames(VideoGraph& graph, IBaseFilter* keeper) {
  player_graph::FileInput timing;
  ComPtr<IPin> in = dshow::FirstPin(keeper, PINDIR_INPUT);
  dshow::CMediaType type;
  if (FAILED(graph.Duration(&timing.duration)) || !in || FAILED(in->ConnectionMediaType(&type)))
    return 0;
  timing.frameDuration = player_graph::FrameDurationOf(type);
  return timing.FrameCount();
}

// Sound goes to the default audio device when the system has one: the
// first output of any filter the file brought in that offers audio and is
// left unconnected is joined to a DirectSound renderer. No device, no
// decoder or a refusal leaves the video playing on its own.
void ConnectSound(VideoGraph& graph) {
  ComPtr<IBaseFilter> sound;
  if (FAILED(CoCreateInstance(CLSID_DSoundRender, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void**>(sound.GetAddressOf()))))
    return;
  std::vector<ComPtr<IPin>> candidates;
  ComPtr<IEnumFilters> filters;
  if (FAILED(graph.Builder()->EnumFilters(&filters))) return;
  ComPtr<IBaseFilter> filter;
  while (filters->Next(1, filter.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
    ComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(&pins))) continue;
    ComPtr<IPin> pin, peer;
    while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
      PIN_DIRECTION direction;
      if (FAILED(pin->QueryDirection(&direction)) || direction != PINDIR_OUTPUT) continue;
      if (SUCCEEDED(pin->ConnectedTo(peer.ReleaseAndGetAddressOf()))) continue;
      candidates.push_back(pin);
    }
  }
  if (candidates.empty() || FAILED(graph.Add(sound.Get(), L"Audio Renderer"))) return;
  ComPtr<IPin> in = dshow::FirstPin(sound.Get(), PINDIR_INPUT);
  for (const ComPtr<IPin>& out : candidates)
    if (in && SUCCEEDED(graph.ConnectThroughSystemFilters(out.Get(), in.Get()))) return;
  graph.Builder()->RemoveFilter(sound.Get());
}

// The connections of Open and Export, run on the bounded thread: the file
// into the first added filter (or the keeper), each added filter into the
// next, the last into the keeper, the keeper into the renderer (the video
// renderer, or Export's null renderer), then the sound when `sound`. ""
// or the failure's text.
std::string Connect(VideoGraph graph, const std::wstring& path,
                    const std::vector<ComPtr<IBaseFilter>>& added, IBaseFilter* keeper,
                    IBaseFilter* renderer, bool sound) {
  try {
    player_graph::ConnectFileInput(graph, path, added.empty() ? keeper : added.front().Get());
  } catch (const player_graph::InputError& error) {
    return error.what();
  }
  auto join = [&graph](IBaseFilter* from, IBaseFilter* to) {
    ComPtr<IPin> out = dshow::FirstPin(from, PINDIR_OUTPUT);
    ComPtr<IPin> in = dshow::FirstPin(to, PINDIR_INPUT);
    return out && in ? graph.ConnectThroughSystemFilters(out.Get(), in.Get()) : E_INVALIDARG;
  };
  for (size_t i = 0; i < added.size(); ++i) {
    const bool last = i + 1 == added.size();
    const HRESULT hr = join(added[i].Get(), last ? keeper : added[i + 1].Get());
    if (FAILED(hr))
      return last ? "the video of the " + Ordinal(i) + " does not reach the video renderer (" +
                        Hex(hr) + ")"
                  : "the " + Ordinal(i) + " does not connect to the " + Ordinal(i + 1) + " (" +
                        Hex(hr) + ")";
  }
  // The keeper's frames are RGB, which the renderer takes as they are.
  HRESULT hr = E_FAIL;
  {
    ComPtr<IPin> out = dshow::FirstPin(keeper, PINDIR_OUTPUT);
    ComPtr<IPin> in = dshow::FirstPin(renderer, PINDIR_INPUT);
    if (out && in) hr = graph.Builder()->ConnectDirect(out.Get(), in.Get(), nullptr);
  }
  if (FAILED(hr)) hr = join(keeper, renderer);
  if (FAILED(hr)) return "the video does not reach the video renderer (" + Hex(hr) + ")";
  if (sound) ConnectSound(graph);
  return "";
}

}  // namespace

Player::Player() = default;

Player::~Player() { Close(); }

bool Player::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

bool Player::Succeed() {
  error_.clear();
  return true;
}

bool Player::NeedsOpen(const char* member) {
  if (IsOpen()) return true;
  return Fail(std::string(member) + " needs a file opened with Open first");
}

bool Player::AddFilter(IBaseFilter* filter) {
  if (IsOpen())
    return Fail("AddFilter comes before Open: the graph of the open file is built (Close first)");
  for (const ComPtr<IBaseFilter>& known : added_)
    if (known.Get() == filter) return Fail("the filter is already added");
  if (InAGraph(filter)) return Fail("the filter is already in another graph");
  added_.emplace_back(filter);
  return Succeed();
}

bool Player::RefuseNotAFilter() {
  return Fail("AddFilter takes an IBaseFilter object, not this one");
}

bool Player::Open(const std::wstring& path) {
  // What was open plays on when the new file cannot be opened.
  const std::wstring before = path_;
  const long position = PositionMs();
  const bool playing = IsOpen() && strcmp(State(), "playing") == 0;
  if (Build(path)) return Succeed();
  const std::string why = error_;
  if (!before.empty() && Build(before)) {
    graph_.SetPosition(position * kUnitsPerMs);
    if (playing) ChangeState(&VideoGraph::Run, "Open");
  }
  return Fail(why);
}

bool Player::Assemble(const std::wstring& path, REFCLSID rendererClass, bool sound,
                      VideoGraph* built, ComPtr<FrameKeeper>* kept) {
  // What the name alone tells is said before any of the system's parts are made.
  try {
    player_graph::CheckInputFile(path);
  } catch (const player_graph::InputError& error) {
    return Fail(error.what());
  }
  for (size_t i = 0; i < added_.size(); ++i)
    if (InAGraph(added_[i].Get()))
      return Fail("the " + Ordinal(i) + " is already in another graph");
  VideoGraph graph;
  HRESULT hr = graph.Create();
  if (FAILED(hr)) return Fail("cannot make a filter graph (" + Hex(hr) + ")");
  ComPtr<IBaseFilter> renderer;
  hr = CoCreateInstance(rendererClass, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                        reinterpret_cast<void**>(renderer.GetAddressOf()));
  if (FAILED(hr)) return Fail("cannot make the system's video renderer (" + Hex(hr) + ")");
  for (size_t i = 0; i < added_.size(); ++i) {
    hr = graph.Add(added_[i].Get(), FilterName(added_[i].Get()).c_str());
    if (FAILED(hr)) {
      graph.Release();
      return Fail("the graph does not take the " + Ordinal(i) + " (" + Hex(hr) + ")");
    }
  }
  ComPtr<FrameKeeper> keeper;
  *keeper.GetAddressOf() = FrameKeeper::Make();  // its reference, taken over
  if (!keeper) return Fail("cannot make the frame keeper");
  hr = graph.Add(keeper.Get(), L"Frame Keeper");
  if (SUCCEEDED(hr)) hr = graph.Add(renderer.Get(), L"Video Renderer");
  if (FAILED(hr)) {
    graph.Release();
    return Fail("the graph does not take the video renderer (" + Hex(hr) + ")");
  }

  auto failure = std::make_shared<std::string>();
  const std::vector<ComPtr<IBaseFilter>> added = added_;
  const bool finished = RunBounded(
      [graph, path, added, keeper, renderer, sound, failure] {
        *failure = Connect(graph, path, added, keeper.Get(), renderer.Get(), sound);
      },
      kGraphBuildingLimitMs);
  if (!finished)
    return Fail("the system's parts did not build the graph in " +
                std::to_string(kGraphBuildingLimitMs / 1000) + " s; the input may be damaged");
  if (!failure->empty()) {
    graph.Release();
    return Fail(*failure);
  }
  *built = graph;
  *kept = keeper;
  return true;
}

bool Player::Build(const std::wstring& path) {
  Close();
  VideoGraph graph;
  ComPtr<FrameKeeper> keeper;
  if (!Assemble(path, CLSID_VideoRenderer, true, &graph, &keeper)) return false;
  graph_ = graph;
  keeper_ = keeper;
  watcher_ = std::make_unique<EndWatcher>(graph_.Builder());
  watcher_->SetLoop(loop_);
  if (ratePercent_ != 100) graph_.SetRate(ratePercent_ / 100.0);
  // The first frame shows at once, where the movie placed the video.
  ApplyPlacement();
  if (!ChangeState(&VideoGraph::Pause, "Open")) {
    const std::string why = error_;
    Close();
    return Fail(why);
  }
  path_ = path;
  return true;
}

void Player::Close() {
  watcher_.reset();
  path_.clear();
  if (!IsOpen()) return;
  graph_.Stop();
  // The video window leaves the movie's window before the graph goes.
  if (ComPtr<IVideoWindow> window; SUCCEEDED(graph_.Query(IID_IVideoWindow, window))) {
    window->put_Visible(OAFALSE);
    window->put_Owner(0);
  }
  graph_.Release();
  keeper_.Reset();
}

bool Player::ChangeState(HRESULT (VideoGraph::*change)(), const char* member) {
  HRESULT hr = (graph_.*change)();
  if (FAILED(hr)) return Fail(std::string(member) + ": the graph refuses (" + Hex(hr) + ")");
  OAFilterState state;
  hr = graph_.State(kStateChangeLimitMs, &state);
  if (hr == VFW_S_STATE_INTERMEDIATE)
    return Fail(std::string(member) + ": the system's parts did not change state in " +
                std::to_string(kStateChangeLimitMs / 1000) + " s");
  if (FAILED(hr)) return Fail(std::string(member) + ": the graph refuses (" + Hex(hr) + ")");
  return Succeed();
}

bool Player::Play() {
  if (!NeedsOpen("Play")) return false;
  // After the end the stream starts again from its beginning.
  if (watcher_->Ended()) {
    graph_.Stop();
    graph_.SetPosition(0);
    watcher_->ClearEnded();
  }
  return ChangeState(&VideoGraph::Run, "Play");
}

bool Player::Pause() { return NeedsOpen("Pause") && ChangeState(&VideoGraph::Pause, "Pause"); }

bool Player::Stop() {
  if (!NeedsOpen("Stop") || !ChangeState(&VideoGraph::Stop, "Stop")) return false;
  graph_.SetPosition(0);
  watcher_->ClearEnded();
  return Succeed();
}

bool Player::Seek(long milliseconds) {
  if (!NeedsOpen("Seek")) return false;
  const long duration = DurationMs();
  if (milliseconds < 0 || milliseconds > duration)
    return Fail("Seek takes a time from 0 to " + std::to_string(duration) + " ms, not " +
                std::to_string(milliseconds));
  HRESULT hr = graph_.SetPosition(milliseconds * kUnitsPerMs);
  if (FAILED(hr)) return Fail("Seek: the graph refuses (" + Hex(hr) + ")");
  watcher_->ClearEnded();
  // A paused graph shows the frame of the new place once it has arrived.
  if (strcmp(State(), "paused") == 0 && !WaitForFrame())
    return Fail("Seek: the system's parts did not bring the frame in " +
                std::to_string(kStateChangeLimitMs / 1000) + " s");
  return Succeed();
}

long Player::PositionMs() {
  REFERENCE_TIME position = 0;
  if (!IsOpen() || FAILED(graph_.CurrentPosition(&position))) return 0;
  return static_cast<long>(position / kUnitsPerMs);
}

long Player::DurationMs() {
  REFERENCE_TIME duration = 0;
  if (!IsOpen() || FAILED(graph_.Duration(&duration))) return 0;
  return static_cast<long>(duration / kUnitsPerMs);
}

const char* Player::State() {
  OAFilterState state = State_Stopped;
  if (IsOpen() && FAILED(graph_.State(0, &state))) state = State_Stopped;
  switch (state) {
    case State_Running:
      return "playing";
    case State_Paused:
      return "paused";
    default:
      return "stopped";
  }
}

bool Player::SetRate(long percent) {
  if (percent <= 0)
    return Fail("Rate takes a speed in percent above 0, not " + std::to_string(percent));
  if (IsOpen()) {
    const HRESULT hr = graph_.SetRate(percent / 100.0);
    if (FAILED(hr))
      return Fail("the graph does not play at " + std::to_string(percent) + " % (" + Hex(hr) + ")");
  }
  ratePercent_ = percent;
  return Succeed();
}

void Player::SetLoop(bool loop) {
  loop_ = loop;
  if (watcher_) watcher_->SetLoop(loop);
}

bool Player::Done() const { return watcher_ && watcher_->Ended(); }

bool Player::SetWindow(HWND owner, const RECT& rect) {
  if (!IsWindow(owner))
    return Fail(std::to_string(reinterpret_cast<intptr_t>(owner)) + " is not a window");
  if (rect.right <= rect.left || rect.bottom <= rect.top)
    return Fail("SetWindow needs a width and a height above 0");
  const VideoPlacement before = placement_;
  placement_.owner = owner;
  placement_.rect = rect;
  if (IsOpen() && !ApplyPlacement()) {
    placement_ = before;
    ApplyPlacement();
    return false;
  }
  return Succeed();
}

bool Player::SetVisible(bool visible) {
  placement_.visible = visible;
  if (IsOpen()) ApplyPlacement();
  return Succeed();
}

bool Player::ApplyPlacement() {
  ComPtr<IVideoWindow> window;
  HRESULT hr = graph_.Query(IID_IVideoWindow, window);
  if (SUCCEEDED(hr) && placement_.owner) {
    const RECT& r = placement_.rect;
    hr = window->put_Owner(reinterpret_cast<OAHWND>(placement_.owner));
    if (SUCCEEDED(hr)) hr = window->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    if (SUCCEEDED(hr))
      hr = window->SetWindowPosition(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  if (SUCCEEDED(hr)) hr = window->put_Visible(placement_.visible ? OATRUE : OAFALSE);
  if (FAILED(hr)) return Fail("the video window cannot be placed (" + Hex(hr) + ")");
  return true;
}

int Player::Export(const std::wstring& out) {
  if (!NeedsOpen("Export")) return 0;
  // The added filters can be in one graph only: the open file's graph goes
  // while the film is written, and comes back as it was.
  const std::wstring source = path_;
  const long position = PositionMs();
  const bool playing = strcmp(State(), "playing") == 0;
  Close();
  const int frames = WriteFilm(source, out);
  const std::string outcome = error_;
  if (Build(source)) {
    graph_.SetPosition(position * kUnitsPerMs);
    WaitForFrame();
    if (playing) ChangeState(&VideoGraph::Run, "Export");
  }
  error_ = outcome;
  return frames;
}

int Player::WriteFilm(const std::wstring& source, const std::wstring& out) {
  std::unique_ptr<avi::FileWriter> file;
  try {
    file = std::make_unique<avi::FileWriter>(out);
  } catch (const std::exception& error) {
    Fail(error.what());
    return 0;
  }
  VideoGraph graph;
  ComPtr<FrameKeeper> keeper;
  if (!Assemble(source, CLSID_NullRenderer, false, &graph, &keeper)) return 0;
  keeper->WriteTo(file.get());
  const int announced = AnnouncedFrames(graph, keeper.Get());
  // Without a clock every frame goes on as soon as it is decoded.
  ComPtr<IMediaFilter> timing;
  if (SUCCEEDED(graph.Query(IID_IMediaFilter, timing))) timing->SetSyncSource(nullptr);
  std::string failure;
  HRESULT hr = graph.Run();
  long event = 0;
  if (FAILED(hr)) failure = "Export: the graph does not run (" + Hex(hr) + ")";
  int seen = 0;
  ULONGLONG lastProgress = GetTickCount64();
  while (failure.empty()) {
    hr = graph.WaitForCompletion(kProgressIntervalMs, &event);
    if (hr == S_OK) break;
    if (hr != E_ABORT) {
      failure = "Export: waiting for the graph failed (" + Hex(hr) + ")";
    } else if (keeper->FramesKept() != seen) {
      seen = keeper->FramesKept();
      lastProgress = GetTickCount64();
    } else if (GetTickCount64() - lastProgress > kFrameLimitMs) {
      failure = "Export: no frame arrived for " + std::to_string(kFrameLimitMs / 1000) +
                " s: the system's parts stalled";
    }
  }
  // A stalled graph may not even stop: it is let go on a thread of its own.
  RunBounded(
      [graph]() mutable {
        graph.Stop();
        graph.Release();
      },
      kStateChangeLimitMs);
  graph.Release();
  keeper->WriteTo(nullptr);
  if (failure.empty()) failure = keeper->Failure();
  if (failure.empty() && event != EC_COMPLETE)
    failure = "Export: the stream ended with event " + std::to_string(event) + ", not complete";
  // A stream that ends short of what its file announces: as xtrahost says.
  if (failure.empty() && announced > 0 && file->FramesWritten() != announced)
    failure = std::to_string(file->FramesWritten()) + " of " + std::to_string(announced) +
              " frames arrived: the file is damaged or cut short";
  if (failure.empty()) {
    try {
      file->Finish();
    } catch (const std::exception& error) {
      failure = error.what();
    }
  }
  if (!failure.empty()) {
    Fail(failure);
    return 0;  // the unfinished file is removed with its writer
  }
  Succeed();
  return file->FramesWritten();
}

bool Player::WaitForFrame() {
  return WaitDispatching(Keeper()->FrameArrived(), kStateChangeLimitMs);
}

bool Player::SaveFrame(const std::wstring& path) {
  if (!NeedsOpen("SaveFrame")) return false;
  if (strcmp(State(), "stopped") != 0 && !WaitForFrame())
    return Fail("SaveFrame: the system's parts did not bring a frame in " +
                std::to_string(kStateChangeLimitMs / 1000) + " s");
  std::string failure;
  if (!Keeper()->SaveLastFrame(path, &failure)) return Fail(failure);
  return Succeed();
}

}  // namespace filtergraph_xtra
