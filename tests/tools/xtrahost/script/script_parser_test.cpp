// The message window's parser on single lines: the tree each statement
// gives, shown as a compact text, and the lines it refuses with their reason.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "script_parser.h"

using namespace xtrahost;

namespace {

using ::testing::HasSubstr;

// An expression as a compact text: 5, "s", #s, [..], var, xtra "X",
// fn(..), target.name, target.name(..).
std::string Shown(const Expression& e);

// The separator goes before each item but the first, so an empty list gives an empty text, and the
// callers' brackets close up to "[]" or "f()".
std::string ShownItems(const std::vector<ExpressionPtr>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + Shown(*items[i]);
  return text;
}

// Calls itself through ShownItems and for targets, so the text nests as the tree does. Targets and
// binary operations get parentheses of their own, which makes the grouping that the parser chose
// visible: "a & b = c" shows as "((var a & var b) = var c)".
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
    case Expression::Index: return "(" + Shown(*e.target) + ")[" + ShownItems(e.items) + "]";
    case Expression::Binary:
      // A binary operation keeps its operator in name and its two operands in items; target is not
      // used for it.
      return "(" + Shown(*e.items[0]) + " " + e.name + " " + Shown(*e.items[1]) + ")";
    case Expression::Not: return "not " + Shown(*e.target);
  }
  // Reached only by a kind that has no case above, so an expectation would show "?" in its place.
  return "?";
}

std::string Shown(const Statement& s);

// An empty block gives "{}", which tells a loop without statements from one whose statements were
// lost on the way.
std::string ShownBlock(const Block& block) {
  std::string text = "{";
  for (size_t i = 0; i < block.size(); ++i) text += (i ? "; " : "") + Shown(*block[i]);
  return text + "}";
}

// Which fields hold something depends on the kind: value is the condition of an If or a
// RepeatWhile, the start of a RepeatRange and the list of a RepeatIn, while limit is read for a
// RepeatRange alone. Reading a field that the kind does not fill would dereference an empty
// pointer.
std::string Shown(const Statement& s) {
  switch (s.kind) {
    case Statement::Put: return "put " + Shown(*s.value);
    case Statement::Assign: return "assign " + s.name + " := " + Shown(*s.value);
    case Statement::SetProperty:
      return "set (" + Shown(*s.target) + ")." + s.name + " := " + Shown(*s.value);
    case Statement::Evaluate: return "call " + Shown(*s.value);
    case Statement::If:
      // The else part is shown only when it has statements. An "else if" has no kind of its own:
      // it is an If inside the otherwise block.
      return "if " + Shown(*s.value) + " " + ShownBlock(s.body) +
             (s.otherwise.empty() ? "" : " else " + ShownBlock(s.otherwise));
    case Statement::RepeatWhile: return "while " + Shown(*s.value) + " " + ShownBlock(s.body);
    case Statement::RepeatRange:
      return "with " + s.name + " from " + Shown(*s.value) + " to " + Shown(*s.limit) + " " +
             ShownBlock(s.body);
    case Statement::RepeatIn:
      return "with " + s.name + " in " + Shown(*s.value) + " " + ShownBlock(s.body);
    case Statement::ExitRepeat: return "exit";
  }
  return "?";
}

// The lines after a statement's first, numbered on from 2.
class Lines : public LineSource {
 public:
  explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool Next(std::string* line, int* number) override {
    // At the end, line and number are left as they were. Otherwise number is taken after the step:
    // the first line handed out moves next_ to 1 and gets number 2, since the statement's own
    // first line is 1.
    if (next_ == lines_.size()) return false;
    *line = lines_[next_++];
    *number = static_cast<int>(next_) + 1;
    return true;
  }
  // Tells how far the parser read, so a test can see that it stopped right after the closing line.
  size_t Left() const { return lines_.size() - next_; }

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

TEST(ScriptParser, EachStatementGivesItsTree) {
  struct Case {
    std::string line;
    // Empty where the line must be refused with a SyntaxError.
    std::string tree;
  };
  // Variable and function names come out in lower case, while properties, methods and symbols keep
  // theirs: "F" becomes f, "Volume" and "#Sym" stay. From the tightest, the binding is & and &&,
  // then comparisons, then not, then and, then or. So "not a = b and c or d" negates the
  // comparison, joins it with c, and takes d last. In "x = a = b" the first sign assigns and the
  // second compares.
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
      // Operators: "=" compares inside an expression.
      {"put a = 1", "put (var a = 1)"},
      {"x = a = b", "assign x := (var a = var b)"},
      {"put a <> b", "put (var a <> var b)"},
      {"put 1<2", "put (1 < 2)"},
      {"put a <= b", "put (var a <= var b)"},
      {"put a >= b", "put (var a >= var b)"},
      {"put a > -1", "put (var a > -1)"},
      {"put \"a\" & 1 && #b", "put ((\"a\" & 1) && #b)"},
      {"put a & b = c && d", "put ((var a & var b) = (var c && var d))"},
      {"put not a = b and c or d", "put ((not (var a = var b) and var c) or var d)"},
      {"put NOT not a", "put not not var a"},
      {"put (a or b) and c", "put ((var a or var b) and var c)"},
      {"put l[1]", "put (var l)[1]"},
      {"put f.FileFind(\"*\")[2].x", "put (((var f).FileFind(\"*\"))[2]).x"},
      {"put l[i][j]", "put ((var l)[var i])[var j]"},
      {"put count(l[1 + 0])", ""},
      {"wait(500)", "call wait(500)"},
      {"if a = 1 then put a", "if (var a = 1) {put var a}"},
      {"IF x THEN f.Go()", "if var x {call (var f).Go()}"},
      {"if x then y = 2", "if var x {assign y := 2}"},
      {"if x then put 1 else put 2", "if var x {put 1} else {put 2}"},
      {"if x then put 1 else", ""},
      {"exit repeat", "exit"},
  };
  for (const Case& c : cases) {
    if (c.tree.empty()) {
      EXPECT_THROW(ParseStatement(c.line), SyntaxError) << c.line;
      continue;
    }
    std::unique_ptr<Statement> statement = ParseStatement(c.line);
    // A line without a statement gives a null pointer, so this has to hold before the tree is
    // shown.
    ASSERT_TRUE(statement) << c.line;
    EXPECT_EQ(Shown(*statement), c.tree) << c.line;
  }
}

TEST(ScriptParser, BlocksReadTheirLinesToTheirClosingLine) {
  struct Case {
    std::vector<std::string> lines;  // the first line, then those after it
    std::string tree;
    size_t linesLeft;  // what the statement did not read
  };
  // The count left proves that a block takes its closing line and no more: in the first case four
  // of the five later lines are read and "put 2" remains. Blank and comment lines add nothing to a
  // body. A chain of "else if" shares one "end if", though each link is an If nested in the one
  // before it.
  const Case cases[] = {
      {{"repeat while a < 3", "  a = 1", "", "  -- a comment", "end repeat", "put 2"},
       "while (var a < 3) {assign a := 1}", 1},
      {{"repeat with i = 1 to count(l)", "put l[i]", "END REPEAT"},
       "with i from 1 to count(var l) {put (var l)[var i]}", 0},
      {{"repeat with X in [1, 2]", "put x", "exit repeat", "end repeat"},
       "with x in [1, 2] {put var x; exit}", 0},
      {{"repeat while 1", "end repeat"}, "while 1 {}", 0},
      {{"if a then", "put 1", "put 2", "end if", "put 3"}, "if var a {put 1; put 2}", 1},
      {{"if a then", "put 1", "else", "put 2", "end if"}, "if var a {put 1} else {put 2}", 0},
      {{"if a then", "put 1", "else if b then", "put 2", "else if c then", "put 3", "else",
        "put 4", "end if", "put 5"},
       "if var a {put 1} else {if var b {put 2} else {if var c {put 3} else {put 4}}}", 1},
      {{"repeat with i = 1 to 2", "  if i = 2 then", "    repeat while 0", "    end repeat",
        "  else", "    put i", "  end if", "end repeat"},
       "with i from 1 to 2 {if (var i = 2) {while 0 {}} else {put var i}}", 0},
  };
  for (const Case& c : cases) {
    Lines more(std::vector<std::string>(c.lines.begin() + 1, c.lines.end()));
    // The parser draws further lines from `more` only as the statement needs them.
    StatementPtr statement = ParseStatement(c.lines[0], more);
    ASSERT_TRUE(statement) << c.lines[0];
    EXPECT_EQ(Shown(*statement), c.tree) << c.lines[0];
    EXPECT_EQ(more.Left(), c.linesLeft) << c.lines[0];
  }
}

TEST(ScriptParser, ABlockThatFailsIsReadToItsEndAndNamesItsFirstBadLine) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
    int lineNumber;     // 1 for the first line: a SyntaxError of that line
    size_t linesLeft;
  };
  const Case cases[] = {
      {{"repeat while a", "put (", "put )", "end repeat", "put 1"},
       "expected a value, found the end of the line", 2, 1},
      {{"if a then", "put 1", "else", "5 = x", "end if", "put 2"},
       "only a variable or a property can be given a value", 4, 1},
      {{"repeat with i = 1 to 3", "  repeat while 1", "  put 1 2", "  end repeat", "put i",
        "end repeat", "put 0"},
       "expected the end of the line, found \"2\"", 3, 1},
      {{"repeat while 1", "end if", "end repeat"}, "\"end if\" where \"end repeat\" is due", 2, 0},
      {{"if a then", "put 1", "else", "put 2", "else", "put 3", "end if"},
       "a second \"else\" in one if", 1, 2},
      {{"repeat while 1", "put 1"}, "the block has no \"end repeat\"", 1, 0},
      {{"if a then", "put 1"}, "the block has no \"end if\"", 1, 0},
      {{"repeat while a", "end repeat now"}, "expected the end of the line, found \"now\"", 1, 0},
      {{"repeat with i = 1"}, "expected \"to\", found the end of the line", 1, 0},
      {{"repeat with i of l"}, "expected \"=\" or \"in\", found \"of\"", 1, 0},
      {{"repeat 3 times"}, "\"repeat\" is \"repeat while\" or \"repeat with\"", 1, 0},
      {{"if a put 1"}, "expected \"then\", found \"put\"", 1, 0},
      {{"end repeat"}, "\"end repeat\" closes no block", 1, 0},
      {{"else"}, "\"else\" closes no block", 1, 0},
      {{"exit"}, "\"exit\" is \"exit repeat\"", 1, 0},
  };
  for (const Case& c : cases) {
    Lines more(std::vector<std::string>(c.lines.begin() + 1, c.lines.end()));
    try {
      // The result is not kept, as each of these cases has to throw.
      ParseStatement(c.lines[0], more);
      ADD_FAILURE() << "no error for " << c.lines[0];
    } catch (const BlockSyntaxError& error) {
      // This handler stands first so that an error which names its line is checked with its number
      // and text, even if a handler for SyntaxError would take it too.
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.lines[0];
      EXPECT_EQ(error.lineNumber, c.lineNumber) << c.lines[0];
      // Line numbers start at 1 and the vector at 0.
      EXPECT_EQ(error.line, c.lines[c.lineNumber - 1]) << c.lines[0];
    } catch (const SyntaxError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.lines[0];
      // A plain SyntaxError speaks of the first line, so a case that expects a later one fails
      // here.
      EXPECT_EQ(c.lineNumber, 1) << c.lines[0] << ": " << error.what();
    }
    // Checked after either kind of error, because the next statement of a script starts at the
    // first line left.
    EXPECT_EQ(more.Left(), c.linesLeft) << c.lines[0];
  }
}

TEST(ScriptParser, BlankAndCommentLinesGiveNoStatement) {
  // Such a line is no error: the parser returns a null pointer, which callers have to test for.
  for (const char* line : {"", "   ", "-- put 5", "\t-- x = 1"})
    EXPECT_FALSE(ParseStatement(line)) << line;
}

TEST(ScriptParser, RefusesLinesOutsideTheSyntax) {
  struct Case {
    std::string line;
    std::string message;
  };
  // "5" and "f.FileExist" are whole expressions, yet a line of their own must do something, so
  // they are refused as statements. With "=" after it, "5" fails for another reason: it cannot be
  // assigned to. The messages quote a number or sign that is in the way, but call a string just "a
  // string".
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
  // These bytes are a capital E with an acute accent in UTF-8. Lower case would change the second
  // byte to A9, so a conversion that went by locale or by Unicode would show here.
  EXPECT_EQ(FoldCase("\xC3\x89"), "\xC3\x89");
}

}  // namespace
