// The message window end to end: xtrahost.exe run on scripts, its output
// compared with what it must print.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "scratch_folder.h"
#include "xtrahost_process.h"

using namespace file_xtra_test;
using namespace xtrahost_test;

namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Eq;
using ::testing::HasSubstr;
using ::testing::Matcher;
using ::testing::MatchesRegex;
using ::testing::Ne;
using ::testing::Not;
using ::testing::StartsWith;

// Splits on '\n' alone: a final newline adds no empty last line, while a blank line in the middle
// stays as an empty string. "a\n\nb\n" comes back as "a", "", "b", and empty text as no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Ends each statement with a newline, the last one too, so an empty statement becomes a blank
// script line that still counts in line numbers.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Runs a script from standard input.
XtrahostRun RunScript(const std::vector<std::string>& statements) {
  return RunXtrahost({L"--xtras", XtrasFolder(), L"script", L"-"}, Joined(statements));
}

// How the script reaches xtrahost. The same statements run once for each value and must print the
// same either way.
enum class Source { File, StandardInput };

// A scratch folder holding one subfolder and one file, on which the script's File calls work.
// Tests call Run(), which picks the route by the parameter, so their expected output must not
// depend on it.
class ScriptOnSampleFolder : public ScratchFolderTest,
                             public ::testing::WithParamInterface<Source> {
 protected:
  void SetUp() override {
    // This override replaces the base's SetUp, so the base's must be called here, ahead of the
    // inherited folder helpers used below.
    ScratchFolderTest::SetUp();
    MakeFolder(L"sub");
    WriteBytes(L"a.txt", "alpha");
    folder = Utf8(Root()) + "\\";
  }

  XtrahostRun Run(const std::vector<std::string>& statements) {
    if (GetParam() == Source::StandardInput) return RunScript(statements);
    // The script file lies in the sample folder itself, in File mode only. A FileFind over "*"
    // there would therefore list different files in the two modes, which is why the statements
    // search for "a*" and "*.none".
    WriteBytes(L"script.ls", Joined(statements));
    return RunXtrahost({L"--xtras", XtrasFolder(), L"script", Path(L"script.ls")});
  }

  std::string folder;  // the sample folder, ending in a backslash
};

TEST_P(ScriptOnSampleFolder, CommonAndFileMembersPrintInTheHostsNotation) {
  const std::string& d = folder;
  // Where _splitpath puts the folder: "C:" and "\...\".
  const std::string drive = d.substr(0, 2), dir = d.substr(2);
  // Keeps a statement beside its output, so that a line can be added or removed without counting
  // positions in two lists.
  struct Line {
    std::string statement;
    std::string printed;  // empty: prints nothing
  };
  // The order matters, since the lines share variables and files: b.txt is written before it is
  // read, and "made" is created, filled, emptied and deleted in turn. Rename prints 0 where the
  // other calls print 1, and the FileFind after it shows that the file did move. The "--" within
  // quotes must stay text and not begin a comment. The last lines show that setting DirectorCode
  // on f leaves a newly made c at "UTF-8".
  const Line lines[] = {
      {"-- common members first, then File's own on the sample folder", ""},
      {"f = new(xtra \"File\")", ""},
      {"put f.DirectorCode", "\"UTF-8\""},
      {"put f.GetAt(\"DirectorCode\")", "\"UTF-8\""},
      {"put f.GetDirectorCode()  -- the same through the method", "\"UTF-8\""},
      {"put f.SetDirectorCode(\"UTF-8\")", "1"},
      {"a = \"" + d + "a.txt\"", ""},
      {"put f.FileExist(a)", "1"},
      {"put f.FileExist(\"" + d + "missing.txt\")", "0"},
      {"put f.FolderExist(\"" + d + "sub\")", "1"},
      {"put f.FileFind(\"" + d + "a*\")", "[\"" + d + "a.txt\"]"},
      {"put f.FolderFind(\"" + d + "*\")", "[\"" + d + "sub\\\"]"},
      {"put f.FileFind(\"" + d + "*.none\")", "[]"},
      {"put f.FileWriteCText(\"" + d + "b.txt\", \"written -- by a script\")", "1"},
      {"put f.ReadFileCText(\"" + d + "b.txt\")", "\"written -- by a script\""},
      {"put f._splitpath(a)",
       "[#drive: \"" + drive + "\", #dir: \"" + dir + "\", #fname: \"a\", #ext: \".txt\"]"},
      {"f.FolderMake(\"" + d + "made\")", ""},
      {"put f.FolderExist(\"" + d + "made\")", "1"},
      {"put f.FileCopy(a, \"" + d + "made\\copy.txt\")", "1"},
      {"put f.Rename(\"" + d + "made\\copy.txt\", \"" + d + "made\\moved.txt\")", "0"},
      {"put f.FileFind(\"" + d + "made\\*\")", "[\"" + d + "made\\moved.txt\"]"},
      {"put f.FileDelete(\"" + d + "made\\moved.txt\")", "1"},
      {"put f.FolderDelete(\"" + d + "made\")", "1"},
      {"PUT F.folderexist(\"" + d + "made\")  -- names in any case", "0"},
      {"put [f.FileExist(a), \"two\", #three, [], [-4]]", "[1, \"two\", #three, [], [-4]]"},
      {"f.DirectorCode = \"CP1252\"", ""},
      {"put f.DirectorCode", "\"CP1252\""},
      {"", ""},
      {"c = new(xtra \"FrameSieveChain\")", ""},
      {"put c.DirectorCode", "\"UTF-8\""},
      {"put c.GetAt(\"DirectorCode\")", "\"UTF-8\""},
  };
  std::vector<std::string> statements, expected;
  // Silent statements add nothing to the expected list. If one prints after all, the lists differ
  // in length and the comparison fails.
  for (const Line& line : lines) {
    statements.push_back(line.statement);
    if (!line.printed.empty()) expected.push_back(line.printed);
  }

  XtrahostRun run = Run(statements);
  EXPECT_THAT(Lines(run.output), ElementsAreArray(expected)) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0u);
}

// The lambda names the instances, so a failure reads as .../File or .../StandardInput instead of a
// bare index.
INSTANTIATE_TEST_SUITE_P(Sources, ScriptOnSampleFolder,
                         ::testing::Values(Source::File, Source::StandardInput),
                         [](const auto& info) {
                           return info.param == Source::File ? "File" : "StandardInput";
                         });

// Nine of the eleven statements print; the two assignments to f and g stay silent. Besides the
// notation, this covers the second way of making an object, xtra("File").new(), and a filter name
// in another case, "Edges".
TEST(ScriptMode, ObjectsAndAddressesPrintAsTheHostShowsThem) {
  XtrahostRun run = RunScript({
      "f = new(xtra \"File\")",
      "put f",
      "put f.pointer",
      "put f.ppointer",
      "put f.IID",
      "put f.IID_ptr",
      "put xtra \"File\"",
      "g = xtra(\"File\").new()",
      "put g.DirectorCode",
      "put imagefilter(\"invert\")",
      "put imagefilter(\"Edges\")",
  });
  // Addresses change from run to run, so their form alone is checked. The minus is allowed because
  // an address from 0x80000000 up is negative as a signed 32-bit integer. MatchesRegex must match
  // the whole line, and "0" would pass it, hence the separate Ne.
  const Matcher<std::string> address = AllOf(MatchesRegex("-?\\d+"), Ne("0"));
  EXPECT_THAT(Lines(run.output),
              ElementsAre(MatchesRegex("< File -?\\d+>"), address, address,
                          MatchesRegex("< GUID -?\\d+>"), address, Eq("<Xtra \"File\">"),
                          Eq("\"UTF-8\""), address, address))
      << run.errors;
  EXPECT_EQ(run.exitCode, 0u);
}

TEST(ScriptMode, InterfaceTextShowsOneLinePerCarriageReturn) {
  XtrahostRun run = RunScript({
      "f = new(xtra \"File\")",
      "put f.Interface",
      "c = new(xtra \"FrameSieveChain\")",
      "put c.interface",
  });
  // Lines() breaks at '\n' only. Were the carriage returns printed as they are, several members
  // would share one element and the whole-line Eq matchers below would find nothing.
  std::vector<std::string> lines = Lines(run.output);
  // Contains asks for presence, not position, so members may be added to an interface or reordered
  // without touching this test.
  EXPECT_THAT(lines, Contains(Eq("FileExist(path:STRING):BOOL")));
  EXPECT_THAT(lines, Contains(Eq("ReadFileCText((filename:STRING):STRING")));
  EXPECT_THAT(lines, Contains(Eq("AppendFilter(val:LONG_PTR):void")));
  EXPECT_THAT(lines, Contains(Eq("+Mixed:BOOL")));
  EXPECT_EQ(run.exitCode, 0u);
}

TEST(ScriptMode, FailingStatementsAreReportedAndTheRunGoesOn) {
  // A matcher instead of a string, because the message for a missing Xtra goes on to list what is
  // loaded, which depends on the folder; that case checks just the beginning.
  struct Case {
    std::string statement;
    Matcher<std::string> printed;
  };
  const Case cases[] = {
      {"put f.Foo()", Eq("-- Error: File has no method \"Foo\"")},
      {"f.Foo(1, \"two\")", Eq("-- Error: File has no method \"Foo\"")},
      {"put f.Bar", Eq("-- Error: File has no property \"Bar\"")},
      {"f.pointer = 1", Eq("-- Error: File has no property \"pointer\" to set")},
      {"put f.GetAt(\"Bar\")", Eq("-- Error: File.GetAt(): no such property (0x800407D5)")},
      {"put f.FileExist(",
       Eq("-- Error: line 7 does not parse (expected a value, found the end of the line): "
          "put f.FileExist(")},
      {"put \"no end", Eq("-- Error: line 8 does not parse (the string has no closing quote): "
                          "put \"no end")},
      {"f.FileExist", Eq("-- Error: line 9 does not parse (a statement is put, an assignment or "
                         "a call): f.FileExist")},
      {"5 = f", Eq("-- Error: line 10 does not parse (only a variable or a property can be "
                   "given a value): 5 = f")},
      {"put 4294967296", Eq("-- Error: line 11 does not parse (integer 4294967296 does not fit "
                            "in 32 bits): put 4294967296")},
      {"put f.FileExist(\"a\" \"b\")",
       Eq("-- Error: line 12 does not parse (expected \")\", found a string): "
          "put f.FileExist(\"a\" \"b\")")},
      {"put never", Eq("-- Error: variable never has no value")},
      {"put 5.Foo", Eq("-- Error: 5 is not an object; it has no property Foo")},
      {"put new(xtra \"Nope\")", StartsWith("-- Error: no Xtra \"Nope\" (loaded: ")},
      {"put new(5)", Eq("-- Error: new needs an Xtra, as in new(xtra \"File\")")},
      {"put imagefilter(\"bogus\")", Eq("-- Error: imagefilters.dll has no filter \"bogus\"")},
      {"put frobnicate(1)", Eq("-- Error: there is no function frobnicate()")},
  };
  std::vector<std::string> statements = {"f = new(xtra \"File\")"};
  std::vector<Matcher<std::string>> expected;
  for (const Case& c : cases) {
    statements.push_back(c.statement);
    expected.push_back(c.printed);
  }
  // Shows that the run also survives the last failing case, which has no other statement after it.
  statements.push_back("put \"still running\"");
  expected.push_back(Eq("\"still running\""));

  XtrahostRun run = RunScript(statements);
  EXPECT_THAT(Lines(run.output), ElementsAreArray(expected));
  // One failed statement is enough for exit code 1, even though the last statement succeeded.
  EXPECT_EQ(run.exitCode, 1u);
}

TEST(ScriptMode, EchoShowsEachLineBeforeWhatItPrints) {
  // Five script lines make eight output lines: each is echoed, the comment included, and the three
  // puts add a result or an error below their own echo.
  const std::string script =
      "-- a comment\n"
      "f = new(xtra \"File\")\n"
      "put f.DirectorCode\n"
      "put f.Nope\n"
      "put 2\n";
  XtrahostRun run =
      RunXtrahost({L"--xtras", XtrasFolder(), L"script", L"--echo", L"-"}, script);
  EXPECT_THAT(Lines(run.output),
              ElementsAre("-- a comment", "f = new(xtra \"File\")", "put f.DirectorCode",
                          "\"UTF-8\"", "put f.Nope", "-- Error: File has no property \"Nope\"",
                          "put 2", "2"));
  EXPECT_EQ(run.exitCode, 1u);
}

TEST(ScriptMode, AFolderWithoutXtrasIsReportedAndNewFails) {
  XtrahostRun run = RunXtrahost({L"--xtras", L"Z:\\no\\such\\folder", L"script", L"-"},
                                "f = new(xtra \"File\")\nput 1\n");
  // The missing folder is reported on standard error, while the failed new goes to standard output
  // among the script's results. "put 1" still prints, so neither ends the run.
  EXPECT_THAT(run.errors, HasSubstr("no Xtras (*.x32) in Z:\\no\\such\\folder"));
  EXPECT_EQ(run.output, "-- Error: no Xtra \"File\" (loaded: none)\n1\n");
  EXPECT_EQ(run.exitCode, 1u);
}

// Every *.x32 of the folder is loaded whatever its file name, so that a
// further Xtra dropped beside the others is found by the name it registers;
// a file that is no Xtra is reported and the others still load.
class XtrasFolderContents : public ScratchFolderTest {};

TEST_F(XtrasFolderContents, EveryXtraOfTheFolderLoadsByTheNameItRegisters) {
  // The new file name has nothing in common with "File", so the script can find the Xtra only by
  // its registered name. TRUE makes the copy fail if the target exists.
  ASSERT_TRUE(CopyFileW((XtrasFolder() + L"\\File.x32").c_str(),
                        Path(L"a third one.x32").c_str(), TRUE));
  // Has the right extension and the first two bytes of a module, but nothing that could be loaded.
  WriteBytes(L"broken.x32", "MZ but no module");
  // Serves twice: its extension must keep it from being tried as an Xtra, and the script's
  // FileExist on it prints the "1" expected below.
  WriteBytes(L"readme.txt", "not loaded");
  XtrahostRun run = RunXtrahost({L"--xtras", Root(), L"script", L"-"},
                                "f = new(xtra \"file\")\nput f.FileExist(\"" + Utf8(Path(L"readme.txt")) +
                                    "\")\nc = new(xtra \"FrameSieveChain\")\n");
  EXPECT_THAT(run.errors, HasSubstr("cannot load " + Utf8(Path(L"broken.x32")) + " as an Xtra"));
  EXPECT_THAT(run.errors, Not(HasSubstr("readme.txt")));
  // "loaded: File" proves that the copy is the sole Xtra registered, and that the script's
  // lower-case "file" found it.
  EXPECT_EQ(run.output, "1\n-- Error: no Xtra \"FrameSieveChain\" (loaded: File)\n");
  EXPECT_EQ(run.exitCode, 1u);
}

// IID and IBaseFilter() give objects of the GUID and IBaseFilter Xtras when
// those are in the folder, and of xtrahost's stand-ins when they are not.
TEST_F(XtrasFolderContents, TheGuidAndIBaseFilterXtrasOfTheFolderServeIIDAndIBaseFilter) {
  // Run twice unchanged. Only the folder's contents differ between the runs, so any difference in
  // output comes from the added Xtras.
  const std::string script =
      "f = new(xtra \"File\")\n"
      "put f.IID\n"
      "put f.IID.String\n"
      "c = new(xtra \"FrameSieveChain\")\n"
      "b = c.IBaseFilter()\n"
      "put b\n"
      "put b.Pointer\n";
  for (const wchar_t* file : {L"File.x32", L"FrameSieveChain.x32"})
    ASSERT_TRUE(CopyFileW((XtrasFolder() + L"\\" + file).c_str(), Path(file).c_str(), TRUE));
  XtrahostRun standIns = RunXtrahost({L"--xtras", Root(), L"script", L"-"}, script);
  EXPECT_THAT(Lines(standIns.output),
              ElementsAre(MatchesRegex("<Object GUID \\d+>"),
                          Eq("-- Error: GUID has no property \"String\""),
                          MatchesRegex("<Object IBaseFilter \\d+>"),
                          AllOf(MatchesRegex("\\d+"), Ne("0"))));

  // Added to the same folder, beside the two Xtras already there.
  for (const wchar_t* file : {L"GUID.x32", L"IBaseFilter.x32"})
    ASSERT_TRUE(CopyFileW((XtrasFolder() + L"\\" + file).c_str(), Path(file).c_str(), TRUE));
  XtrahostRun real = RunXtrahost({L"--xtras", Root(), L"script", L"-"}, script);
  EXPECT_THAT(Lines(real.output),
              ElementsAre(MatchesRegex("< GUID -?\\d+>"),
                          Eq("\"{DA7435CA-89E0-4E9D-BCF4-887EE5246851}\""),
                          MatchesRegex("< IBaseFilter -?\\d+>"),
                          AllOf(MatchesRegex("\\d+"), Ne("0"))))
      << real.errors;
  EXPECT_EQ(real.exitCode, 0u);
}

TEST(CommandLine, WrongUseIsRefusedWithExitCode2) {
  struct Case {
    std::vector<std::wstring> arguments;
    unsigned long exitCode;
    std::string errors;
  };
  // The first case passes no arguments and must get the usage text on standard error with code 2,
  // unlike --help below, which prints to standard output with code 0.
  const Case cases[] = {
      {{}, 2, "usage: xtrahost"},
      {{L"--bogus", L"script"}, 2, "unknown option --bogus"},
      {{L"video2"}, 2, "unknown command video2"},
      {{L"script", L"Z:\\no\\such\\script.ls"}, 2, "cannot open Z:\\no\\such\\script.ls"},
      {{L"script", L"a", L"b"}, 2, "script takes one file"},
  };
  for (const Case& c : cases) {
    // No --xtras is passed, and the message is matched as a part of standard error, so other text
    // around it does no harm.
    XtrahostRun run = RunXtrahost(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.errors;
    EXPECT_THAT(run.errors, HasSubstr(c.errors));
  }
  XtrahostRun help = RunXtrahost({L"--help"});
  EXPECT_EQ(help.exitCode, 0u);
  EXPECT_THAT(help.output, HasSubstr("script [--echo] [--stage WxH] [FILE | -]"));
}

}  // namespace
