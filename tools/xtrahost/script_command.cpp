// The message window: statements one per line from a file or standard input,
// each parsed and run in turn, with a window standing in for the stage when
// asked. A statement that fails is reported and the run goes on; the exit
// code tells whether any failed.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "com_apartment.h"
#include "commands.h"
#include "host_session.h"
#include "option_values.h"
#include "example_elements.h"
#include "program_folder.h"
#include "script_interpreter.h"
#include "script_lines.h"
#include "stage_window.h"

namespace xtrahost {
namespace {

// A stage larger than any screen is no stage.
constexpr int kLargestStageSide = 16384;

}  // namespace

int RunScriptCommand(const GlobalOptions& options, Arguments arguments) {
  // --echo shows each line before what it prints, as the message window does;
  // --stage WxH opens a window that stands in for the stage.
  bool echo = false;
  std::optional<Size> stageSize;
  try {
    while (!arguments.empty() && (arguments[0] == L"--echo" || arguments[0] == L"--stage")) {
      if (arguments[0] == L"--echo") {
        echo = true;
        arguments.erase(arguments.begin());
        continue;
      }
      if (arguments.size() < 2) throw UsageError("--stage needs a size, such as 640x480");
      stageSize = SizeIn(L"--stage", arguments[1], kLargestStageSide);
      arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
  } catch (const UsageError& error) {
    fprintf(stderr, "xtrahost: script: %s\n", error.what());
    return kCannotStart;
  }
  if (arguments.size() > 1) {
    fprintf(stderr, "xtrahost: script takes one file (or - for standard input)\n");
    return kCannotStart;
  }
  bool fromStandardInput = arguments.empty() || arguments[0] == L"-";
  FILE* in = fromStandardInput ? stdin : _wfopen(arguments[0].c_str(), L"rb");
  if (!in) {
    fprintf(stderr, "xtrahost: cannot open %ls\n", arguments[0].c_str());
    return kCannotStart;
  }

  int exitCode = kSucceeded;
  {
    ComApartment com;
    // The stage opens before the Xtras load, as Director's does, and closes
    // after every object of the script has gone.
    std::unique_ptr<StageWindow> stage;
    std::string why;
    if (stageSize && !(stage = StageWindow::Open(stageSize->width, stageSize->height, &why))) {
      fprintf(stderr, "xtrahost: cannot open the stage: %s\n", why.c_str());
      exitCode = kCannotStart;
    } else {
      HostSession session(options.xtrasFolder, stderr);
      ExampleElements elements(ProgramFolder() + L"\\imagefilters.dll");
      Interpreter interpreter(session, elements, stdout);
      if (!RunScriptLines(interpreter, in, echo)) exitCode = kSomethingFailed;
    }
  }
  if (!fromStandardInput) fclose(in);
  return exitCode;
}

}  // namespace xtrahost
