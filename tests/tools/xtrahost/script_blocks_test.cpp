// The message window's loops, conditions and operators end to end: scripts
// run by xtrahost.exe against the real Xtras, their output compared with what
// the host's language gives.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "xtrahost_process.h"

using namespace xtrahost_test;

namespace {

using ::testing::ElementsAreArray;

// Takes the text apart at its newlines. A newline at the very end gives no empty last line, and
// empty text gives no lines, so a script that prints nothing compares equal to an empty list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The script is passed as text, with "-" where a file's name would stand, so the cases need no
// scratch folder.
XtrahostRun RunScript(const std::string& script) {
  return RunXtrahost({L"--xtras", XtrasFolder(), L"script", L"-"}, script);
}

struct Case {
  const char* what;
  std::string script;
  // The whole output, line by line: strings stand in their quotes, and errors come as "-- Error:"
  // lines among the rest.
  std::vector<std::string> printed;
};

TEST(ScriptBlocks, LoopsConditionsAndOperatorsGiveWhatTheHostsLanguageGives) {
  // After a range loop the variable keeps the last value it ran with, 3 and not 4. The range up to
  // 2147483647 needs its end noticed before the counter steps, as one more would not fit in 32
  // bits. Comparisons give integers, which is why they can be conditions, and a string never
  // equals an integer here: "1" = 1 prints 0. In "not 1 = 2 and 3 > 2" the comparisons come first,
  // then not, then and, which gives 1.
  const Case cases[] = {
      {"repeat with over a range",
       "repeat with i = 1 to 3\n  put i\nend repeat\nput i\n", {"1", "2", "3", "3"}},
      {"an empty range runs nothing", "repeat with i = 3 to 1\n  put i\nend repeat\nput 0\n",
       {"0"}},
      {"the largest integer ends the range",
       "repeat with i = 2147483646 to 2147483647\n  put i\nend repeat\n",
       {"2147483646", "2147483647"}},
      {"repeat with in a list, and a list's items by index",
       "l = [\"a\", #b, 3, [4]]\nrepeat with x in l\n  put x\nend repeat\nput count(l)\n"
       "put l[1] & l[4][1]\n",
       {"\"a\"", "#b", "3", "[4]", "4", "\"a4\""}},
      {"repeat while, with exit repeat",
       "n = 1\nrepeat while n\n  put \"round\"\n  n = 0\nend repeat\n"
       "repeat while 1\n  put \"once\"\n  exit repeat\n  put \"never\"\nend repeat\n",
       {"\"round\"", "\"once\""}},
      {"exit repeat leaves the inner loop only",
       "repeat with i = 1 to 2\n  repeat while 1\n    exit repeat\n  end repeat\n  put i\n"
       "end repeat\n",
       {"1", "2"}},
      {"if, else if and else",
       "repeat with i = 1 to 3\n  if i = 1 then\n    put \"one\"\n  else if i = 2 then\n"
       "    put \"two\"\n  else\n    put \"many\"\n  end if\nend repeat\n",
       {"\"one\"", "\"two\"", "\"many\""}},
      {"if on one line", "if 1 < 2 then put \"less\"\nif 2 < 1 then put \"more\"\n"
       "if 2 < 1 then put \"more\" else put \"not more\"\n",
       {"\"less\"", "\"not more\""}},
      {"comparisons give 1 or 0; strings compare without regard to case",
       "put 1 = 1\nput 1 <> 1\nput \"abc\" = \"ABC\"\nput \"a\" < \"B\"\nput 2 >= 3\n"
       "put -5 <= -5\nput #x = #X\nput \"1\" = 1\nput [1, \"a\"] = [1, \"a\"]\nput [1] <> [2]\n",
       {"1", "0", "1", "1", "0", "1", "1", "0", "1", "1"}},
      {"and, or, not",
       "put 1 and 0\nput 1 or 0\nput not 0\nput not 1 = 2 and 3 > 2\n", {"0", "1", "1", "1"}},
      {"& and && join texts",
       "put \"a\" & \"b\"\nput \"a\" && \"b\"\nput \"n=\" & 5 & #s\nput 1 & 2 && [3]\n",
       {"\"ab\"", "\"a b\"", "\"n=5s\"", "\"12 [3]\""}},
      {"members of Xtras in conditions and loops",
       "f = new(xtra \"File\")\nif f.DirectorCode = \"utf-8\" then put \"default\"\n"
       "repeat with v in [\"CP1252\", \"UTF-8\"]\n  f.DirectorCode = v\n  put f.DirectorCode\n"
       "end repeat\n",
       {"\"default\"", "\"CP1252\"", "\"UTF-8\""}},
      {"wait handles messages and goes on", "wait(0)\nwait(20)\nput \"waited\"\n",
       {"\"waited\""}},
  };
  for (const Case& c : cases) {
    XtrahostRun run = RunScript(c.script);
    // The order and the number of lines count too, so an extra line fails the case. What the
    // process wrote as errors is added to the message.
    EXPECT_THAT(Lines(run.output), ElementsAreArray(c.printed)) << c.what << "\n" << run.errors;
    EXPECT_EQ(run.exitCode, 0u) << c.what;
  }
}

TEST(ScriptBlocks, AFailureInsideABlockEndsTheStatementAndTheRunGoesOn) {
  const Case cases[] = {
      {"a failing statement ends its loop",
       "repeat with i = 1 to 3\n  put i\n  put nope\n  put \"after\"\nend repeat\nput \"next\"\n",
       {"1", "-- Error: variable nope has no value", "\"next\""}},
      {"a failing condition ends its loop",
       "repeat while nope\n  put 1\nend repeat\nput \"next\"\n",
       {"-- Error: variable nope has no value", "\"next\""}},
      {"conditions are integers",
       "if \"yes\" then put 1\nrepeat while [1]\nend repeat\nput 2\n",
       {"-- Error: a condition is an integer, not \"yes\"",
        "-- Error: a condition is an integer, not [1]", "2"}},
      {"a block that does not parse is not run",
       "repeat with i = 1 to 2\n  put i\n  put (\nend repeat\nput \"next\"\n",
       {"-- Error: line 3 does not parse (expected a value, found the end of the line):   put (",
        "\"next\""}},
      {"a block without its end",
       "put 1\nif 1 then\n  put 2\n",
       {"1", "-- Error: line 2 does not parse (the block has no \"end if\"): if 1 then"}},
      {"ranges, lists and indexes that do not fit",
       "repeat with i = 1 to \"3\"\nend repeat\nrepeat with x in 5\nend repeat\n"
       "put [1, 2][3]\nput [1][0]\nput 5[1]\nput count(5)\nput count()\nput 1 < \"a\"\n"
       "put \"x\"",
       {"-- Error: repeat with i = a to b counts from one integer to another",
        "-- Error: repeat with x in a list: 5 is no list", "-- Error: index 3 is outside the list of 2",
        "-- Error: index 0 is outside the list of 1", "-- Error: 5 is no list to index",
        "-- Error: count takes a list, as in count([1, 2])",
        "-- Error: count takes a list, as in count([1, 2])", "-- Error: 1 and \"a\" have no order",
        "\"x\""}},
      {"wait takes milliseconds",
       "wait()\nwait(-1)\nwait(\"1\")\nput 1\n",
       {"-- Error: wait takes the milliseconds to wait, as in wait(500)",
        "-- Error: wait takes the milliseconds to wait, as in wait(500)",
        "-- Error: wait takes the milliseconds to wait, as in wait(500)", "1"}},
      {"exit repeat outside a loop", "exit repeat\nif 1 then exit repeat\nput 1\n",
       {"-- Error: exit repeat outside a repeat", "-- Error: exit repeat outside a repeat", "1"}},
  };
  for (const Case& c : cases) {
    XtrahostRun run = RunScript(c.script);
    EXPECT_THAT(Lines(run.output), ElementsAreArray(c.printed)) << c.what << "\n" << run.errors;
    // One failed statement is enough for exit code 1, even though the statements after it ran and
    // printed.
    EXPECT_EQ(run.exitCode, 1u) << c.what;
  }
}

TEST(ScriptBlocks, EchoShowsABlocksLinesBeforeWhatItPrints) {
  XtrahostRun run = RunXtrahost({L"--xtras", XtrasFolder(), L"script", L"--echo", L"-"},
                                "repeat with i = 1 to 2\n  put i\nend repeat\nput 3\n");
  // A block is read to its end before it runs, so its three lines are echoed together, with their
  // indentation, before 1 and 2 appear. The single statement after it is echoed just before its
  // own output.
  EXPECT_THAT(Lines(run.output), ElementsAreArray({"repeat with i = 1 to 2", "  put i",
                                                   "end repeat", "1", "2", "put 3", "3"}));
  EXPECT_EQ(run.exitCode, 0u);
}

}  // namespace
