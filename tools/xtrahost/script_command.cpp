// The message window: statements one per line from a file or standard input,
// each parsed and run in turn. A line that fails is reported and the run
// goes on; the exit code tells whether any failed.
#include <cstdio>

#include "com_apartment.h"
#include "commands.h"
#include "host_session.h"
#include "example_elements.h"
#include "program_folder.h"
#include "script_interpreter.h"
#include "script_lines.h"

namespace xtrahost {

int RunScriptCommand(const GlobalOptions& options, Arguments arguments) {
  // --echo shows each line before what it prints, as the message window does.
  const bool echo = !arguments.empty() && arguments[0] == L"--echo";
  if (echo) arguments.erase(arguments.begin());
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

  bool allRan = true;
  {
    ComApartment com;
    HostSession session(options.xtrasFolder, stderr);
    ExampleElements elements(ProgramFolder() + L"\\imagefilters.dll");
    Interpreter interpreter(session, elements, stdout);
    allRan = RunScriptLines(interpreter, in, echo);
  }
  if (!fromStandardInput) fclose(in);
  return allRan ? kSucceeded : kSomethingFailed;
}

}  // namespace xtrahost
