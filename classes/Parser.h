// Expression evaluator of the dimension formulas: a table-driven bottom-up
// parser that computes while it reduces, and the variant that lists the
// variables an expression uses. Not thread-safe; one parser per thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TMathParser {
 public:
  // Token types as the action table knows them.
  enum TokenType : uint8_t {
    tkPlus = 0,
    tkMinus = 1,
    tkTimes = 2,
    tkDivide = 3,
    tkExpo = 4,
    tkOParen = 5,
    tkCParen = 6,
    tkNum = 7,
    tkFunc = 8,
    tkEol = 9,
    tkBad = 10,
    tkErr = 11,
    tkMod = 12,
  };

  // TokenError codes.
  enum : uint8_t {
    ErrNone = 0,
    ErrParserStack = 1,
    ErrExpression = 3,
    ErrOperator = 4,
    ErrOpenParen = 5,
    ErrOpCloseParen = 6,
    ErrInvalidNum = 7,
  };

  static constexpr int kMaxExpressionLength = 255;
  // Entries above the start state.
  static constexpr int kStackSize = 15;

  // Asked for the value of every identifier that is neither a function nor
  // MOD; answers whether the name is known.
  using TGetVarEvent =
      std::function<bool(TMathParser& parser, const std::string& name, long double& value)>;
  using TParseErrorEvent = std::function<void(TMathParser& parser, int code)>;

  TMathParser() = default;
  virtual ~TMathParser() = default;

  // Keeps at most the first 255 characters, like the short string it was.
  virtual void SetExpression(const std::string& text);
  const std::string& GetExpression() const { return expression_; }

  void Parse();

  TGetVarEvent OnGetVar;
  TParseErrorEvent OnParseError;

  bool ParseError = false;
  long double ParseValue = 0;
  int Position = 1;  // 1-based, into the expression
  uint8_t TokenError = ErrNone;

 protected:
  std::string expression_;

 private:
  struct TokenRec {
    uint8_t state = 0;
    TokenType type = tkEol;
    long double value = 0;
    std::string funcName;
  };

  TokenType NextToken();
  bool ReadNumber();
  void Push(const TokenRec& token);
  TokenRec Pop();
  void Shift(uint8_t state);
  void Reduce(int rule);
  uint8_t GotoState(int rule) const;
  bool IsFunc(const std::string& name) const;
  void SetTokenError(uint8_t code);

  std::vector<TokenRec> stack_;
  TokenRec current_;
  int tokenLen_ = 0;
};

// Lists the variables of an expression: every identifier that is not a
// function or MOD, trimmed, each name once (compared without case), in the
// order of first appearance.
class TZylParser : public TMathParser {
 public:
  TZylParser() = default;

  // Copies the text only when it differs (case-sensitive); a new text is
  // collected again on the next question.
  void SetExpression(const std::string& text) override;

  void CollectVariables();
  const std::string& GetVariable(int i);
  int VariableCount();

 private:
  std::vector<std::string> variables_;
  bool collected_ = false;
};
