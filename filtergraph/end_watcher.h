// Notices the end of the stream while a graph plays, without the script's
// help: a thread of its own waits on the graph's event handle. At the end it
// either starts the stream again from its beginning (Loop) or notes that the
// end was reached (Done).
// Threads: the watcher's thread reads the graph's events and, looping,
// stops, seeks and runs the graph again;
// the script thread reads Ended and sets the loop flag. Both are plain
// interlocked words; the graph manager's own interfaces are thread-safe.
#pragma once

#include <dshow.h>
#include <windows.h>
#include <wrl/client.h>

namespace filtergraph_xtra {

class EndWatcher {
 public:
  explicit EndWatcher(IGraphBuilder* graph);
  ~EndWatcher();  // stops the thread, waiting a bounded time
  EndWatcher(const EndWatcher&) = delete;
  EndWatcher& operator=(const EndWatcher&) = delete;

  bool Running() const { return thread_ != nullptr; }
  bool Ended() const { return InterlockedCompareExchange(&ended_, 0, 0) != 0; }
  void ClearEnded() { InterlockedExchange(&ended_, 0); }
  void SetLoop(bool loop) { InterlockedExchange(&loop_, loop ? 1 : 0); }

 private:
  static DWORD WINAPI Watch(void* self);
  void HandleEvents();

  Microsoft::WRL::ComPtr<IMediaEvent> events_;
  Microsoft::WRL::ComPtr<IMediaSeeking> seeking_;
  Microsoft::WRL::ComPtr<IMediaControl> control_;
  HANDLE quit_ = nullptr;
  HANDLE thread_ = nullptr;
  mutable volatile LONG ended_ = 0;
  volatile LONG loop_ = 0;
};

}  // namespace filtergraph_xtra
