#include "bounded_call.h"

#include <objbase.h>

#include <memory>

namespace filtergraph_xtra {
namespace {

// Shared by the waiting caller and the working thread; the last one to let
// it go frees it, so a caller that gave up leaves nothing dangling.
struct Task {
  std::function<void()> work;
  HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~Task() {
    if (finished) CloseHandle(finished);
  }
};

DWORD WINAPI RunTask(void* parameter) {
  std::unique_ptr<std::shared_ptr<Task>> task(static_cast<std::shared_ptr<Task>*>(parameter));
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  (*task)->work();
  (*task)->work = nullptr;  // what the work held goes on this thread
  if (SUCCEEDED(com)) CoUninitialize();
  SetEvent((*task)->finished);
  return 0;
}

void DispatchWaitingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

bool RunBounded(std::function<void()> work, DWORD milliseconds) {
  auto task = std::make_shared<Task>();
  if (!task->finished) return false;
  task->work = std::move(work);
  auto* handedOver = new std::shared_ptr<Task>(task);
  HANDLE thread = CreateThread(nullptr, 0, RunTask, handedOver, 0, nullptr);
  if (!thread) {
    delete handedOver;
    return false;
  }
  CloseHandle(thread);
  return WaitDispatching(task->finished, milliseconds);
}

bool WaitDispatching(HANDLE event, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
    const DWORD waited = MsgWaitForMultipleObjects(1, &event, FALSE,
                                                   static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    if (waited == WAIT_OBJECT_0) return true;
    if (waited == WAIT_OBJECT_0 + 1)
      DispatchWaitingMessages();
    else if (waited != WAIT_TIMEOUT)
      return false;
  }
}

}  // namespace filtergraph_xtra
