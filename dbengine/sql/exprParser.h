// The lexer of the SQL dialect and the recursive-descent parser of its
// expressions: text into TExpToken trees, with the dialect's exact messages.
// One parser per statement handle or cursor, used by one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dbengine/sql/exprHost.h"
#include "dbengine/sql/exprToken.h"
#include "kluis/kluisError.h"

enum TParseFlag : uint32_t {
  pfAggregates = 1,
  pfAllColumns = 2,
  pfPredicates = 4,
  pfParameters = 8,
  pfSubSelects = 16,
};

// Token kinds; any other value is the code of a one-character token.
enum TLexTokenKind : int {
  tkEnd = 0,
  tkIdentifier = 1,
  tkBracketName = 2,
  tkSingleQuoted = 3,
  tkDoubleQuoted = 4,
  tkCharConstant = 5,
  tkInteger = 6,
  tkDecimal = 7,
};

class TExpressionParser {
 public:
  explicit TExpressionParser(TExprParserOwner* owner = nullptr) : Owner(owner) {}

  TExprParserOwner* Owner;
  uint16_t ErrorCode = KLUIS_SQLPARSE;
  std::string ErrorDatabaseName;
  std::string ErrorTableName;
  std::string ContextName;

  void ReleaseText();
  void SetText(std::string_view s);
  int NextToken();
  std::string GetTokenText() const;
  int TokenKind() const { return tokenKind_; }
  // Where the current token starts in the text.
  size_t TokenStart() const { return tokenStart_; }
  bool IsNameToken() const;
  bool IsKeyword(std::string_view keyword) const;
  bool IsToken(int kind) const { return tokenKind_ == kind; }
  void MarkStart() { markPosition_ = tokenStart_; }
  std::string GetMarkedText() const;
  void SkipBlanks();
  void SkipBlanksAndComments();

  // Each routine starts at the first token of its construct and returns with
  // the current token being the first one after it. The caller owns the tree.
  TExpToken* ParseExpression(uint32_t flags);
  TExpToken* ParseAnd(uint32_t flags);
  TExpToken* ParseNot(uint32_t flags);
  TExpToken* ParsePredicate(uint32_t flags);
  TExpToken* ParseSum(uint32_t flags);
  TExpToken* ParseTerm(uint32_t flags);
  TExpToken* ParseUnary(uint32_t flags);
  TExpToken* ParsePrimary(uint32_t flags);
  // Reads a data type keyword and its size arguments into token (DataType,
  // SubType, Arguments[1] and [2]); without a type keyword raises unless optional.
  void ParseDataType(TExpToken* token, uint32_t flags, bool optional);

  // Raises the parser's error code with the message, the names and the context.
  [[noreturn]] void RaiseParseError(const std::string& message) const;
  // prefix + T + "' in " + C, the form of most messages (T the current token's text).
  [[noreturn]] void Expected(const std::string& prefix) const;
  // Past the keyword or token; anything else raises Expected(prefix).
  void ExpectKeyword(std::string_view keyword, const std::string& prefix);
  void ExpectToken(int kind, const std::string& prefix);

 private:
  char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  TExpToken* ParseName(uint32_t flags);
  TExpToken* ParseColumnAfterTable(const std::string& table, uint32_t flags);
  TExpToken* ParseNumber();
  TExpToken* ParseCharConstant();
  TExpToken* ParseFunction(uint32_t flags, bool& handled);
  TExpToken* ParseCurrentValue(int which, const std::string& name);
  TExpToken* ParseInPredicate(TExpToken* value, bool negated, const std::string& text,
                              uint32_t flags);

  std::string text_;
  bool hasText_ = false;
  size_t position_ = 0;
  size_t tokenStart_ = 0;
  size_t tokenEnd_ = 0;
  size_t markPosition_ = 0;
  size_t previousEnd_ = 0;
  int tokenKind_ = tkEnd;
};
