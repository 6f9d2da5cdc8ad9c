#include "end_watcher.h"

#include <evcode.h>

namespace filtergraph_xtra {
namespace {

// How long Close waits for the watcher's thread to see its quit signal.
constexpr DWORD kWatcherStopLimitMs = 5000;

}  // namespace

EndWatcher::EndWatcher(IGraphBuilder* graph) {
  if (FAILED(graph->QueryInterface(IID_IMediaEvent,
                                   reinterpret_cast<void**>(events_.GetAddressOf()))) ||
      FAILED(graph->QueryInterface(IID_IMediaSeeking,
                                   reinterpret_cast<void**>(seeking_.GetAddressOf()))) ||
      FAILED(graph->QueryInterface(IID_IMediaControl,
                                   reinterpret_cast<void**>(control_.GetAddressOf()))))
    return;
  quit_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (quit_) thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
}

EndWatcher::~EndWatcher() {
  if (thread_) {
    SetEvent(quit_);
    // A thread that does not come back in time is left running; its handle
    // and this object's interfaces then stay with it rather than go under it.
    if (WaitForSingleObject(thread_, kWatcherStopLimitMs) != WAIT_OBJECT_0) {
      events_.Detach();
      seeking_.Detach();
      control_.Detach();
      return;
    }
    CloseHandle(thread_);
  }
  if (quit_) CloseHandle(quit_);
}

DWORD WINAPI EndWatcher::Watch(void* self) {
  auto* watcher = static_cast<EndWatcher*>(self);
  OAEVENT graphEvent = 0;
  if (FAILED(watcher->events_->GetEventHandle(&graphEvent))) return 0;
  HANDLE waitOn[2] = {watcher->quit_, reinterpret_cast<HANDLE>(graphEvent)};
  while (WaitForMultipleObjects(2, waitOn, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
    watcher->HandleEvents();
  return 0;
}

void EndWatcher::HandleEvents() {
  long code = 0;
  LONG_PTR first = 0, second = 0;
  while (events_->GetEvent(&code, &first, &second, 0) == S_OK) {
    events_->FreeEventParams(code, first, second);
    if (code != EC_COMPLETE) continue;
    // A stream at its end starts again only from a stopped graph.
    LONGLONG start = 0;
    if (InterlockedCompareExchange(&loop_, 0, 0) && SUCCEEDED(control_->Stop()) &&
        SUCCEEDED(seeking_->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr,
                                         AM_SEEKING_NoPositioning)) &&
        SUCCEEDED(control_->Run()))
      continue;
    InterlockedExchange(&ended_, 1);
  }
}

}  // namespace filtergraph_xtra
