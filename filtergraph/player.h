// The FilterGraph Xtra's native object: a player's graph for one file at a
// time. Open builds it as a player does: the system's source filter for the
// file, the graph's intelligent connection through the system's splitter and
// decoder into the filters that the movie added (in the order added), then
// the system's Video Renderer; sound goes to the default audio device when
// there is one and can be played, and the video plays without it otherwise.
// Every member answers success or failure; a failure leaves Error's text and
// changes nothing.
// Threads: every member runs on the host's script thread; the graph's
// connection calls run on a bounded helper thread (bounded_call.h) and the
// end of the stream is noticed by the end watcher's thread (end_watcher.h).
#pragma once

#include <dshow.h>
#include <windows.h>
#include <wrl/client.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "end_watcher.h"
#include "frame_keeper.h"
#include "video_graph.h"

namespace filtergraph_xtra {

// Where the video shows: in a child window of `owner` at `rect`, or, with no
// owner, in the renderer's own window.
struct VideoPlacement {
  HWND owner = nullptr;
  RECT rect{};
  bool visible = true;
};

class Player {
 public:
  Player();
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // The text of the last failure; "" after a success.
  const std::string& Error() const { return error_; }

  // Added filters join the graph at the next Open; a graph already built is
  // not changed (Close, then Open again, to play through a new filter).
  bool AddFilter(IBaseFilter* filter);
  // The object handed to AddFilter was not a filter.
  bool RefuseNotAFilter();
  // A member called without the arguments it needs: `message` says which.
  bool FailUsage(std::string message) { return Fail(std::move(message)); }
  // A file that cannot be opened leaves the file that was open as it was.
  bool Open(const std::wstring& path);
  void Close();
  bool IsOpen() const { return static_cast<bool>(graph_.Builder()); }

  bool Play();
  bool Pause();
  // Stops and goes back to the start.
  bool Stop();
  bool Seek(long milliseconds);
  // Both 0 while no file is open.
  long PositionMs();
  long DurationMs();
  // "stopped", "paused" or "playing".
  const char* State();
  // Speed in percent of the file's own (100).
  bool SetRate(long percent);
  long Rate() const { return ratePercent_; }
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }
  // True once the stream reached its end (and Loop did not start it again).
  bool Done() const;

  bool SetWindow(HWND owner, const RECT& rect);
  bool SetVisible(bool visible);
  bool Visible() const { return placement_.visible; }

  // The frame now shown, as a 24-bit BMP file.
  bool SaveFrame(const std::wstring& path);
  // The open file through the added filters, as fast as it decodes, without
  // clock or window, into an uncompressed AVI file at `out`: the frames
  // written, 0 on failure (no file is left then). The open file is then as
  // it was.
  int Export(const std::wstring& out);

 private:
  // Builds the graph for `path` in place of the one open; false (Error says
  // why) leaves none open.
  bool Build(const std::wstring& path);
  // The graph for `path` without its state: source, added filters, a new
  // keeper and a renderer of `rendererClass`, connected within a bounded
  // time (sound too when `sound`). False when Error says why.
  bool Assemble(const std::wstring& path, REFCLSID rendererClass, bool sound,
                player_graph::VideoGraph* graph, Microsoft::WRL::ComPtr<FrameKeeper>* keeper);
  int WriteFilm(const std::wstring& source, const std::wstring& out);
  bool Fail(std::string message);
  bool Succeed();
  bool NeedsOpen(const char* member);
  bool ApplyPlacement();
  FrameKeeper* Keeper() const { return keeper_.Get(); }
  // Waits, a bounded time, until the keeper holds a frame of the stream as
  // it now stands.
  bool WaitForFrame();
  bool ChangeState(HRESULT (player_graph::VideoGraph::*change)(), const char* member);

  // COM on the script thread for the player's life: a host that has set
  // its thread up keeps its own set-up (the call then only counts).
  struct ComUse {
    ComUse() : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComUse() {
      if (SUCCEEDED(result)) CoUninitialize();
    }
    HRESULT result;
  } com_;
  std::vector<Microsoft::WRL::ComPtr<IBaseFilter>> added_;
  player_graph::VideoGraph graph_;
  Microsoft::WRL::ComPtr<FrameKeeper> keeper_;
  std::unique_ptr<EndWatcher> watcher_;
  VideoPlacement placement_;
  std::wstring path_;  // of the file open, or empty
  long ratePercent_ = 100;
  bool loop_ = false;
  std::string error_;
};

}  // namespace filtergraph_xtra
