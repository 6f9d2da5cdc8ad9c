// The message window: statements one per line from a file or standard input,
// each parsed and run in turn. A line that fails is reported and the run
// goes on; the exit code tells whether any failed.
#include <cstdio>
#include <string>

#include "commands.h"
#include "host_session.h"
#include "image_filter_module.h"
#include "program_folder.h"
#include "script_interpreter.h"
#include "script_parser.h"

namespace xtrahost {
namespace {

// One line without its line end; false at the end of the input.
bool ReadLine(FILE* in, std::string* line) {
  line->clear();
  int c;
  while ((c = fgetc(in)) != EOF && c != '\n') line->push_back(static_cast<char>(c));
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return c != EOF || !line->empty();
}

}  // namespace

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
    HostSession session(options.xtrasFolder, stderr);
    ImageFilterModule filters(ProgramFolder() + L"\\imagefilters.dll");
    Interpreter interpreter(session, filters, stdout);
    std::string line;
    for (int number = 1; ReadLine(in, &line); ++number) {
      if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
      if (echo) printf("%s\n", line.c_str());
      std::unique_ptr<Statement> statement;
      try {
        statement = ParseStatement(line);
      } catch (const SyntaxError& error) {
        printf("-- Error: line %d does not parse (%s): %s\n", number, error.what(), line.c_str());
        fflush(stdout);
        allRan = false;
        continue;
      }
      if (statement && !interpreter.Run(*statement)) allRan = false;
    }
  }
  if (!fromStandardInput) fclose(in);
  return allRan ? kSucceeded : kSomethingFailed;
}

}  // namespace xtrahost
