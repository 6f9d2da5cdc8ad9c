/*
 * Turns option texts into checked numbers; whatever does not fit throws a UsageError naming the
 * option, and SizeIn reads each side through NumberIn.
 */
#include "option_values.h"

#include <cwchar>
#include <cwctype>
#include <optional>

#include "text.h"

namespace xtrahost {
namespace {

// Digits with an optional minus sign, short enough not to overflow.
std::optional<long long> WholeNumber(const std::wstring& text) {
  // Eleven characters hold "-2147483648", and the largest number of that length, 99999999999,
  // still fits long long.
  if (text.empty() || text.size() > 11) return std::nullopt;
  size_t start = text[0] == L'-' ? 1 : 0;
  if (start == text.size()) return std::nullopt;
  for (size_t i = start; i < text.size(); ++i)
    if (!iswdigit(text[i])) return std::nullopt;
  return wcstoll(text.c_str(), nullptr, 10);
}

}  // namespace

int NumberIn(const std::wstring& option, const std::wstring& text, long long lowest,
             long long highest) {
  std::optional<long long> number = WholeNumber(text);
  if (!number || *number < lowest || *number > highest)
    throw UsageError(Utf8(option) + " takes a whole number from " + std::to_string(lowest) +
                     " to " + std::to_string(highest) + ", not \"" + Utf8(text) + "\"");
  // The cast keeps the value only if the caller's bounds fit an int.
  return static_cast<int>(*number);
}

Size SizeIn(const std::wstring& option, const std::wstring& text, int largestSide) {
  const size_t x = text.find_first_of(L"xX");
  if (x == std::wstring::npos)
    throw UsageError(Utf8(option) + " takes WIDTHxHEIGHT, such as 320x240, not \"" +
                     Utf8(text) + "\"");
  // "320x240" splits at index 3 into "320" and "240"; "320x240x2" leaves "240x2" as the height,
  // which is refused.
  return {NumberIn(option + L"'s width", text.substr(0, x), 1, largestSide),
          NumberIn(option + L"'s height", text.substr(x + 1), 1, largestSide)};
}

}  // namespace xtrahost
