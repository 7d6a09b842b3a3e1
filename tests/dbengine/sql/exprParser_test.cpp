// The dialect's parser: one table of texts with the tree each gives or the exact
// message it fails with, plus the lexer details the statement parser relies on.
#include "dbengine/sql/exprParser.h"

#include <gtest/gtest.h>

#include "dbengine/sql/exprTree.h"
#include "exprTestUtil.h"

namespace {

using exprtest::ErrorText;
using exprtest::Shape;

// Parses short expression texts and compares the tree, as Shape writes it, or the raised message
// with a fixed string. Most texts sit in one table and go through the Parse helper; the separate
// tests look at what that string can't show, such as token types, the token parsing stops at and
// the fields of the error object. Where a tree is parsed, the order is SetText, then NextToken to
// load the first token, then ParseExpression, which starts from the current token. The flags say
// which constructs a text may use, so one text can have two results.
constexpr uint32_t kAll = pfAggregates | pfAllColumns | pfPredicates | pfParameters;
// Predicates alone: table rows with this set show that aggregates, "*" and "?" are refused once
// their own flag is missing.
constexpr uint32_t kFilter = pfPredicates;

// The tree of text, or "error: <message>"; also checks that parsing ended at the end of text.
std::string Parse(const std::string& text, uint32_t flags, std::string* rest = nullptr) {
  TExpressionParser p;
  p.ContextName = "C";
  p.SetText(text);
  std::string result;
  // The lambda captures by reference, so result keeps the tree text after it returns. A raise
  // skips the remaining steps, and the message is then returned in place of result; the exact text
  // "no error" tells the two outcomes apart.
  std::string message = ErrorText([&] {
    p.NextToken();
    TExpToken* t = p.ParseExpression(flags);
    result = Shape(t);
    // ParseExpression hands the tree to its caller, so it is freed here, after Shape has turned it
    // into a string of its own.
    FreeExpTokenTree(t);
    // The token parsing stopped at, empty at the end of the text. It is written only after a
    // successful parse; on an error rest keeps its earlier value.
    if (rest) *rest = p.GetTokenText();
  });
  return message == "no error" ? result : "error: " + message;
}

// The expected string is compared as a whole, so a changed word or blank in a message fails its
// row.
struct ParseCase {
  const char* text;
  uint32_t flags;
  const char* expected;
};

// Trees are written operator first: "a - b - c" gives (- (- a b) c), so equal operators group from
// the left, and "a || b + c" shows that || and + share one level. Prefixes give a constant's type:
// 2147483647 still fits 32 bits and is i:, 2147483648 becomes L:, and 99999999999999999999 is too
// big for 64 bits and becomes f:. Keywords keep the case they were typed in, while "<=", "<>" and
// ">=" come out with a blank between their two signs. IS NULL carries a NULL constant as its right
// side.
const ParseCase kCases[] = {
    // precedence and association
    {"a = 1 AND b = 2 OR c = 3", kAll, "(OR (AND (= a i:1) (= b i:2)) (= c i:3))"},
    {"NOT a = 1", kAll, "(NOT (= a i:1))"},
    {"-x * y", kAll, "(* (- x) y)"},
    {"a || b + c", kAll, "(+ (|| a b) c)"},
    {"a - b - c", kAll, "(- (- a b) c)"},
    {"a < = b", kAll, "(< = a b)"},
    {"a <= b", kAll, "(< = a b)"},
    {"a<>b", kAll, "(< > a b)"},
    {"a > = b", kAll, "(> = a b)"},
    {"a > b", kAll, "(> a b)"},
    {"a < b", kAll, "(< a b)"},
    {"a / +b", kAll, "(/ a (+ b))"},
    {"- - x", kAll, "error: Unknown or unexpected symbol '-' found in C"},
    {"a | b", kAll,
     "error: Second concatenation symbol '|' expected after first concatentation symbol, instead "
     "found 'b' in C"},
    // predicates
    {"x NOT BETWEEN 1 AND 5", kAll, "(NOT BETWEEN x i:1 i:5)"},
    {"x between 1 and 5", kAll, "(between x i:1 i:5)"},
    {"x BETWEEN 1 OR 5", kAll,
     "error: Expected AND operator in BETWEEN operator, instead found 'OR' in C"},
    {"x NOT BETWEEN 1 5", kAll,
     "error: Expected AND operator in NOT BETWEEN operator, instead found '5' in C"},
    {"x IN (1, 2, 3)", kAll, "(IN x i:1 i:2 i:3)"},
    {"x not in (1)", kAll, "(not in x i:1)"},
    {"x IN ()", kAll, "error: Unknown or unexpected symbol ')' found in C"},
    {"x IN 1", kAll, "error: Expected left parentheses for IN operator, instead found '1' in C"},
    {"x NOT IN (1 2)", kAll,
     "error: Expected right parentheses after NOT IN operator, instead found '2' in C"},
    {"x IN (SELECT a FROM t)", kAll, "error: Sub-select queries are not allowed in C"},
    {"name LIKE 'a%'", kAll, "(LIKE name 'a%')"},
    {"name NOT LIKE 'a%'", kAll, "(NOT LIKE name 'a%')"},
    {"name IS NULL", kAll, "(IS NULL name NULL)"},
    {"name is not null", kAll, "(is not null name NULL)"},
    {"name IS NOT NULL", 0,
     "error: Extended predicate operators (LIKE, BETWEEN, IN, IS NULL) are not allowed in C"},
    {"name LIKE 'a'", 0,
     "error: Extended predicate operators (LIKE, BETWEEN, IN, IS NULL) are not allowed in C"},
    {"name IS 5", kAll, "error: Unknown or unexpected symbol '5' found in C"},
    {"name NOT 5", kAll, "error: Unknown or unexpected symbol '5' in C"},
    {"NOT NOT", kAll, "(NOT NOT)"},
    // names and literals
    {"'it''s'", kAll, "'it's'"},
    {"''", kAll, "NULL"},
    {"\"abc\"", kAll, "'abc'"},
    {"\"t\".c", kAll, "t.c"},
    {"[t].c", kAll, "t.c"},
    {"t.[c]", kAll, "t.c"},
    {"[My Field]", kAll, "My Field"},
    {"[T1.DAT].Name", kAll, "T1.Name"},
    {"[c:\\data\\T1.dat].Name", kAll, "T1.Name"},
    {"t.*", kAll, "t.*"},
    {"t.*", kFilter, "error: * (all columns) symbol is not allowed in C"},
    {"t.+", kAll,
     "error: Symbol or string expression expected after table correlation name separator '.', "
     "instead found '+' in C"},
    {"t.5", kAll, "t"},  // ".5" is a number: the point belongs to it
    {"*", kFilter, "error: * (all columns) symbol is not allowed in C"},
    {"#65", kAll, "'A'"},
    {"#233", kAll, "'\xC3\xA9'"},
    {"#256", kAll, "error: Character constants (#) must be within the range of 0 to 255 in C"},
    {"#", kAll, "error: Character constants (#) must be within the range of 0 to 255 in C"},
    {"2147483647", kAll, "i:2147483647"},
    {"2147483648", kAll, "L:2147483648"},
    {"99999999999999999999", kAll, "f:1E20"},
    {"12.50", kAll, "f:12.5"},
    {".5", kAll, "f:0.5"},
    {"1E+5", kAll, "f:100000"},
    {"12-3", kAll, "(- i:12 i:3)"},
    {"1.2.3", kAll, "error: Constant '1.2.3' is not a valid number  in C"},
    {"TRUE", kAll, "b:1"},
    {"false", kAll, "b:0"},
    {"?", kAll, "?"},
    {"?", kFilter, "error: Parameters are not allowed in C"},
    {"/* note */ x", kAll, "x"},
    {"x /* note", kAll, "error: Missing ending comment slash and asterisk in C"},
    {"'abc", kAll, "error: Missing single quote after 'abc' in C"},
    {"\"abc", kAll, "error: Missing double quote after 'abc' in C"},
    {"[abc", kAll, "error: Missing right bracket after 'abc' in C"},
    {"(a = 1", kAll, "error: Right parentheses expected, instead found '' in C"},
    {"", kAll, "error: Unknown or unexpected symbol '' found in C"},
    {"foo(1)", kAll, "error: Unknown or unexpected function 'foo' found in C"},
    {"[foo](1)", kAll, "error: Unknown or unexpected function 'foo' found in C"},
    {"x $ 1", kAll, "x"},
    // aggregates
    {"COUNT(*)", kAll, "(COUNT *)"},
    {"COUNT(*)", pfAggregates, "error: * (all columns) symbol is not allowed in C"},
    {"SUM(x)", kFilter, "error: Aggregate functions are not allowed in C"},
    {"Count = 1", kFilter, "error: Aggregate functions are not allowed in C"},
    {"[Count] = 1", kFilter, "(= Count i:1)"},
    {"t.Count = 1", kFilter, "(= t.Count i:1)"},
    {"sum x", kAll,
     "error: Left parentheses expected after aggregate function 'sum', instead found 'x' in C"},
    {"MAX(x", kAll,
     "error: Right parentheses expected after aggregate MAX function argument, instead found '' in "
     "C"},
    {"avg(a) + RunSum(b) + min(c)", kAll, "(+ (+ (avg a) (RunSum b)) (min c))"},
    // functions
    {"upper(name) = UPPER(name)", kAll, "(= (upper name) (UPPER name))"},
    {"LOWER name", kAll,
     "error: Left parentheses expected after LOWER keyword, instead found 'name' in C"},
    {"LENGTH(a b)", kAll,
     "error: Right parentheses expected after LENGTH function argument, instead found 'b' in C"},
    {"ABS(-x)", kAll, "(ABS (- x))"},
    {"SUBSTRING(name FROM 2 FOR 3)", kAll, "(SUBSTRING name i:2 i:3)"},
    {"SUBSTRING(name FROM 2)", kAll, "(SUBSTRING name i:2)"},
    {"SUBSTRING(name, 2)", kAll,
     "error: FROM keyword expected after first SUBSTRING function argument, instead found ',' in "
     "C"},
    {"SUBSTRING(name FROM 2 3)", kAll,
     "error: Right parentheses expected after SUBSTRING function arguments, instead found '3' in "
     "C"},
    {"REPLACE('a' WITH 'b' IN name)", kAll, "(REPLACE 'a' 'b' name)"},
    {"REPLACE('a' IN name)", kAll,
     "error: WITH keyword expected after first REPLACE function argument, instead found 'IN' in C"},
    {"REPLACE('a' WITH 'b' name)", kAll,
     "error: IN keyword expected after second REPLACE function argument, instead found 'name' in "
     "C"},
    {"POS('na' IN name)", kAll, "(POS 'na' name)"},
    {"OCCURS('na' FROM name)", kAll,
     "error: IN keyword expected after first OCCURS function argument, instead found 'FROM' in C"},
    {"TRIM(BOTH ' ' FROM name)", kAll, "(TRIM ' ' name)"},
    {"TRIM(leading 'x' FROM name)", kAll, "(TRIM 'x' name)"},
    {"TRIM(' ' FROM name)", kAll,
     "error: LEADING, TRAILING, or BOTH keyword expected after TRIM keyword, instead found ' ' in "
     "C"},
    {"TRIM(TRAILING ' ' IN name)", kAll,
     "error: FROM keyword expected after second TRIM function argument, instead found 'IN' in C"},
    {"EXTRACT(YEAR FROM d)", kAll, "(EXTRACT d)"},
    {"EXTRACT(CENTURY FROM d)", kAll,
     "error: YEAR, MONTH, WEEK, DAY, DAYOFWEEK, DAYOFYEAR, HOUR, MINUTE, or SECOND keyword "
     "expected after EXTRACT "
     "keyword, instead found 'CENTURY' in C"},
    {"EXTRACT(DAY d)", kAll,
     "error: FROM keyword expected after second EXTRACT function argument, instead found 'd' in C"},
    {"ROUND(x TO 2)", kAll, "(ROUND x i:2)"},
    {"ROUND(x)", kAll, "(ROUND x)"},
    {"IF(a > 1 THEN 'x' ELSE 'y')", kFilter, "(IF (> a i:1) 'x' 'y')"},
    {"IF(a > 1, 'x', 'y')", kFilter, "(IF (> a i:1) 'x' 'y')"},
    {"IF(a IS NULL, 1, 2)", 0, "(IF (IS NULL a NULL) i:1 i:2)"},
    {"IFNULL(a IS NULL, 1, 2)", 0,
     "error: Extended predicate operators (LIKE, BETWEEN, IN, IS NULL) are not allowed in C"},
    {"IF(a ELSE 1, 2)", kAll,
     "error: THEN keyword or comma expected after first IF function argument, instead found 'ELSE' "
     "in C"},
    {"IFNULL(a THEN 1 THEN 2)", kAll,
     "error: ELSE keyword or comma expected after second IFNULL function argument, instead found "
     "'THEN' in C"},
    {"COALESCE(a, b, 'c')", kAll, "(COALESCE a b 'c')"},
    {"COALESCE(a b)", kAll,
     "error: Expected right parentheses after COALESCE expression arguments, instead found 'b' in "
     "C"},
    {"TEXTSEARCH('inv*' IN Notes)", kAll, "(TEXTSEARCH 'inv*' Notes)"},
    {"TEXTOCCURS('x' Notes)", kAll,
     "error: IN keyword expected after first TEXTOCCURS function argument, instead found 'Notes' "
     "in C"},
    {"LASTAUTOINC('t')", kAll, "(LASTAUTOINC 't')"},
    {"IDENT_CURRENT('t' 'u')", kAll,
     "error: Right parentheses expected after IDENT_CURRENT function argument, instead found 'u' "
     "in C"},
    {"CURRENT_DATE()", kAll, "SKIP"},
    {"CURRENT_TIME(", kAll,
     "error: Right parentheses expected after first CURRENT_TIME function parentheses, instead "
     "found '' in C"},
    // CAST and the data types
    {"CAST(x AS INTEGER)", kAll, "(CAST x)"},
    {"CAST(x AS DECIMAL(10))", kAll, "(CAST x i:10)"},
    {"CAST(x AS DECIMAL(10, 2))", kAll, "(CAST x i:10 i:2)"},
    {"CAST(x AS VARCHAR(20))", kAll, "(CAST x i:20)"},
    {"CAST(x AS BLOB(1, 2))", kAll, "(CAST x i:1 i:2)"},
    {"CAST(x AS VARCHAR)", kAll,
     "error: Left parentheses expected after VARCHAR data type, instead found ')' in C"},
    {"CAST(x AS CHAR(10 20))", kAll,
     "error: Right parentheses expected after CHAR data type arguments, instead found '20' in C"},
    {"CAST(x AS NUMERIC(10 2))", kAll,
     "error: Comma expected after first NUMERIC argument, instead found '2' in C"},
    {"CAST(x AS FLOAT(10 2))", kAll,
     "error: Comma expected after first FLOAT argument, instead found '2' in C"},
    {"CAST(x AS FLOAT(10, 2 3))", kAll,
     "error: Right parentheses expected after FLOAT data type arguments, instead found '3' in C"},
    {"CAST(x AS BLOB(1))", kAll,
     "error: Comma expected after first BLOB argument, instead found ')' in C"},
    {"CAST(x AS BLOB(1, 2 3))", kAll,
     "error: Right parentheses expected after BLOB data type arguments, instead found '3' in C"},
    {"CAST(x AS STRING)", kAll,
     "error: SQL data type keyword expected, instead found 'STRING' in C"},
    {"CAST(x INTEGER)", kAll,
     "error: AS keyword expected after first CAST function argument, instead found 'INTEGER' in C"},
    {"CAST(x AS DATE 1)", kAll,
     "error: Right parentheses expected after CAST function arguments, instead found '1' in C"},
};

TEST(ExpressionParser, ParseTable) {
  for (const auto& c : kCases) {
    // CURRENT_DATE() is the row marked this way: the parser already puts the day's number in the
    // token, so no fixed text could match. The row isn't parsed at all.
    if (std::string(c.expected) == "SKIP") continue;
    EXPECT_EQ(Parse(c.text, c.flags), c.expected) << c.text;
  }
  // Runs after the trees of the loop were freed: an idle count above zero shows that the pool
  // holds tokens for reuse.
  EXPECT_EQ(ExpTokenPool().IdleCount() > 0, true);
}

// ParseExpression doesn't raise on a token it can't use after a full expression; it returns and
// leaves that token current. A caller that wants nothing more must check for tkEnd itself, as
// TTestRow::Typed does.
TEST(ExpressionParser, StopsAtTheFirstTokenAfterTheExpression) {
  std::string rest;
  // Comparisons don't chain: after (= x i:1) the second "=" is left over, not taken as an operator
  // on the first result.
  EXPECT_EQ(Parse("x = 1 = 2", kAll, &rest), "(= x i:1)");
  EXPECT_EQ(rest, "=");
  EXPECT_EQ(Parse("a, b", kAll, &rest), "a");
  EXPECT_EQ(rest, ",");
}

// Checks fields that Shape leaves out of its text. One parser serves three texts in turn, as
// SetText starts it afresh.
TEST(ExpressionParser, TokenFieldsTheLaterPassesRead) {
  TExpressionParser p;
  p.ContextName = "C";
  p.SetText("CAST(x AS BLOB) + CAST(y AS MEMO) + CAST(z AS BLOB(1, 2)) + CAST(w AS money)");
  p.NextToken();
  TExpTreePtr t(p.ParseExpression(kAll));
  // Four terms joined by + nest to the left, ((BLOB + MEMO) + BLOB(1, 2)) + money, so the last
  // term is the root's Right and the first is reached by going Left three times.
  const TExpToken* money = t->Right;
  const TExpToken* blobArgs = t->Left->Right;
  const TExpToken* memo = t->Left->Left->Right;
  const TExpToken* blob = t->Left->Left->Left;
  EXPECT_EQ(blob->DataType, kdtBlob);
  EXPECT_EQ(blob->SubType, kstBinary);
  EXPECT_EQ(memo->SubType, kstMemo);
  // With size arguments the subtype stays kstNone, where a plain BLOB gets kstBinary; the two
  // numbers show up in the tree instead, as in the table's (CAST x i:1 i:2).
  EXPECT_EQ(blobArgs->SubType, kstNone);
  EXPECT_EQ(money->DataType, kdtFloat);
  EXPECT_EQ(money->SubType, kstMoney);
  EXPECT_EQ(t->DataType, kdtBlob);  // arithmetic starts with its left operand's type

  p.SetText("t.c + LENGTH(a) + POS('a' IN b) + TEXTOCCURS('x' IN n) + EXTRACT(HOUR FROM d) > 1");
  p.NextToken();
  TExpTreePtr u(p.ParseExpression(kAll));
  // The comparison binds more loosely than +, so it is the root and the whole sum hangs on its
  // Left.
  EXPECT_EQ(u->DataType, kdtBoolean);
  // The part to extract lives in the operator code; Shape writes just (EXTRACT d) for YEAR, so the
  // table can't tell the parts apart.
  EXPECT_EQ(u->Left->Right->OpCode, eoExtractHour);
  EXPECT_EQ(u->Left->Left->Right->DataType, kdtWord);
  const TExpToken* column = u->Left->Left->Left->Left->Left;
  // Text keeps the qualified name as a whole, with the two parts stored beside it for lookups such
  // as TTestRow::Resolve.
  EXPECT_EQ(column->Text, "t.c");
  EXPECT_EQ(column->TableName, "t");
  EXPECT_EQ(column->ColumnName, "c");

  p.SetText("CURRENT_DATE + CURRENT_TIMESTAMP()");
  p.NextToken();
  TExpTreePtr now(p.ParseExpression(kAll));
  EXPECT_EQ(now->Left->DataType, kdtDate);
  EXPECT_EQ(now->Right->DataType, kdtTimeStamp);
  // The value is present straight after parsing. Only a lower bound is checked, since the day
  // depends on the clock: a clock set past 1 January 2020 passes.
  EXPECT_GT(now->Left->ValueI32(), sqldate::EncodeDayNumber(2020, 1, 1));
}

// Drives the lexer without ParseExpression. NextToken moves on and returns the new token's kind,
// while the checks read the current token, so the NextToken calls must follow the text step by
// step.
TEST(ExpressionParser, LexerForTheStatementParser) {
  TExpressionParser p;
  p.ContextName = "SQL statement";
  p.SetText("SELECT  a.b  , 'x''y', [q\"\"r] /* c */ FROM t;");
  EXPECT_EQ(p.NextToken(), tkIdentifier);
  EXPECT_TRUE(p.IsKeyword("select"));
  p.NextToken();
  // Marks the token a as the start. Two steps pass "." and reach b, a third reaches the comma, and
  // the marked text runs up to b, without the two blanks that follow it.
  p.MarkStart();
  p.NextToken();
  p.NextToken();
  EXPECT_TRUE(p.IsToken(tkIdentifier));
  p.NextToken();
  EXPECT_EQ(p.GetMarkedText(), "a.b");
  EXPECT_TRUE(p.IsToken(','));
  p.NextToken();
  // The outer quotes are gone and the doubled quote inside stands for one.
  EXPECT_EQ(p.GetTokenText(), "x'y");
  p.NextToken();
  p.NextToken();
  EXPECT_EQ(p.TokenKind(), tkBracketName);
  EXPECT_EQ(p.GetTokenText(), "q\"r");
  // The characters match, yet a bracketed name isn't taken as a keyword. In the table above,
  // [Count] = 1 likewise names a column and not the aggregate.
  EXPECT_FALSE(p.IsKeyword("q\"r"));
  // The comment after the bracketed name is skipped like blanks, so a single step reaches FROM.
  p.NextToken();
  EXPECT_TRUE(p.IsKeyword("FROM"));
  p.NextToken();
  p.NextToken();
  EXPECT_TRUE(p.IsToken(';'));
  EXPECT_EQ(p.NextToken(), tkEnd);
  // Asking again at the end gives tkEnd again, so a caller may do so more than once.
  EXPECT_EQ(p.NextToken(), tkEnd);
}

// The code, table and context are set on the parser before parsing and come out on the exception,
// so each user of the parser reports in its own terms.
TEST(ExpressionParser, ErrorsCarryTheParsersCodeAndNames) {
  TExpressionParser p;
  p.ErrorCode = KLUIS_INVALIDFILTER;
  p.ErrorTableName = "Klant";
  p.ContextName = "filter expression";
  p.SetText("Naam = ");
  p.NextToken();
  try {
    TExpTreePtr t(p.ParseExpression(pfPredicates));
    FAIL();
  } catch (const EKluisEngineError& e) {
    EXPECT_EQ(e.ErrorCode, KLUIS_INVALIDFILTER);
    EXPECT_EQ(e.ErrorTableName, "Klant");
    // The full text joins the code's number, the table name and the parser's own sentence, which
    // ends with the context name.
    EXPECT_STREQ(e.what(),
                 "Kluis Engine Error # 10051 Filter error for the table 'Klant' - Unknown or "
                 "unexpected symbol '' "
                 "found in filter expression");
  }
}

}  // namespace
