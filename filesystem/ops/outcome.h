// What an operation leaves for the member Error besides its result: nothing
// after a success, else the system's error code or the reason it refused.
#pragma once

#include <windows.h>

#include <string>

namespace filesystem_xtra {

class Outcome {
 public:
  // The failure of the last system call, as GetLastError gives it.
  void FailWithLastError();
  void Fail(DWORD error);
  // A refusal: nothing was done. The reason is an ASCII text.
  void Refuse(const char* reason);
  bool Failed() const { return error_ != 0 || refusal_ != nullptr; }
  // The failure's text for the movie: the refusal, or the system's message
  // for the code with its number; "" after a success.
  std::wstring Text() const;

 private:
  DWORD error_ = 0;
  const char* refusal_ = nullptr;
};

}  // namespace filesystem_xtra
