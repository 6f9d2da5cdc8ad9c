/*
 * Opens and owns one visible top-level window with a plain white client area. Open registers the
 * window class, works out the outer size, creates and shows the window, and hands it to a
 * StageWindow whose destructor destroys it. Failures come back as null with a reason, not as
 * exceptions.
 */
#include "stage_window.h"

#include "text.h"

namespace xtrahost {
namespace {

const wchar_t kClassName[] = L"xtrahost stage";

LRESULT CALLBACK StageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The stage lasts as long as the script: closing it by hand hides it.
  if (message == WM_CLOSE) {
    // DefWindowProcW would answer WM_CLOSE by destroying the window, leaving window_ with a dead
    // handle.
    ShowWindow(window, SW_HIDE);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterStageClass() {
  WNDCLASSEXW stageClass = {};
  stageClass.cbSize = sizeof stageClass;
  stageClass.lpfnWndProc = StageProcedure;
  stageClass.hInstance = GetModuleHandleW(nullptr);
  stageClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  stageClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  stageClass.lpszClassName = kClassName;
  // A second Open in the same process finds the class already registered, which counts as success.
  return RegisterClassExW(&stageClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

std::unique_ptr<StageWindow> StageWindow::Open(int width, int height, std::string* why) {
  if (!RegisterStageClass()) {
    *why = "the stage's window class cannot be registered (error " +
           std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame = {0, 0, width, height};
  // Grows the rectangle by the borders and caption, so that width and height end up as the client
  // area. Its left and top turn negative, hence the subtractions below.
  AdjustWindowRect(&frame, style, FALSE);
  HWND window = CreateWindowExW(0, kClassName, L"xtrahost stage", style, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) {
    *why = "the system makes no window (error " + std::to_string(GetLastError()) +
           "); is there a display?";
    return nullptr;
  }
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  return std::unique_ptr<StageWindow>(new StageWindow(window));
}

// Windows lets only the thread that created a window destroy it, so the object must die on the
// thread that called Open.
StageWindow::~StageWindow() { DestroyWindow(window_); }

}  // namespace xtrahost
