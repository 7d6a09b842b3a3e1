// Lexer and expression parser of the SQL dialect.
#include "dbengine/sql/exprParser.h"

#include <ctime>

#include "dbengine/kluisUtils.h"
#include "dbengine/sql/exprFunctions.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprTree.h"
#include "dbengine/sql/sqlLiterals.h"
#include "platform/utf8.h"

namespace {

// Turns SQL text into TExpToken trees in one left-to-right pass. SetText loads the text and leaves
// no current token, so NextToken must run once before a parse routine is called. From then on
// NextToken keeps the kind and offsets of one current token, which the grammar routines inspect
// and step past. ParseExpression descends through OR, AND, NOT, predicates, sums, terms and signs
// to ParsePrimary, so the loosest operator ends up nearest the root. Unfinished nodes are held in
// a TExpTreePtr, because reading the next token or operand can raise.
constexpr size_t kMaxName = 255;

using kluis::IsDigit;
using kluis::IsIdentChar;
using kluis::IsIdentExtraChar;
using kluis::IsIdentStart;

// Used for column names, table names and error messages. The limit counts bytes, not characters,
// so utf8::FitBytes chooses the cut; a text of up to 255 bytes passes unchanged.
std::string Short(std::string s) {
  if (s.size() > kMaxName) s = s.substr(0, utf8::FitBytes(s, kMaxName));
  return s;
}

// Takes the node from PopExpToken and sets only its kind, operator and text; type, value and
// children are the caller's job. The caller owns the result until it is attached to a parent.
TExpToken* NewToken(uint8_t kind, uint8_t op, std::string text) {
  TExpToken* t = PopExpToken();
  t->Kind = kind;
  t->OpCode = op;
  t->Text = std::move(text);
  return t;
}

// Conditions are typed here at once, while arithmetic nodes only borrow a type from their left
// operand. The size of 2 matches the 16-bit value ParseFunction writes for TRUE and FALSE.
void SetBooleanType(TExpToken* t) {
  t->DataType = kdtBoolean;
  t->DataSize = 2;
}

}  // namespace

// ---------------------------------------------------------------- lexer

void TExpressionParser::ReleaseText() {
  text_.clear();
  hasText_ = false;
  // These are offsets into text_, so they have to be cleared together with it; an old offset would
  // point into, or past, the next text.
  position_ = tokenStart_ = tokenEnd_ = markPosition_ = previousEnd_ = 0;
  tokenKind_ = tkEnd;
}

void TExpressionParser::SetText(std::string_view s) {
  ReleaseText();
  // A zero byte ends the text, as it does for the zero-terminated copy.
  size_t end = s.find('\0');
  // When there is no zero byte, find answers npos and substr takes the whole view.
  text_.assign(s.substr(0, end));
  hasText_ = true;
}

// Blanks are the bytes 1 to 32, so tabs and line breaks count too. The cast matters where char is
// signed: a UTF-8 byte above 127 would otherwise compare as negative.
void TExpressionParser::SkipBlanks() {
  while (position_ < text_.size() && static_cast<uint8_t>(text_[position_]) >= 1 &&
         static_cast<uint8_t>(text_[position_]) <= 32)
    ++position_;
}

// Loops because a comment may be followed by more blanks and further comments. On return position_
// is at the start of a token or at the end of the text.
void TExpressionParser::SkipBlanksAndComments() {
  for (;;) {
    SkipBlanks();
    if (At(position_) != '/' || At(position_ + 1) != '*') return;
    size_t close = text_.find("*/", position_ + 2);
    if (close == std::string::npos)
      RaiseParseError("Missing ending comment slash and asterisk in " + ContextName);
    position_ = close + 2;
  }
}

int TExpressionParser::NextToken() {
  // Recorded before blanks and comments are skipped, so it is the exact end of the token being
  // left. GetMarkedText relies on this to cut without trailing blanks.
  previousEnd_ = position_;
  SkipBlanksAndComments();
  tokenStart_ = position_;
  char c = At(position_);
  // Scans from the opening delimiter to its partner. A doubled quote is content: for 'it''s' the
  // quotes at offsets 3 and 4 are stepped over as a pair, the one at offset 6 closes, and
  // tokenEnd_ becomes 7. A right bracket has no doubled form, so the first one closes the name.
  auto scanDelimited = [&](char close, int kind, const char* what) {
    size_t i = position_ + 1;
    for (;;) {
      if (i >= text_.size()) {
        RaiseParseError(std::string("Missing ") + what + " after '" + text_.substr(position_ + 1) +
                        "'" + " in " + ContextName);
      }
      if (text_[i] == close) {
        if (close != ']' && At(i + 1) == close) {
          i += 2;
          continue;
        }
        break;
      }
      ++i;
    }
    tokenEnd_ = i + 1;
    position_ = tokenEnd_;
    tokenKind_ = kind;
  };
  // At answers zero past the end and SetText lets no zero byte in, so this means the end of the
  // text. position_ does not move, and further calls keep answering tkEnd.
  if (c == '\0') {
    tokenKind_ = tkEnd;
  } else if (IsIdentStart(c)) {
    ++position_;
    while (IsIdentChar(At(position_)) || IsIdentExtraChar(At(position_)))
      ++position_;
    tokenKind_ = tkIdentifier;
  } else if (c == '#') {
    // The digits may be missing or too many here; ParseCharConstant checks the count and the
    // range.
    ++position_;
    while (IsDigit(At(position_)))
      ++position_;
    tokenKind_ = tkCharConstant;
  } else if (c == '\'') {
    scanDelimited('\'', tkSingleQuoted, "single quote");
  } else if (c == '"') {
    scanDelimited('"', tkDoubleQuoted, "double quote");
  } else if (c == '[') {
    scanDelimited(']', tkBracketName, "right bracket");
  } else if (IsDigit(c) || (c == '.' && IsDigit(At(position_ + 1)))) {
    // A leading point settles the kind at once. Otherwise the digits are read first, and a point,
    // E or e after them turns the integer into a decimal.
    bool decimal = c == '.';
    if (!decimal) {
      while (IsDigit(At(position_)))
        ++position_;
      char n = At(position_);
      decimal = n == '.' || n == 'E' || n == 'e';
    }
    if (decimal) {
      // Digits, points and exponents run together: 1.2.3 is one (bad) number.
      bool allowPoint = c == '.' ? false : true;
      // After a leading point no other point is taken, so ".5.3" gives the two tokens ".5" and
      // ".3".
      if (c == '.') ++position_;
      for (;;) {
        char n = At(position_);
        if (IsDigit(n) || (n == '.' && allowPoint)) {
          ++position_;
        } else if (n == 'E' || n == 'e') {
          ++position_;
          // A sign belongs to the number only directly after the exponent letter: "2E-1" is one
          // token, while "2-1" is an integer, a minus and an integer.
          if (At(position_) == '+' || At(position_) == '-') ++position_;
        } else {
          break;
        }
      }
      tokenKind_ = tkDecimal;
    } else {
      tokenKind_ = tkInteger;
    }
  } else {
    ++position_;
    // The kind is the character's own code, which is what lets callers write IsToken('('). It
    // cannot collide with the named kinds 1 to 7, because bytes up to 32 have already been skipped
    // as blanks.
    tokenKind_ = static_cast<uint8_t>(c);
  }
  return tokenKind_;
}

// Valid until the next NextToken call, and only while position_ still stands at the token's end:
// tokenEnd_ is set for delimited tokens alone. At the end of the text the slice is empty, so
// messages then show an empty pair of quotes.
std::string TExpressionParser::GetTokenText() const {
  const std::string_view text(text_);
  if (tokenKind_ < tkBracketName || tokenKind_ > tkDoubleQuoted)
    return kluis::UndoubleQuotes(' ', text.substr(tokenStart_, position_ - tokenStart_));
  // A bracketed name undoubles both quote kinds, a quoted text its own quote.
  const char quote = tokenKind_ == tkSingleQuoted ? '\'' : tokenKind_ == tkDoubleQuoted ? '"' : ' ';
  // Leaves out both delimiters: the start moves by one and the length shrinks by two.
  return kluis::UndoubleQuotes(quote, text.substr(tokenStart_ + 1, tokenEnd_ - tokenStart_ - 2));
}

// Depends on the order of TLexTokenKind, where the identifier, bracketed and two quoted kinds are
// the consecutive values 1 to 4.
bool TExpressionParser::IsNameToken() const {
  return tokenKind_ >= tkIdentifier && tokenKind_ <= tkDoubleQuoted;
}

// Only a bare identifier can be a keyword, so [AND] or "AND" stays a name or a text. The
// comparison uses the slice in place and does not copy it.
bool TExpressionParser::IsKeyword(std::string_view keyword) const {
  return tokenKind_ == tkIdentifier &&
         SameKeyword(std::string_view(text_).substr(tokenStart_, position_ - tokenStart_), keyword);
}

// Answers the source from the token at MarkStart to the end of the token before the current one.
// With "a + b , c" marked at a and the comma current, previousEnd_ is 5 and the result is "a + b".
std::string TExpressionParser::GetMarkedText() const {
  // Nothing has been passed since the mark. Without this test the unsigned subtraction below would
  // wrap around.
  if (markPosition_ >= previousEnd_) return std::string();
  return kluis::RemoveLineBreaks(
      std::string_view(text_).substr(markPosition_, previousEnd_ - markPosition_));
}

void TExpressionParser::RaiseParseError(const std::string& message) const {
  TEngineErrorContext c;
  c.database = ErrorDatabaseName;
  c.table = ErrorTableName;
  // Messages can quote the whole rest of the statement, as the missing-quote one does, hence the
  // cut.
  c.text = Short(message);
  RaiseEngineError(ErrorCode, c);
}

// The prefix must end with an opening quote, which is closed here after the token's text.
void TExpressionParser::Expected(const std::string& prefix) const {
  RaiseParseError(prefix + GetTokenText() + "'" + " in " + ContextName);
}

void TExpressionParser::ExpectKeyword(std::string_view keyword, const std::string& prefix) {
  if (!IsKeyword(keyword)) Expected(prefix);
  NextToken();
}

void TExpressionParser::ExpectToken(int kind, const std::string& prefix) {
  if (!IsToken(kind)) Expected(prefix);
  NextToken();
}

// ---------------------------------------------------------------- grammar

TExpToken* TExpressionParser::ParseExpression(uint32_t flags) {
  TExpTreePtr left(ParseAnd(flags));
  // The loop makes the operator left-associative: a OR b OR c becomes (a OR b) OR c. ParseAnd,
  // ParseSum and ParseTerm build their chains the same way.
  while (IsKeyword("OR")) {
    TExpTreePtr op(NewToken(ekBinaryOperator, eoOr, GetTokenText()));
    SetBooleanType(op.get());
    NextToken();
    // The finished left side moves into op before the right side is read, so if that raises,
    // releasing op releases both.
    op->Left = left.release();
    op->Right = ParseAnd(flags);
    left = std::move(op);
  }
  return left.release();
}

TExpToken* TExpressionParser::ParseAnd(uint32_t flags) {
  TExpTreePtr left(ParseNot(flags));
  while (IsKeyword("AND")) {
    TExpTreePtr op(NewToken(ekBinaryOperator, eoAnd, GetTokenText()));
    SetBooleanType(op.get());
    NextToken();
    op->Left = left.release();
    op->Right = ParseNot(flags);
    left = std::move(op);
  }
  return left.release();
}

TExpToken* TExpressionParser::ParseNot(uint32_t flags) {
  if (!IsKeyword("NOT")) return ParsePredicate(flags);
  TExpTreePtr op(NewToken(ekUnaryOperator, eoNot, GetTokenText()));
  SetBooleanType(op.get());
  NextToken();
  // The operand is a whole predicate but not an AND chain: NOT a = b AND c reads as (NOT (a = b))
  // AND c.
  op->Left = ParsePredicate(flags);
  return op.release();
}

// Reads one sum and at most one comparison or predicate after it. In a < b < c the second "<" is
// left as the current token for the caller to deal with.
TExpToken* TExpressionParser::ParsePredicate(uint32_t flags) {
  TExpTreePtr value(ParseSum(flags));
  // Call this only once the current token is past the operator, because it reads the right operand
  // straight away. It takes the left operand out of value.
  auto comparison = [&](uint8_t op, std::string text) {
    TExpTreePtr node(NewToken(ekBinaryOperator, op, std::move(text)));
    SetBooleanType(node.get());
    node->Left = value.release();
    node->Right = ParseSum(flags);
    return node.release();
  };
  if (IsToken('=')) {
    NextToken();
    return comparison(eoEqual, "=");
  }
  if (IsToken('<')) {
    NextToken();
    // The lexer delivers "<" and ">" as separate tokens, so "<>" and "< >" are accepted alike, and
    // the node's text has the blank in both cases. The same holds for "<=" and ">=".
    if (IsToken('>')) {
      NextToken();
      return comparison(eoNotEqual, "< >");
    }
    if (IsToken('=')) {
      NextToken();
      return comparison(eoLessOrEqual, "< =");
    }
    return comparison(eoLess, "<");
  }
  if (IsToken('>')) {
    NextToken();
    if (IsToken('=')) {
      NextToken();
      return comparison(eoGreaterOrEqual, "> =");
    }
    return comparison(eoGreater, ">");
  }
  bool negated = false;
  std::string notText;
  // A NOT found here follows a value, as in x NOT LIKE y; a leading NOT was taken by ParseNot.
  if (IsKeyword("NOT") || IsKeyword("LIKE") || IsKeyword("BETWEEN") || IsKeyword("IN") ||
      IsKeyword("IS")) {
    if (!(flags & pfPredicates))
      RaiseParseError(
          "Extended predicate operators (LIKE, BETWEEN, IN, IS NULL) are not allowed in " +
          ContextName);
  } else {
    // No operator follows, so the sum itself is the result, for example a plain column or a
    // boolean constant.
    return value.release();
  }
  if (IsKeyword("NOT")) {
    negated = true;
    notText = GetTokenText() + " ";
    NextToken();
    // Only these three take NOT in front. IS carries its NOT behind it and is handled further
    // down.
    if (!IsKeyword("LIKE") && !IsKeyword("BETWEEN") && !IsKeyword("IN"))
      RaiseParseError("Unknown or unexpected symbol '" + GetTokenText() + "'" + " in " +
                      ContextName);
  }
  std::string word = GetTokenText();
  std::string text = notText + word;
  if (IsKeyword("LIKE")) {
    NextToken();
    TExpTreePtr node(NewToken(ekPredicate, negated ? eoNotLike : eoLike, text));
    SetBooleanType(node.get());
    node->SetArgument(0, value.release());
    node->SetArgument(1, ParseSum(flags));
    return node.release();
  }
  if (IsKeyword("BETWEEN")) {
    NextToken();
    TExpTreePtr node(NewToken(ekPredicate, negated ? eoNotBetween : eoBetween, text));
    SetBooleanType(node.get());
    node->SetArgument(0, value.release());
    node->SetArgument(1, ParseSum(flags));
    // The bounds are read with ParseSum, which stops at AND, so this AND belongs to BETWEEN. In x
    // BETWEEN 1 AND 5 AND y only the second AND reaches the loop in ParseAnd.
    ExpectKeyword("AND", std::string("Expected AND operator in ") +
                             (negated ? "NOT BETWEEN" : "BETWEEN") + " operator, instead found '");
    node->SetArgument(2, ParseSum(flags));
    return node.release();
  }
  if (IsKeyword("IN")) {
    NextToken();
    // Ownership of the value passes with the call; ParseInPredicate holds it before doing anything
    // that can raise.
    return ParseInPredicate(value.release(), negated, text, flags);
  }
  // IS NULL, IS NOT NULL
  NextToken();
  bool isNot = false;
  if (IsKeyword("NOT")) {
    isNot = true;
    text += " " + GetTokenText();
    NextToken();
  }
  if (!IsKeyword("NULL"))
    RaiseParseError("Unknown or unexpected symbol '" + GetTokenText() + "'" + " found in " +
                    ContextName);
  text += " " + GetTokenText();
  // IS NULL gets no operator of its own: it becomes an equality, or inequality, with a null
  // constant. The tree for x = NULL has the same shape and operator code and differs only in the
  // operator's text.
  TExpTreePtr null(NewToken(ekConstant, eoNone, GetTokenText()));
  null->IsNull = true;
  NextToken();
  TExpTreePtr node(NewToken(ekBinaryOperator, isNot ? eoNotEqual : eoEqual, text));
  SetBooleanType(node.get());
  node->Left = value.release();
  node->Right = null.release();
  return node.release();
}

TExpToken* TExpressionParser::ParseInPredicate(TExpToken* value, bool negated,
                                               const std::string& text, uint32_t flags) {
  TExpTreePtr held(value);
  std::string name = negated ? "NOT IN" : "IN";
  ExpectToken('(', "Expected left parentheses for " + name + " operator, instead found '");
  if (IsKeyword("SELECT")) {
    // Both are needed: the flag permits a sub-select in this context, and the owner is what parses
    // and keeps the query.
    if (!(flags & pfSubSelects) || Owner == nullptr)
      RaiseParseError("Sub-select queries are not allowed in " + ContextName);
    TExpTreePtr node(NewToken(ekPredicate, negated ? eoNotInSelect : eoInSelect, text));
    SetBooleanType(node.get());
    node->SetArgument(0, held.release());
    TExpToken* sub = NewToken(ekSubSelect, eoNone, GetTokenText());
    // The token joins the tree before the owner is called, so an error inside the sub-select
    // releases it along with the node.
    node->SetArgument(1, sub);
    // The owner reads from this same parser and stops at the closing parenthesis, which the next
    // line then checks.
    sub->SubQuery = Owner->ParseSubSelect(*this);
    ExpectToken(')', "Expected right parentheses for " + name + " operator, instead found '");
    return node.release();
  }
  TExpTreePtr node(NewToken(ekPredicate, negated ? eoNotIn : eoIn, text));
  SetBooleanType(node.get());
  node->SetArgument(0, held.release());
  // At least one item is required: for IN () the right parenthesis reaches ParsePrimary, which
  // rejects it.
  node->SetArgument(1, ParseSum(flags));
  while (IsToken(',')) {
    NextToken();
    // Argument 0 is the tested value and the items follow it, so x IN (1, 2, 3) fills arguments 0
    // to 3.
    node->SetArgument(node->ArgumentCount(), ParseSum(flags));
  }
  ExpectToken(')', "Expected right parentheses after " + name + " operator, instead found '");
  return node.release();
}

// Handles +, - and || at one level, grouping from the left: 10 - 4 - 3 is (10 - 4) - 3, which is
// 3.
TExpToken* TExpressionParser::ParseSum(uint32_t flags) {
  TExpTreePtr left(ParseTerm(flags));
  for (;;) {
    uint8_t op;
    std::string text;
    if (IsToken('+')) {
      op = eoAdd;
      text = "+";
    } else if (IsToken('-')) {
      op = eoSubtract;
      text = "-";
    } else if (IsToken('|')) {
      // The lexer has no double-bar token, so the first bar is passed here and the second must
      // follow. The NextToken shared by the three operators then passes the second.
      NextToken();
      if (!IsToken('|'))
        Expected(
            "Second concatenation symbol '|' expected after first concatentation symbol, instead "
            "found '");
      // Concatenation uses the operator code of addition, so only the node's text tells the two
      // apart after parsing.
      op = eoAdd;
      text = "||";
    } else {
      return left.release();
    }
    NextToken();
    TExpTreePtr node(NewToken(ekBinaryOperator, op, text));
    // Copied before left is released, since the pointer is empty afterwards. The right operand
    // plays no part in this type.
    node->DataType = left->DataType;
    node->Left = left.release();
    node->Right = ParseTerm(flags);
    left = std::move(node);
  }
}

// Binds tighter than ParseSum because that routine takes its operands from here: 2 + 3 * 4 becomes
// a sum whose right side is the product.
TExpToken* TExpressionParser::ParseTerm(uint32_t flags) {
  TExpTreePtr left(ParseUnary(flags));
  while (IsToken('*') || IsToken('/')) {
    // Kind and text are taken from the operator while it is still the current token, so NextToken
    // has to come after.
    TExpTreePtr node(
        NewToken(ekBinaryOperator, IsToken('*') ? eoMultiply : eoDivide, GetTokenText()));
    NextToken();
    node->DataType = left->DataType;
    node->Left = left.release();
    node->Right = ParseUnary(flags);
    left = std::move(node);
  }
  return left.release();
}

TExpToken* TExpressionParser::ParseUnary(uint32_t flags) {
  if (!IsToken('+') && !IsToken('-')) return ParsePrimary(flags);
  TExpTreePtr node(
      NewToken(ekUnaryOperator, IsToken('+') ? eoUnaryPlus : eoNegate, GetTokenText()));
  NextToken();
  // The operand is a single primary, so -a * b is (-a) * b and a second sign in a row is rejected.
  // The sign stays a node of its own and is not folded into a constant.
  node->Left = ParsePrimary(flags);
  node->DataType = node->Left->DataType;
  return node.release();
}

TExpToken* TExpressionParser::ParsePrimary(uint32_t flags) {
  switch (tokenKind_) {
    case tkIdentifier: {
      // Function names are tried before column names. When handled comes back false no token has
      // been passed, and ParseName reads the same identifier. A bracketed name skips the function
      // lookup.
      bool handled = false;
      TExpToken* f = ParseFunction(flags, handled);
      if (handled) return f;
      return ParseName(flags);
    }
    case tkBracketName:
      return ParseName(flags);
    case tkSingleQuoted:
    case tkDoubleQuoted: {
      std::string text = GetTokenText();
      NextToken();
      // A quoted text before a point is a table name, as in "orders".total; anywhere else, both
      // kinds of quotes give a string constant.
      if (IsToken('.')) return ParseColumnAfterTable(text, flags);
      TExpToken* t = NewToken(ekConstant, eoNone, text);
      t->DataType = kdtString;
      t->PutText(text);
      return t;
    }
    case tkCharConstant:
      return ParseCharConstant();
    case tkInteger:
    case tkDecimal:
      return ParseNumber();
    case '(': {
      NextToken();
      // Parentheses leave no node behind; the grouping survives as the shape of the tree.
      TExpTreePtr inner(ParseExpression(flags));
      ExpectToken(')', "Right parentheses expected, instead found '");
      return inner.release();
    }
    case '*': {
      // An asterisk gets here only where an operand should start, since ParseTerm takes the
      // multiplying one after an operand.
      if (!(flags & pfAllColumns))
        RaiseParseError("* (all columns) symbol is not allowed in " + ContextName);
      TExpTreePtr t(NewToken(ekColumn, eoNone, "*"));
      t->ColumnName = "*";
      NextToken();  // may raise: the token is held until then
      return t.release();
    }
    case '?': {
      if (!(flags & pfParameters)) RaiseParseError("Parameters are not allowed in " + ContextName);
      TExpTreePtr t(NewToken(ekConstant, eoNone, "?"));
      t->IsParameter = true;
      NextToken();
      // Registered only after NextToken has succeeded; if that raised, the owner would be left
      // with a pointer to a released token.
      if (Owner) Owner->AddParameter(t.get());
      return t.release();
    }
    default:
      RaiseParseError("Unknown or unexpected symbol '" + GetTokenText() + "'" + " found in " +
                      ContextName);
  }
}

TExpToken* TExpressionParser::ParseName(uint32_t flags) {
  std::string name = GetTokenText();
  NextToken();
  // Known functions were recognised before this point, so a parenthesis after the name means no
  // function was found for it.
  if (IsToken('('))
    RaiseParseError("Unknown or unexpected function '" + name + "'" + " found in " + ContextName);
  if (IsToken('.')) return ParseColumnAfterTable(name, flags);
  TExpToken* t = NewToken(ekColumn, eoNone, name);
  // The column name is limited to 255 bytes, while the node's text keeps the full spelling.
  t->ColumnName = Short(name);
  return t;
}

TExpToken* TExpressionParser::ParseColumnAfterTable(const std::string& table, uint32_t flags) {
  NextToken();  // past the point
  std::string column;
  if (IsNameToken()) {
    column = GetTokenText();
  } else if (IsToken('*')) {
    if (!(flags & pfAllColumns))
      RaiseParseError("* (all columns) symbol is not allowed in " + ContextName);
    column = "*";
  } else {
    Expected(
        "Symbol or string expression expected after table correlation name separator '.', instead "
        "found '");
  }
  NextToken();
  TExpToken* t = NewToken(ekColumn, eoNone, table + "." + column);
  t->ColumnName = Short(column);
  // The table part is normalised through ExtractTableName before it is shortened; the node's text
  // keeps it as written.
  t->TableName = Short(kluis::ExtractTableName(table, ".DAT"));
  return t;
}

TExpToken* TExpressionParser::ParseCharConstant() {
  std::string digits = GetTokenText().substr(1);
  // The value -1 stands when there are no digits or more than three, so those cases fail the range
  // test as well, and std::stoi never sees a number it cannot hold. "#65" gives "A"; "#300" and
  // "#0065" both raise.
  int32_t code = -1;
  if (!digits.empty() && digits.size() <= 3) code = std::stoi(digits);
  if (code < 0 || code > 255)
    RaiseParseError(std::string("Character constants (#) must be within the range of ") + "0" +
                    " to " + "255" + " in " + ContextName);
  // Runs before the node is created, because the plain pointer below would be lost if it raised.
  NextToken();
  // Codes 128..255 are the Latin-1 characters of those code points.
  TExpToken* t = NewToken(ekConstant, eoNone, digits);
  t->DataType = kdtString;
  t->PutText(code == 0 ? std::string() : utf8::Encode(static_cast<char32_t>(code)));
  if (code == 0) t->SetDataSize(2);
  return t;
}

TExpToken* TExpressionParser::ParseNumber() {
  std::string text = GetTokenText();
  TExpTreePtr t(NewToken(ekConstant, eoNone, text));
  int64_t i;
  double f;
  // Digits that ParseSqlInteger refuses are still tried as a float below. The kind is tested here,
  // so NextToken waits until the end.
  if (tokenKind_ == tkInteger && sqldate::ParseSqlInteger(text, i)) {
    // The smallest fitting type is used: 2147483647 is a 4-byte integer, 2147483648 a large
    // integer. The sign is not part of the constant, so -2147483648 is a negated large integer.
    if (i >= INT32_MIN && i <= INT32_MAX) {
      t->DataType = kdtInteger;
      t->SetDataSize(4);
      t->PutI32(static_cast<int32_t>(i));
    } else {
      t->DataType = kdtLargeInt;
      t->SetDataSize(8);
      t->PutI64(i);
    }
  } else if (sqldate::ParseSqlFloat(text, f)) {
    t->DataType = kdtFloat;
    t->SetDataSize(8);
    t->PutF64(f);
  } else {
    RaiseParseError("Constant '" + text + "'" + " is not a valid number " + " in " + ContextName);
  }
  NextToken();
  return t.release();
}

// The clock is read while parsing and the result is stored as a constant, so evaluating the tree
// later, for many rows, sees one fixed moment. Two occurrences in a text read the clock
// separately.
TExpToken* TExpressionParser::ParseCurrentValue(int which, const std::string& name) {
  TExpTreePtr t(NewToken(ekConstant, eoNone, GetTokenText()));
  NextToken();
  // The parentheses are optional, but once opened they must be empty.
  if (IsToken('(')) {
    NextToken();
    ExpectToken(')', "Right parentheses expected after first " + name +
                         " function parentheses, instead found '");
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0, hence the two corrections.
  int32_t day = sqldate::EncodeDayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // Milliseconds since local midnight: 13:05:30 gives 47130 seconds, so 47130000. A leap second
  // reported as 60 is held at 59, which keeps the value within the day.
  int32_t ms = ((local.tm_hour * 60 + local.tm_min) * 60 + std::min(local.tm_sec, 59)) * 1000;
  if (which == 0) {
    t->DataType = kdtDate;
    t->SetDataSize(4);
    t->PutI32(day);
  } else if (which == 1) {
    t->DataType = kdtTime;
    t->SetDataSize(4);
    t->PutI32(ms);
  } else {
    t->DataType = kdtTimeStamp;
    t->SetDataSize(8);
    // The day is converted to double before multiplying, as the milliseconds of many days do not
    // fit 32 bits.
    t->PutF64(static_cast<double>(day) * sqldate::kMsPerDay + ms);
  }
  return t.release();
}

// Recognises literal keywords first, then the current date and time values, then the function
// table. With handled false it returns nil and leaves the current token untouched.
TExpToken* TExpressionParser::ParseFunction(uint32_t flags, bool& handled) {
  handled = true;
  if (IsKeyword("TRUE") || IsKeyword("FALSE")) {
    TExpTreePtr t(NewToken(ekConstant, eoNone, GetTokenText()));
    t->DataType = kdtBoolean;
    t->SetDataSize(2);
    // Asks for the keyword again, so it must run before NextToken moves on.
    t->PutU16(IsKeyword("TRUE") ? 1 : 0);
    NextToken();
    return t.release();
  }
  if (IsKeyword("NULL")) {
    TExpTreePtr t(NewToken(ekConstant, eoNone, GetTokenText()));
    // The constant gets no data type here; only the null mark is set.
    t->IsNull = true;
    NextToken();
    return t.release();
  }
  if (IsKeyword("CURRENT_DATE")) return ParseCurrentValue(0, "CURRENT_DATE");
  if (IsKeyword("CURRENT_TIME")) return ParseCurrentValue(1, "CURRENT_TIME");
  if (IsKeyword("CURRENT_TIMESTAMP")) return ParseCurrentValue(2, "CURRENT_TIMESTAMP");

  const std::string written = GetTokenText();
  const TExprFunction* fn = FunctionNamed(written);
  if (fn == nullptr) {
    handled = false;
    return nullptr;
  }
  TExpTreePtr t(NewToken(ekFunction, fn->OpCode, written));
  // A provisional type from the table entry, which stands until the type checker sets the real
  // one.
  t->DataType = fn->ParsedType;
  // The current token is still the function's name, as ReadArguments expects. It may also change
  // the operator code to a variant, as for TRIM and EXTRACT.
  fn->ReadArguments(*this, t.get(), flags, *fn);
  return t.release();
}

void TExpressionParser::ParseDataType(TExpToken* token, uint32_t flags, bool optional) {
  struct TTypeKeyword {
    const char* name;
    uint8_t type;
    uint8_t subType;
    int sizes;  // 0 none, 1 optional (p [, s]), 2 required (length), 3 optional BLOB (a, b)
  };
  static const TTypeKeyword kTypes[] = {
      {"SMALLINT", kdtSmallInt, 0, 0},
      {"WORD", kdtWord, 0, 0},
      {"INTEGER", kdtInteger, 0, 0},
      {"INT", kdtInteger, 0, 0},
      {"LARGEINT", kdtLargeInt, 0, 0},
      {"AUTOINC", kdtInteger, kstAutoInc, 0},
      {"DECIMAL", kdtBcd, 0, 1},
      {"NUMERIC", kdtBcd, 0, 1},
      {"FLOAT", kdtFloat, 0, 1},
      {"MONEY", kdtFloat, kstMoney, 0},
      {"CHARACTER", kdtString, 0, 2},
      {"CHAR", kdtString, 0, 2},
      {"VARCHAR", kdtString, 0, 2},
      {"BYTES", kdtBytes, 0, 2},
      {"VARBYTES", kdtBytes, 0, 2},
      {"BINARY", kdtBytes, 0, 2},
      {"VARBINARY", kdtBytes, 0, 2},
      {"DATE", kdtDate, 0, 0},
      {"TIME", kdtTime, 0, 0},
      {"TIMESTAMP", kdtTimeStamp, 0, 0},
      {"BOOLEAN", kdtBoolean, 0, 0},
      {"BOOL", kdtBoolean, 0, 0},
      {"BIT", kdtBoolean, 0, 0},
      {"BLOB", kdtBlob, kstBinary, 3},
      {"LONGVARBINARY", kdtBlob, kstBinary, 0},
      {"LONGVARCHAR", kdtBlob, kstMemo, 0},
      {"MEMO", kdtBlob, kstMemo, 0},
      {"GRAPHIC", kdtBlob, kstGraphic, 0},
  };
  const TTypeKeyword* kw = nullptr;
  // Runs through the whole table without stopping; the names are distinct, so at most one entry
  // matches.
  for (const auto& k : kTypes)
    if (IsKeyword(k.name)) kw = &k;
  if (kw == nullptr) {
    // The token is unchanged and nothing has been passed, so the caller can go on at the same
    // place.
    if (optional) return;
    Expected("SQL data type keyword expected, instead found '");
  }
  // Messages show the table's capital spelling, whatever case the text used.
  const std::string type = kw->name;
  token->DataType = kw->type;
  token->SubType = kw->subType;
  NextToken();
  switch (kw->sizes) {
    case 1:  // DECIMAL, NUMERIC, FLOAT: optional (precision [, scale])
      if (!IsToken('(')) break;
      NextToken();
      // Sizes go to arguments 1 and 2, and argument 0 is left alone. ParsePrimary accepts any
      // single operand, so whether it is a usable number is not checked here.
      token->SetArgument(1, ParsePrimary(flags));
      if (IsToken(',')) {
        NextToken();
        token->SetArgument(2, ParsePrimary(flags));
      } else if (!IsToken(')')) {
        Expected("Comma expected after first " + type + " argument, instead found '");
      }
      ExpectToken(')', "Right parentheses expected after " + type +
                           " data type arguments, instead found '");
      break;
    case 2:  // string and byte types: required (length)
      ExpectToken('(', "Left parentheses expected after " + type + " data type, instead found '");
      token->SetArgument(1, ParsePrimary(flags));
      ExpectToken(')', "Right parentheses expected after " + type +
                           " data type arguments, instead found '");
      break;
    case 3:  // BLOB: optional (a, b), both required once opened
      if (!IsToken('(')) break;
      // Plain BLOB keeps the binary subtype from the table. With parentheses the subtype is reset,
      // and the two arguments carry what was written.
      token->SubType = kstNone;
      NextToken();
      token->SetArgument(1, ParsePrimary(flags));
      ExpectToken(',', "Comma expected after first BLOB argument, instead found '");
      token->SetArgument(2, ParsePrimary(flags));
      ExpectToken(')',
                  "Right parentheses expected after BLOB data type arguments, instead found '");
      break;
    default:
      break;
  }
}
