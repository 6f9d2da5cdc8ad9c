#include "script_lines.h"

#include <memory>
#include <string>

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

bool RunScriptLines(Interpreter& interpreter, FILE* in, bool echo) {
  bool allRan = true;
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
  return allRan;
}

}  // namespace xtrahost
