// xtrahost: runs the Xtras as Director would, from the command line.
//
//   xtrahost [--xtras DIR] COMMAND [ARGUMENTS]
//
// The Xtras are loaded from DIR, else from the folder named by XTRAS_DIR,
// else from the build's xtras folder beside this program's folder.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "commands.h"
#include "program_folder.h"

using namespace xtrahost;

namespace {

// One subcommand: its word on the command line, the texts for the usage, and the function whose
// result becomes the exit code.
struct Command {
  const wchar_t* name;
  const char* arguments;
  const char* purpose;
  int (*run)(const GlobalOptions&, Arguments);
};

// Both the usage text and the dispatch in wmain walk this table, so a new entry is enough to add a
// subcommand.
const Command kCommands[] = {
    {L"script", "[--echo] [--stage WxH] [FILE | -]",
     "run message-window statements from FILE, or from standard input;\n"
     "      --echo shows each line before what it prints; --stage opens a window\n"
     "      of that size standing in for Director's stage while the script runs",
     RunScriptCommand},
    {L"video", "[OPTIONS]",
     "play frames through FrameSieveChain in a DirectShow graph (video --help)", RunVideoCommand},
};

void PrintUsage(FILE* to) {
  fprintf(to, "usage: xtrahost [--xtras DIR] COMMAND [ARGUMENTS]\n\ncommands:\n");
  for (const Command& command : kCommands)
    fprintf(to, "  %ls %s\n      %s\n", command.name, command.arguments, command.purpose);
  fprintf(to,
          "\nThe Xtras (*.x32) are loaded from DIR, else from the folder in XTRAS_DIR,\n"
          "else from ..\\xtras beside this program's folder.\n"
          "\nExit code: 0 when everything ran, 1 when something failed, 2 on wrong use.\n");
}

std::wstring DefaultXtrasFolder() {
  wchar_t fromEnvironment[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"XTRAS_DIR", fromEnvironment, MAX_PATH);
  // 0 means unset or empty. For a value too long for the buffer, n is the size it would need,
  // which is above MAX_PATH, so that case too falls through to the default.
  if (n > 0 && n < MAX_PATH) return fromEnvironment;
  return ProgramFolder() + L"\\..\\xtras";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  GlobalOptions options;
  int next = 1;
  // Only options before the command are read here. In "--xtras D script --echo a" the loop stops
  // at "script", and "--echo" and "a" go to the command.
  for (; next < argc && wcsncmp(argv[next], L"--", 2) == 0; ++next) {
    // As the last argument, --xtras has no folder after it and falls through to the unknown-option
    // message.
    if (wcscmp(argv[next], L"--xtras") == 0 && next + 1 < argc) {
      options.xtrasFolder = argv[++next];
    } else if (wcscmp(argv[next], L"--help") == 0) {
      PrintUsage(stdout);
      return kSucceeded;
    } else {
      fprintf(stderr, "xtrahost: unknown option %ls\n\n", argv[next]);
      PrintUsage(stderr);
      return kCannotStart;
    }
  }
  if (options.xtrasFolder.empty()) options.xtrasFolder = DefaultXtrasFolder();
  // Options alone, or no arguments at all, name no command.
  if (next == argc) {
    PrintUsage(stderr);
    return kCannotStart;
  }
  for (const Command& command : kCommands)
    if (wcscmp(argv[next], command.name) == 0)
      return command.run(options, Arguments(argv + next + 1, argv + argc));
  fprintf(stderr, "xtrahost: unknown command %ls\n\n", argv[next]);
  PrintUsage(stderr);
  return kCannotStart;
}
