// The values of command-line options: whole numbers within a range and sizes
// written WIDTHxHEIGHT, refused with a message that names the option.
#pragma once

#include <stdexcept>
#include <string>

namespace xtrahost {

// Options that cannot be used; the message says which and why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole number that `text` is, from `lowest` to `highest`.
int NumberIn(const std::wstring& option, const std::wstring& text, long long lowest,
             long long highest);

struct Size {
  int width;
  int height;
};
// WIDTHxHEIGHT, each side from 1 to `largestSide`.
Size SizeIn(const std::wstring& option, const std::wstring& text, int largestSide);

}  // namespace xtrahost
