/*
 * Parses statements by recursive descent: one function for each level of precedence, working on
 * the tokens of a single line. When a line opens a block, ParseBlock pulls the following lines
 * from the shared LineSource and gives each its own Parser, so nested blocks consume their lines
 * before the outer one reads on. The tokens of a closing line come back in a BlockEnd, and another
 * Parser continues after its keywords. Failures travel as SyntaxError, or as BlockSyntaxError once
 * a block has tied them to a line.
 */
#include "script_parser.h"

#include <cctype>
#include <optional>

namespace xtrahost {
namespace {

class NoMoreLines : public LineSource {
 public:
  bool Next(std::string*, int*) override { return false; }
};

// What closes a block, and the tokens of its line.
struct BlockEnd {
  enum Kind { EndIf, EndRepeat, Else } kind;
  std::vector<Token> tokens;  // of the closing line
  size_t rest = 0;            // the position after its keywords
};

// Only the token is folded, so `keyword` must be given in lower case.
bool IsKeyword(const Token& token, const char* keyword) {
  return token.kind == TokenKind::Name && FoldCase(token.text) == keyword;
}

// The closing line that `tokens` are, if they are one.
std::optional<BlockEnd> ClosingLine(const std::vector<Token>& tokens) {
  // Relies on the End token that finishes a token list: a line with the single word "end" still
  // has a tokens[1] to look at.
  if (IsKeyword(tokens[0], "end")) {
    if (IsKeyword(tokens[1], "if")) return BlockEnd{BlockEnd::EndIf, tokens, 2};
    if (IsKeyword(tokens[1], "repeat")) return BlockEnd{BlockEnd::EndRepeat, tokens, 2};
  }
  if (IsKeyword(tokens[0], "else")) return BlockEnd{BlockEnd::Else, tokens, 1};
  return std::nullopt;
}

const char* CloserName(BlockEnd::Kind kind) {
  switch (kind) {
    case BlockEnd::EndIf: return "end if";
    case BlockEnd::EndRepeat: return "end repeat";
    case BlockEnd::Else: return "else";
  }
  return "?";
}

class Parser {
 public:
  // `more` is kept by reference and must outlive the parser. `start` lets a closing line be parsed
  // from behind its keywords, as with 1 for the "if" in "else if".
  Parser(std::vector<Token> tokens, LineSource& more, size_t start = 0)
      : tokens_(std::move(tokens)), position_(start), more_(more) {}

  StatementPtr StatementOfLine() {
    // A line without tokens gives null, which callers must check for; ParseBlock adds nothing to
    // the block then.
    if (Peek().kind == TokenKind::End) return nullptr;
    if (PeekKeyword("if")) return ParseIf();
    if (PeekKeyword("repeat")) return ParseRepeat();
    // ParseBlock tests for closing lines before it makes a Parser, so a closer gets here only when
    // no block is open.
    if (ClosingLine(tokens_))
      throw SyntaxError("\"" + std::string(CloserName(ClosingLine(tokens_)->kind)) +
                        "\" closes no block");
    StatementPtr statement = SimpleStatement();
    Expect(TokenKind::End);
    return statement;
  }

 private:
  // A statement that is all on its line.
  StatementPtr SimpleStatement() {
    // Leaves the tokens after the statement to the caller, since a one-line if may go on with
    // "else". It knows neither if nor repeat, so those cannot follow "then" on the same line.
    auto statement = std::make_unique<Statement>();
    if (PeekKeyword("put")) {
      Next();
      statement->kind = Statement::Put;
      statement->value = ParseExpression();
      return statement;
    }
    if (PeekKeyword("exit")) {
      Next();
      if (!AcceptKeyword("repeat")) throw SyntaxError("\"exit\" is \"exit repeat\"");
      statement->kind = Statement::ExitRepeat;
      return statement;
    }
    // Parsed below the comparison level, because ParseExpression would take the "=" of an
    // assignment as a comparison. In x = 1 = 1 the first "=" assigns and the second compares, so x
    // is given the result of 1 = 1.
    ExpressionPtr left = ParsePostfix();
    if (Accept(TokenKind::Equals)) {
      if (left->kind == Expression::Variable) {
        statement->kind = Statement::Assign;
      } else if (left->kind == Expression::Property) {
        statement->kind = Statement::SetProperty;
        // The object moves to the statement's target, while the property's name is taken from
        // `left` below.
        statement->target = std::move(left->target);
      } else {
        throw SyntaxError("only a variable or a property can be given a value");
      }
      statement->name = left->name;
      statement->value = ParseExpression();
    } else if (left->kind == Expression::Method || left->kind == Expression::Function) {
      statement->kind = Statement::Evaluate;
      statement->value = std::move(left);
    } else {
      throw SyntaxError("a statement is put, an assignment or a call");
    }
    return statement;
  }

  // if c then statement, or if c then ... [else if ...] [else ...] end if
  StatementPtr ParseIf() {
    Next();
    auto statement = std::make_unique<Statement>();
    statement->kind = Statement::If;
    statement->value = ParseExpression();
    if (!AcceptKeyword("then")) throw SyntaxError("expected \"then\", found " + Found(Peek()));
    // Anything after "then" makes this the one-line form, which takes no further lines and needs
    // no "end if".
    if (Peek().kind != TokenKind::End) {
      statement->body.push_back(SimpleStatement());
      if (AcceptKeyword("else")) statement->otherwise.push_back(SimpleStatement());
      Expect(TokenKind::End);
      return statement;
    }
    BlockEnd end = ParseBlock(&statement->body, BlockEnd::EndIf);
    if (end.kind == BlockEnd::Else) {
      Parser rest(end.tokens, more_, end.rest);
      if (rest.PeekKeyword("if")) {
        // else if: its if takes the one "end if" of the chain.
        statement->otherwise.push_back(rest.ParseIf());
        return statement;
      }
      rest.Expect(TokenKind::End);
      end = ParseBlock(&statement->otherwise, BlockEnd::EndIf);
      if (end.kind == BlockEnd::Else) throw SyntaxError("a second \"else\" in one if");
    }
    // Extra words after the closing keywords, as in "end if x", are an error.
    Parser(end.tokens, more_, end.rest).Expect(TokenKind::End);
    return statement;
  }

  StatementPtr ParseRepeat() {
    Next();
    auto statement = std::make_unique<Statement>();
    if (AcceptKeyword("while")) {
      statement->kind = Statement::RepeatWhile;
      statement->value = ParseExpression();
    } else if (AcceptKeyword("with")) {
      // Folded as ParsePrimary folds variables, so that the body finds the loop variable under any
      // spelling.
      statement->name = FoldCase(Expect(TokenKind::Name).text);
      if (Accept(TokenKind::Equals)) {
        statement->kind = Statement::RepeatRange;
        statement->value = ParseExpression();
        if (!AcceptKeyword("to")) throw SyntaxError("expected \"to\", found " + Found(Peek()));
        // In repeat with i = 1 to 3, `value` is 1 and `limit` is 3. "to" is no operator, so the
        // first expression stops in front of it.
        statement->limit = ParseExpression();
      } else if (AcceptKeyword("in")) {
        statement->kind = Statement::RepeatIn;
        statement->value = ParseExpression();
      } else {
        throw SyntaxError("expected \"=\" or \"in\", found " + Found(Peek()));
      }
    } else {
      throw SyntaxError("\"repeat\" is \"repeat while\" or \"repeat with\"");
    }
    Expect(TokenKind::End);
    BlockEnd end = ParseBlock(&statement->body, BlockEnd::EndRepeat);
    Parser(end.tokens, more_, end.rest).Expect(TokenKind::End);
    return statement;
  }

  // The statements up to the line that closes the block (`closer`, or else
  // for an if). A line that fails is noted and the block read on, so that
  // its end is found; the first failure is thrown then.
  BlockEnd ParseBlock(Block* block, BlockEnd::Kind closer) {
    // Holds the first failure only; later ones are dropped, as they may merely follow from it.
    std::optional<BlockSyntaxError> failure;
    std::string line;
    int number = 0;
    std::optional<BlockEnd> closing;
    while (!closing && more_.Next(&line, &number)) {
      try {
        std::vector<Token> tokens = Tokenize(line);
        if (std::optional<BlockEnd> end = ClosingLine(tokens)) {
          if (end->kind == closer || (closer == BlockEnd::EndIf && end->kind == BlockEnd::Else)) {
            // Leaves the loop, as `closing` is now set.
            closing = std::move(end);
            continue;
          }
          // Caught below like any bad line: an "end repeat" within an if is noted, and reading
          // goes on to the "end if".
          throw SyntaxError("\"" + std::string(CloserName(end->kind)) + "\" where \"" +
                            CloserName(closer) + "\" is due");
        }
        // A nested block reads its lines in here, up to its own closer. `line` and `number` are
        // this call's own and still name the line that opened it.
        if (StatementPtr statement = Parser(std::move(tokens), more_).StatementOfLine())
          block->push_back(std::move(statement));
      } catch (const BlockSyntaxError& error) {
        // An inner block that failed has been read to its end.
        if (!failure) failure = error;
      } catch (const SyntaxError& error) {
        // Ties the error to its line. The handler for BlockSyntaxError has to come first, so that
        // a failure deeper down keeps its own line number.
        if (!failure) failure.emplace(error, number, line);
      }
    }
    // Checked before `closing`, so a block with a bad line fails even if it is properly closed,
    // and a bad line is reported rather than a missing end.
    if (failure) throw *failure;
    if (closing) return *closing;
    // Carries no line number of its own: whoever parsed the opening line catches it and reports
    // that line.
    throw SyntaxError("the block has no \"" + std::string(CloserName(closer)) + "\"");
  }

  // The loosest level. From here down come or, and, not, comparison, joining and postfix, so a or
  // b and c groups as a or (b and c). Operators of equal rank group from the left.
  ExpressionPtr ParseExpression() {
    ExpressionPtr left = ParseConjunct();
    while (AcceptKeyword("or")) left = Binary("or", std::move(left), ParseConjunct());
    return left;
  }
  ExpressionPtr ParseConjunct() {
    ExpressionPtr left = ParseNegation();
    while (AcceptKeyword("and")) left = Binary("and", std::move(left), ParseNegation());
    return left;
  }
  ExpressionPtr ParseNegation() {
    if (!AcceptKeyword("not")) return ParseComparison();
    auto e = Make(Expression::Not);
    // Calls itself, so "not not x" parses. As the operand includes a comparison, not a = b negates
    // the whole of a = b.
    e->target = ParseNegation();
    return e;
  }
  ExpressionPtr ParseComparison() {
    ExpressionPtr left = ParseJoined();
    switch (Peek().kind) {
      case TokenKind::Equals:
      case TokenKind::NotEqual:
      case TokenKind::Less:
      case TokenKind::LessEqual:
      case TokenKind::Greater:
      case TokenKind::GreaterEqual: {
        std::string op = Next().text;
        // Takes one comparison at most. In put a = b = c the second "=" is left over and fails as
        // an unexpected token.
        return Binary(op, std::move(left), ParseJoined());
      }
      default:
        return left;
    }
  }
  ExpressionPtr ParseJoined() {
    ExpressionPtr left = ParsePostfix();
    // Both operators share one level: a & b && c becomes (a & b) && c.
    while (Peek().kind == TokenKind::Ampersand || Peek().kind == TokenKind::DoubleAmpersand) {
      std::string op = Next().text;
      left = Binary(op, std::move(left), ParsePostfix());
    }
    return left;
  }

  // Each suffix wraps what was read so far, so the last one ends up outermost: a.b(1)[2] is an
  // Index whose target is the Method b on the variable a.
  ExpressionPtr ParsePostfix() {
    ExpressionPtr expression = ParsePrimary();
    for (;;) {
      if (Accept(TokenKind::Dot)) {
        auto member = Make(Expression::Property);
        // Kept as spelled, unlike the names of variables and functions, which are folded.
        member->name = Expect(TokenKind::Name).text;
        member->target = std::move(expression);
        if (Accept(TokenKind::LeftParen)) {
          // Parentheses alone make it a method, even when empty.
          member->kind = Expression::Method;
          member->items = ParseArguments(TokenKind::RightParen);
        }
        expression = std::move(member);
      } else if (Accept(TokenKind::LeftBracket)) {
        auto index = Make(Expression::Index);
        index->target = std::move(expression);
        index->items.push_back(ParseExpression());
        Expect(TokenKind::RightBracket);
        expression = std::move(index);
      } else {
        return expression;
      }
    }
  }

  ExpressionPtr ParsePrimary() {
    Token token = Next();
    switch (token.kind) {
      case TokenKind::Integer: {
        auto e = Make(Expression::Integer);
        e->integer = token.integer;
        return e;
      }
      case TokenKind::String: return Named(Expression::String, token.text);
      case TokenKind::Symbol: return Named(Expression::Symbol, token.text);
      case TokenKind::LeftBracket: {
        auto e = Make(Expression::List);
        e->items = ParseArguments(TokenKind::RightBracket);
        return e;
      }
      case TokenKind::LeftParen: {
        ExpressionPtr inner = ParseExpression();
        Expect(TokenKind::RightParen);
        return inner;
      }
      case TokenKind::Name:
        // Tested before the function case, or xtra("Name") would become a call of a function named
        // xtra.
        if (FoldCase(token.text) == "xtra") return ParseXtra();
        if (Accept(TokenKind::LeftParen)) {
          auto e = Named(Expression::Function, FoldCase(token.text));
          e->items = ParseArguments(TokenKind::RightParen);
          return e;
        }
        return Named(Expression::Variable, FoldCase(token.text));
      default:
        throw SyntaxError("expected a value, found " + Found(token));
    }
  }

  // xtra "Name" or xtra("Name")
  ExpressionPtr ParseXtra() {
    bool parenthesised = Accept(TokenKind::LeftParen);
    auto e = Named(Expression::Xtra, Expect(TokenKind::String).text);
    if (parenthesised) Expect(TokenKind::RightParen);
    return e;
  }

  // Expects the opening token to be consumed already. An empty list is allowed, but [1,] fails,
  // since a value must follow each comma.
  std::vector<ExpressionPtr> ParseArguments(TokenKind close) {
    std::vector<ExpressionPtr> items;
    if (Accept(close)) return items;
    do {
      items.push_back(ParseExpression());
    } while (Accept(TokenKind::Comma));
    Expect(close);
    return items;
  }

  static ExpressionPtr Make(Expression::Kind kind) {
    auto e = std::make_unique<Expression>();
    e->kind = kind;
    return e;
  }
  static ExpressionPtr Named(Expression::Kind kind, const std::string& name) {
    auto e = Make(kind);
    e->name = name;
    return e;
  }
  static ExpressionPtr Binary(const std::string& op, ExpressionPtr left, ExpressionPtr right) {
    auto e = Named(Expression::Binary, op);
    e->items.push_back(std::move(left));
    e->items.push_back(std::move(right));
    return e;
  }

  // Names and integers are quoted as written; other tokens are described by kind.
  static std::string Found(const Token& token) {
    if (token.kind == TokenKind::Name || token.kind == TokenKind::Integer)
      return "\"" + token.text + "\"";
    return Describe(token.kind);
  }

  const Token& Peek() const { return tokens_[position_]; }
  bool PeekKeyword(const char* keyword) const { return IsKeyword(Peek(), keyword); }
  bool AcceptKeyword(const char* keyword) {
    if (!PeekKeyword(keyword)) return false;
    Next();
    return true;
  }
  Token Next() {
    Token token = tokens_[position_];
    // Never steps past the End token, which keeps Peek within the list however often Next is
    // called.
    if (token.kind != TokenKind::End) ++position_;
    return token;
  }
  bool Accept(TokenKind kind) {
    if (Peek().kind != kind) return false;
    Next();
    return true;
  }
  Token Expect(TokenKind kind) {
    if (Peek().kind != kind)
      throw SyntaxError("expected " + Describe(kind) + ", found " + Found(Peek()));
    return Next();
  }

  std::vector<Token> tokens_;
  size_t position_ = 0;
  LineSource& more_;
};

}  // namespace

StatementPtr ParseStatement(const std::string& line, LineSource& more) {
  return Parser(Tokenize(line), more).StatementOfLine();
}

// For a statement that must fit on one line: a one-line if parses, while a block fails for want of
// its closing line.
StatementPtr ParseStatement(const std::string& line) {
  NoMoreLines none;
  return ParseStatement(line, none);
}

std::string FoldCase(const std::string& name) {
  std::string folded = name;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 can be as plain char.
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

}  // namespace xtrahost
