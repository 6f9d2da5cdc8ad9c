// A progress bar on standard error, redrawn in place on a console. When
// standard error is not a console (a file, a pipe, a test's log) it draws
// nothing, so that logs keep only what the run printed.
#pragma once

#include <cstdio>

namespace xtrahost {

class ProgressBar {
 public:
  // `total` 0: not known; only the count is shown.
  explicit ProgressBar(int total);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Show(int done);
  // Leaves the bar as it stands and moves to a new line.
  void Finish();

 private:
  const int total_;
  const bool drawn_;
  int shown_ = -1;
  bool finished_ = false;
};

}  // namespace xtrahost
