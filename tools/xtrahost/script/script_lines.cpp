/*
 * Feeds a stream of statements to the interpreter, one at a time. The reading loop and the parser
 * draw on the same InputLines, so a block takes its further lines from it while it is parsed and
 * the loop goes on after its closing line. The count and the echo live there too, which keeps line
 * numbers right across blocks.
 */
#include "script_lines.h"

#include <memory>
#include <string>

#include "message_pump.h"
#include "script_parser.h"

namespace xtrahost {
namespace {

// One line without its line end; false at the end of the input.
bool ReadLine(FILE* in, std::string* line) {
  line->clear();
  // An int, so that EOF stays distinct from the byte 0xFF.
  int c;
  while ((c = fgetc(in)) != EOF && c != '\n') line->push_back(static_cast<char>(c));
  if (!line->empty() && line->back() == '\r') line->pop_back();
  // A last line without a line end still counts, unless it is empty.
  return c != EOF || !line->empty();
}

// The input's lines, numbered from 1, echoed as they are read.
class InputLines : public LineSource {
 public:
  InputLines(FILE* in, bool echo) : in_(in), echo_(echo) {}
  bool Next(std::string* line, int* number) override {
    if (!ReadLine(in_, line)) return false;
    *number = ++count_;
    if (*number == 1 && line->compare(0, 3, "\xEF\xBB\xBF") == 0) line->erase(0, 3);
    if (echo_) printf("%s\n", line->c_str());
    return true;
  }

 private:
  FILE* in_;
  bool echo_;
  int count_ = 0;
};

void ReportSyntaxError(int number, const char* why, const std::string& line) {
  printf("-- Error: line %d does not parse (%s): %s\n", number, why, line.c_str());
  fflush(stdout);
}

}  // namespace

bool RunScriptLines(Interpreter& interpreter, FILE* in, bool echo) {
  bool allRan = true;
  InputLines lines(in, echo);
  std::string line;
  int number = 0;
  while (lines.Next(&line, &number)) {
    PumpPendingMessages();
    StatementPtr statement;
    try {
      statement = ParseStatement(line, lines);
    } catch (const BlockSyntaxError& error) {
      ReportSyntaxError(error.lineNumber, error.what(), error.line);
      allRan = false;
      continue;
    } catch (const SyntaxError& error) {
      ReportSyntaxError(number, error.what(), line);
      allRan = false;
      continue;
    }
    // A blank line parses to null and counts as run.
    if (statement && !interpreter.Run(*statement)) allRan = false;
  }
  return allRan;
}

}  // namespace xtrahost
