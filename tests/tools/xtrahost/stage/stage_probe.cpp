// Looks at xtrahost's stage from another process, as a user's desktop does:
// finds the one window of its class, prints whether it is a visible
// top-level window, its client size, and whether its thread answers a
// message (it does only while xtrahost handles the stage's messages).
//
//   stage_probe.exe  ->  "visible 1 top-level 1 client 320x240 answers 1"
#include <windows.h>

#include <cstdio>

int main() {
  HWND stage = FindWindowW(L"xtrahost stage", nullptr);
  if (!stage) {
    printf("no stage\n");
    return 1;
  }
  RECT client = {};
  GetClientRect(stage, &client);
  DWORD_PTR answer = 0;
  // A bound on the wait, so that a stage nobody answers fails the check
  // instead of hanging it.
  const bool answers = SendMessageTimeoutW(stage, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000,
                                           &answer) != 0;
  printf("visible %d top-level %d client %ldx%ld answers %d\n", IsWindowVisible(stage) ? 1 : 0,
         GetAncestor(stage, GA_PARENT) == GetDesktopWindow() ? 1 : 0, client.right - client.left,
         client.bottom - client.top, answers ? 1 : 0);
  return 0;
}
