/*
 * Rewrites one line of standard error with a carriage return, and only when that handle answers as
 * a console; the first Finish, called or from the destructor, ends the line and silences later
 * Show calls.
 */
#include "progress_bar.h"

#include <windows.h>

#include <string>

namespace xtrahost {
namespace {

constexpr int kBarWidth = 40;

bool StandardErrorIsConsole() {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace

ProgressBar::ProgressBar(int total) : total_(total), drawn_(StandardErrorIsConsole()) {}

ProgressBar::~ProgressBar() { Finish(); }

void ProgressBar::Show(int done) {
  if (!drawn_ || done == shown_ || finished_) return;
  shown_ = done;
  // Multiplied in 64 bits before the division: 45 of 90 frames fill 20 cells.
  const int filled = total_ > 0 ? static_cast<int>(static_cast<long long>(kBarWidth) * done / total_)
                                : kBarWidth;
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
  if (total_ > 0)
    fprintf(stderr, "\r[%s] %d/%d frames", bar.c_str(), done, total_);
  else
    fprintf(stderr, "\r%d frames", done);
  fflush(stderr);
}

void ProgressBar::Finish() {
  if (!drawn_ || finished_) return;
  finished_ = true;
  // At -1 nothing was drawn, so no line needs ending.
  if (shown_ >= 0) fputs("\n", stderr);
  fflush(stderr);
}

}  // namespace xtrahost
