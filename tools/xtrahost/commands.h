// The subcommands of xtrahost. Each gets the options that come before its
// name and the arguments after it, and gives the program's exit code.
#pragma once

#include <string>
#include <vector>

namespace xtrahost {

struct GlobalOptions {
  std::wstring xtrasFolder;  // where the Xtras (*.x32) are loaded from
};

using Arguments = std::vector<std::wstring>;

// Exit codes shared by the subcommands.
enum ExitCode { kSucceeded = 0, kSomethingFailed = 1, kCannotStart = 2 };

// script [--echo] [--stage WxH] [FILE | -]: the message window, fed from a
// file or standard input; --echo shows each line before its output, --stage
// opens a window of that client size standing in for Director's stage.
int RunScriptCommand(const GlobalOptions& options, Arguments arguments);

// video [OPTIONS]: frames through FrameSieveChain in a DirectShow graph.
int RunVideoCommand(const GlobalOptions& options, Arguments arguments);

}  // namespace xtrahost
