// The window that stands in for Director's stage while a script runs: the
// process's visible top-level window, white, with a client area of the size
// asked, on the script's thread (whose messages the script lines and wait
// handle). It is what a player Xtra finds as the stage.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace xtrahost {

class StageWindow {
 public:
  // Null, with the reason in `why`, when the system makes no window (no
  // display).
  static std::unique_ptr<StageWindow> Open(int width, int height, std::string* why);
  ~StageWindow();
  StageWindow(const StageWindow&) = delete;
  StageWindow& operator=(const StageWindow&) = delete;

  HWND Handle() const { return window_; }

 private:
  explicit StageWindow(HWND window) : window_(window) {}
  HWND window_;
};

}  // namespace xtrahost
