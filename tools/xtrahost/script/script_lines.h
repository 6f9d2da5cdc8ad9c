// The message window's input: statements one per line (a block to its
// closing line), each parsed and run in turn, the thread's window messages
// handled between them. A statement that fails is reported as
// "-- Error: ..." and the run goes on. Shared by the script command and
// video --script.
#pragma once

#include <cstdio>

#include "script_interpreter.h"

namespace xtrahost {

// Runs every line of `in` (a UTF-8 byte-order mark at the start is skipped);
// `echo` prints each line before what it prints. False if any line failed.
bool RunScriptLines(Interpreter& interpreter, FILE* in, bool echo);

}  // namespace xtrahost
