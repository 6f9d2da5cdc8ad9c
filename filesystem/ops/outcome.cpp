#include "outcome.h"

#include <cwchar>

namespace filesystem_xtra {

void Outcome::FailWithLastError() {
  // A system call that failed without setting a code still failed.
  const DWORD error = GetLastError();
  Fail(error ? error : ERROR_GEN_FAILURE);
}

void Outcome::Fail(DWORD error) {
  error_ = error;
  refusal_ = nullptr;
}

void Outcome::Refuse(const char* reason) {
  refusal_ = reason;
  error_ = 0;
}

std::wstring Outcome::Text() const {
  if (refusal_) return std::wstring(refusal_, refusal_ + strlen(refusal_));
  if (!error_) return L"";
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error_, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::wstring text = length ? std::wstring(message, length) : L"";
  if (message) LocalFree(message);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
    text.pop_back();
  wchar_t code[32];
  swprintf(code, 32, L"%lssystem error %lu", text.empty() ? L"" : L" (", error_);
  return text.empty() ? code : text + code + L")";
}

}  // namespace filesystem_xtra
