// Runs xtrahost.exe (built beside the tests) as a child process, the way a
// user runs it, and collects what it printed.
#pragma once

#include <string>
#include <vector>

namespace xtrahost_test {

struct XtrahostRun {
  unsigned long exitCode = 0;
  std::string output;  // standard output, line ends as "\n"
  std::string errors;  // standard error, line ends as "\n"
};

// xtrahost ARGUMENTS, with `input` as its standard input.
XtrahostRun RunXtrahost(const std::vector<std::wstring>& arguments, const std::string& input = "");

// The Xtras folder that the tests were given (XTRAS_DIR).
std::wstring XtrasFolder();

// Text as UTF-8, the host encoding that the scripts use.
std::string Utf8(const std::wstring& text);

}  // namespace xtrahost_test
