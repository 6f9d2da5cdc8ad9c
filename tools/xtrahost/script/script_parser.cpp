#include "script_parser.h"

#include <cctype>

namespace xtrahost {
namespace {

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  std::unique_ptr<Statement> StatementOfLine() {
    if (Peek().kind == TokenKind::End) return nullptr;
    auto statement = std::make_unique<Statement>();
    if (PeekKeyword("put")) {
      Next();
      statement->kind = Statement::Put;
      statement->value = ParseExpression();
    } else {
      ExpressionPtr left = ParseExpression();
      if (Accept(TokenKind::Equals)) {
        if (left->kind == Expression::Variable) {
          statement->kind = Statement::Assign;
        } else if (left->kind == Expression::Property) {
          statement->kind = Statement::SetProperty;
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
    }
    Expect(TokenKind::End);
    return statement;
  }

 private:
  ExpressionPtr ParseExpression() {
    ExpressionPtr expression = ParsePrimary();
    while (Accept(TokenKind::Dot)) {
      auto member = Make(Expression::Property);
      member->name = Expect(TokenKind::Name).text;
      member->target = std::move(expression);
      if (Accept(TokenKind::LeftParen)) {
        member->kind = Expression::Method;
        member->items = ParseArguments(TokenKind::RightParen);
      }
      expression = std::move(member);
    }
    return expression;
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

  static std::string Found(const Token& token) {
    if (token.kind == TokenKind::Name || token.kind == TokenKind::Integer)
      return "\"" + token.text + "\"";
    return Describe(token.kind);
  }

  const Token& Peek() const { return tokens_[position_]; }
  bool PeekKeyword(const char* keyword) const {
    return Peek().kind == TokenKind::Name && FoldCase(Peek().text) == keyword;
  }
  Token Next() {
    Token token = tokens_[position_];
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
};

}  // namespace

std::unique_ptr<Statement> ParseStatement(const std::string& line) {
  return Parser(Tokenize(line)).StatementOfLine();
}

std::string FoldCase(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

}  // namespace xtrahost
