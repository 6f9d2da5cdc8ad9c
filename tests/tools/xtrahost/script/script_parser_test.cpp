// The message window's parser on single lines: the tree each statement
// gives, shown as a compact text, and the lines it refuses with their reason.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script_parser.h"

using namespace xtrahost;

namespace {

using ::testing::HasSubstr;

// An expression as a compact text: 5, "s", #s, [..], var, xtra "X",
// fn(..), target.name, target.name(..).
std::string Shown(const Expression& e);

std::string ShownItems(const std::vector<ExpressionPtr>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + Shown(*items[i]);
  return text;
}

std::string Shown(const Expression& e) {
  switch (e.kind) {
    case Expression::Integer: return std::to_string(e.integer);
    case Expression::String: return "\"" + e.name + "\"";
    case Expression::Symbol: return "#" + e.name;
    case Expression::List: return "[" + ShownItems(e.items) + "]";
    case Expression::Variable: return "var " + e.name;
    case Expression::Xtra: return "xtra \"" + e.name + "\"";
    case Expression::Function: return e.name + "(" + ShownItems(e.items) + ")";
    case Expression::Property: return "(" + Shown(*e.target) + ")." + e.name;
    case Expression::Method: return "(" + Shown(*e.target) + ")." + e.name + "(" +
                                    ShownItems(e.items) + ")";
  }
  return "?";
}

std::string Shown(const Statement& s) {
  switch (s.kind) {
    case Statement::Put: return "put " + Shown(*s.value);
    case Statement::Assign: return "assign " + s.name + " := " + Shown(*s.value);
    case Statement::SetProperty:
      return "set (" + Shown(*s.target) + ")." + s.name + " := " + Shown(*s.value);
    case Statement::Evaluate: return "call " + Shown(*s.value);
  }
  return "?";
}

TEST(ScriptParser, EachStatementGivesItsTree) {
  struct Case {
    std::string line;
    std::string tree;
  };
  const Case cases[] = {
      {"put 5", "put 5"},
      {"PUT \"a\"", "put \"a\""},
      {"put [1, \"a\", #Sym, []]", "put [1, \"a\", #Sym, []]"},
      {"F = new(xtra \"File\")", "assign f := new(xtra \"File\")"},
      {"f = New(Xtra(\"File\"))", "assign f := new(xtra \"File\")"},
      {"c = xtra \"FrameSieveChain\".new()", "assign c := (xtra \"FrameSieveChain\").new()"},
      {"put f.Volume", "put (var f).Volume"},
      {"put f.FileFind(\"*.ini\")", "put (var f).FileFind(\"*.ini\")"},
      {"put x.IID.String", "put ((var x).IID).String"},
      {"f.DirectorCode = \"CP936\"", "set (var f).DirectorCode := \"CP936\""},
      {"a.b.c = 1", "set ((var a).b).c := 1"},
      {"f.FolderMake(\"C:\\x\")", "call (var f).FolderMake(\"C:\\x\")"},
      {"imagefilter(\"edges\")", "call imagefilter(\"edges\")"},
      {"c.AppendFilter(imagefilter(\"edges\"))",
       "call (var c).AppendFilter(imagefilter(\"edges\"))"},
      {"put (f).Volume", "put (var f).Volume"},
      {"put f.GetAt(\"x\", 1, -2)", "put (var f).GetAt(\"x\", 1, -2)"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Statement> statement = ParseStatement(c.line);
    ASSERT_TRUE(statement) << c.line;
    EXPECT_EQ(Shown(*statement), c.tree) << c.line;
  }
}

TEST(ScriptParser, BlankAndCommentLinesGiveNoStatement) {
  for (const char* line : {"", "   ", "-- put 5", "\t-- x = 1"})
    EXPECT_FALSE(ParseStatement(line)) << line;
}

TEST(ScriptParser, RefusesLinesOutsideTheSyntax) {
  struct Case {
    std::string line;
    std::string message;
  };
  const Case cases[] = {
      {"put", "expected a value, found the end of the line"},
      {"put f.FileExist(", "expected a value, found the end of the line"},
      {"f.FileExist", "a statement is put, an assignment or a call"},
      {"5", "a statement is put, an assignment or a call"},
      {"5 = f", "only a variable or a property can be given a value"},
      {"f() = 1", "only a variable or a property can be given a value"},
      {"put f.FileExist(\"a\" \"b\")", "expected \")\", found a string"},
      {"put [1, 2", "expected \"]\", found the end of the line"},
      {"put f.", "expected a name, found the end of the line"},
      {"put f.5", "expected a name, found \"5\""},
      {"put xtra 5", "expected a string, found \"5\""},
      {"put 1 2", "expected the end of the line, found \"2\""},
      {"x = = 1", "expected a value, found \"=\""},
  };
  for (const Case& c : cases) {
    try {
      ParseStatement(c.line);
      ADD_FAILURE() << "no error for " << c.line;
    } catch (const SyntaxError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.line;
    }
  }
}

TEST(ScriptParser, FoldCaseLowersOnlyAsciiLetters) {
  EXPECT_EQ(FoldCase("PuT_X1"), "put_x1");
  EXPECT_EQ(FoldCase("\xC3\x89"), "\xC3\x89");
}

}  // namespace
