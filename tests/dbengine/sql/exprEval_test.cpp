// Evaluation: one table of expressions with the value each gives for the test
// row (or NULL, or the error), covering operators, predicates, functions and
// CAST, plus the order in which AND, OR and COALESCE evaluate.
#include "dbengine/sql/exprEval.h"

#include <gtest/gtest.h>

#include <map>

#include "exprTestRow.h"

namespace {

using exprtest::TTestRow;

// Takes expressions from text to value: a text is parsed and typed into a tree, the tree is
// evaluated against a test row, and the resulting token is written as a short string to compare.
// Column values are fetched during evaluation through a reader function that gets the row, which
// lets a test count the reads or leave the reader out. The table of cases serves two tests, one
// with plain evaluation and one that reuses its tokens. Later tests replace the parser's owner to
// supply sub-queries and to collect parameters.
struct EvalCase {
  const char* text;
  const char* expected;
};

// The prefix of an expected value gives its type, so "s:2" and "i:2" are different results, and a
// BCD value carries its scale after the slash. Comparisons treat NULL as a value (NullInt = NULL
// is true), while arithmetic passes it on and division by zero yields it. An empty string result
// counts as NULL. Results are rounded to their scale: 12.5 / 3 gives 4.17, and 0.0001 / 3 gives 0
// at four decimals. Times wrap at midnight: 23:00 plus 7,200,000 ms is 01:00.
const EvalCase kCases[] = {
    // NULL rules of the comparisons
    {"Empty = ''", "b:1"},
    {"Empty <> ''", "b:0"},
    {"Qty = NULL", "b:0"},
    {"Qty <> NULL", "b:1"},
    {"NullInt IS NULL", "b:1"},
    {"NullInt = NULL", "b:1"},
    {"NullInt > 0", "b:0"},
    {"NullInt < 0", "b:0"},
    {"NullInt >= NullInt", "b:1"},
    {"NullInt > NullInt", "b:0"},
    {"Empty < 'a'", "b:1"},
    {"'a' || Empty", "'a'"},
    {"NOT (NullInt = 1)", "b:1"},
    {"NOT Empty = ''", "b:0"},
    {"NOT Flag", "b:1"},
    // comparisons by type
    {"'abc' = 'ABC'", "b:0"},
    {"'abc' < 'abd'", "b:1"},
    {"Qty = 3.0", "b:1"},
    {"Qty < 3.5", "b:1"},
    {"Amount = 12.5", "b:1"},
    {"Amount > Qty", "b:1"},
    {"Big > 9223372036854775806", "b:1"},
    {"D = '2004-02-03'", "b:1"},
    {"D < TS", "b:1"},
    {"T > '22:59:59'", "b:1"},
    {"Active = TRUE", "b:1"},
    {"Active <> FALSE", "b:1"},
    {"Bin = Bin", "b:1"},
    // arithmetic
    {"7 / 0", "NULL"},
    {"7 / 2", "f:3.5"},
    {"Price / 0.0", "NULL"},
    {"Amount / CAST(0 AS DECIMAL(10,2))", "NULL"},
    {"Qty * 2 - 1", "i:5"},
    {"Qty + NullInt", "NULL"},
    {"1 + NULL", "NULL"},
    {"MaxInt + 1", "error: Arithmetic overflow in the expression '+'"},
    {"MinInt - 1", "error: Arithmetic overflow in the expression '-'"},
    {"-MinInt", "error: Arithmetic overflow in the expression '-'"},
    {"Big + 1", "error: Arithmetic overflow in the expression '+'"},
    {"Big - 1", "L:9223372036854775806"},
    {"MaxInt + CAST(1 AS LARGEINT)", "L:2147483648"},
    {"Two * W", "i:10"},
    {"-Two", "s:-2"},
    {"Price * 2", "f:5"},
    {"Amount + Amount4", "bcd:12.5001/4"},
    {"Amount * 2", "bcd:25/2"},
    {"Amount * Amount", "bcd:156.25/2"},
    {"Amount / 3", "bcd:4.17/2"},
    {"Amount4 / 3", "bcd:0/4"},
    {"CAST(1 AS DECIMAL(10,4)) / 3", "bcd:0.3333/4"},
    {"1 / Amount", "bcd:0.08/2"},
    {"Amount * Price", "f:31.25"},
    {"Name + ' ' + City", "'Smith Amsterdam'"},
    {"Name || Notes", "blob:Smithinvoice paid"},
    // dates and times
    {"D + 1", "d:2004-02-04"},
    {"1 + D", "d:2004-02-04"},
    {"D - 3", "d:2004-01-31"},
    {"D - CAST('2004-01-01' AS DATE)", "i:33"},
    {"D + 3000000", "error: Arithmetic overflow in the expression '+'"},
    {"D - Big", "error: Arithmetic overflow in the expression '-'"},
    {"TS + Big", "error: Arithmetic overflow in the expression '+'"},
    {"T + 7200000", "t:01:00"},
    {"T - 86400000", "t:23:00"},
    {"-T", "t:01:00"},
    {"T - CAST('22:00' AS TIME)", "i:3600000"},
    {"TS + 1", "ts:2004-02-04 10:30"},
    {"TS - 1", "ts:2004-02-02 10:30"},
    {"TS - TS", "f:0"},
    {"TS - CAST('2004-02-01' AS DATE)", "i:2"},
    {"TS - CAST('10:00' AS TIME)", "i:1800000"},
    {"TS - CAST('2004-02-02 10:30' AS TIMESTAMP)", "f:86400000"},
    // AND, OR and the predicates
    {"Qty = 3 AND Name = 'Smith'", "b:1"},
    {"Qty = 4 OR Name = 'Smith'", "b:1"},
    {"Qty = 4 OR NullInt = 1", "b:0"},
    {"'abc' LIKE 'A%'", "b:1"},
    {"'abc' LIKE 'a_c'", "b:1"},
    {"'abc' LIKE 'a_'", "b:0"},
    {"'abcbc' LIKE '%bc'", "b:1"},
    {"Name LIKE '%'", "b:1"},
    {"Empty LIKE '%'", "b:0"},
    {"Empty NOT LIKE 'x'", "b:1"},
    {"Utf LIKE '_t_ caf_'", "b:1"},
    {"Utf LIKE '\xC3\x89T\xC3\x89%'", "b:1"},
    {"Qty IN (1, 2, 3)", "b:1"},
    {"Qty NOT IN (1, 2)", "b:1"},
    {"NullInt IN (1, 2, NULL)", "b:1"},
    {"NullInt NOT IN (1, 2)", "b:1"},
    {"Qty BETWEEN 1 AND 3", "b:1"},
    {"Qty NOT BETWEEN 4 AND 5", "b:1"},
    {"NullInt BETWEEN 1 AND 5", "b:0"},
    {"D BETWEEN '2004-01-01' AND '2004-12-31'", "b:1"},
    // string functions (characters, not bytes)
    {"UPPER(Name)", "'SMITH'"},
    {"LOWER(Utf)", "'\xC3\xA9t\xC3\xA9 caf\xC3\xA9'"},
    {"UPPER(Utf)", "'\xC3\x89T\xC3\x89 CAF\xC3\x89'"},
    {"UPPER(Empty)", "NULL"},
    {"LENGTH(Utf)", "i:8"},
    {"LENGTH(Empty)", "NULL"},
    {"SUBSTRING('abcdef' FROM 3)", "'cdef'"},
    {"SUBSTRING('abcdef' FROM 0 FOR 2)", "'ab'"},
    {"SUBSTRING('abc' FROM 5 FOR 2)", "NULL"},
    {"SUBSTRING('abc' FROM 2 FOR 0)", "NULL"},
    {"SUBSTRING(Empty FROM 1)", "NULL"},
    {"SUBSTRING(Utf FROM 2 FOR 3)", "'t\xC3\xA9 '"},
    {"REPLACE('a' WITH 'b' IN 'banana')", "'bbnbnb'"},
    {"REPLACE('an' WITH '' IN 'an')", "NULL"},
    {"REPLACE('x' WITH 'x' IN Name)", "'Smith'"},
    {"POS('na' IN 'banana')", "i:3"},
    {"POS('x' IN Empty)", "NULL"},
    {"POS('caf' IN Utf)", "i:5"},
    {"OCCURS('na' IN 'banana')", "i:2"},
    {"OCCURS('aa' IN 'aaaa')", "i:2"},
    {"POS(SUBSTRING(Title FROM 3 FOR 2) IN Title)", "i:3"},
    {"OCCURS(SUBSTRING(Title FROM 2 FOR 1) IN Title)", "i:3"},
    {"TRIM(BOTH ' ' FROM '  ab  ')", "'ab'"},
    {"TRIM(LEADING 'x' FROM 'xxx')", "NULL"},
    {"TRIM(TRAILING '\xC3\xA9' FROM Utf)", "'\xC3\xA9t\xC3\xA9 caf'"},
    // CAST
    {"CAST('12a' AS INTEGER)", "error: Cannot convert '12a' to INTEGER"},
    {"CAST('70000' AS SMALLINT)", "error: Cannot convert '70000' to SMALLINT"},
    {"CAST(-1 AS WORD)", "error: Cannot convert '-1' to WORD"},
    {"CAST(2.9 AS INTEGER)", "i:2"},
    {"CAST(-2.9 AS INTEGER)", "i:-2"},
    {"CAST(1E10 AS INTEGER)", "error: Cannot convert '10000000000' to INTEGER"},
    {"CAST(D AS CHAR(10))", "'2004-02-03'"},
    {"CAST('2004-2-3' AS DATE)", "d:2004-02-03"},
    {"CAST('2004-02-31' AS DATE)", "error: Cannot convert '2004-02-31' to DATE"},
    {"CAST(T AS TIMESTAMP)", "ts:1899-12-30 23:00"},
    {"CAST(TS AS DATE)", "d:2004-02-03"},
    {"CAST(TS AS TIME)", "t:10:30"},
    {"CAST(TS AS CHAR(20))", "'2004-02-03 10:30'"},
    {"CAST(1 AS BOOLEAN)", "b:1"},
    {"CAST(0 AS BOOLEAN)", "b:0"},
    {"CAST(Two AS BOOLEAN)", "b:1"},
    {"CAST(Amount AS BOOLEAN)", "b:1"},
    {"CAST(Active AS CHAR(5))", "'True'"},
    {"CAST('yes' AS BOOLEAN)", "error: Cannot convert 'yes' to BOOLEAN"},
    {"CAST('1.5' AS DECIMAL(10,2))", "bcd:1.5/2"},
    {"CAST('1.005' AS DECIMAL(10,2))", "bcd:1.01/2"},
    {"CAST(Amount AS CHAR(10))", "'12.5'"},
    {"CAST(Price AS CHAR(10))", "'2.5'"},
    {"CAST(Name AS CHAR(3))", "'Smi'"},
    {"CAST(Utf AS CHAR(2))", "'\xC3\xA9'"},
    {"CAST(NULL AS INTEGER)", "NULL"},
    {"CAST(Qty AS FLOAT)", "f:3"},
    {"CAST(Big AS FLOAT)", "f:9.22337203685478E18"},
    {"CAST(Price AS DECIMAL(10,2))", "bcd:2.5/2"},
    {"CAST(Amount AS INTEGER)", "i:12"},
    {"CAST(Qty AS LARGEINT)", "L:3"},
    // EXTRACT
    {"EXTRACT(WEEK FROM Jan1)", "i:53"},
    {"EXTRACT(DAYOFWEEK FROM CAST('2024-01-07' AS DATE))", "i:7"},
    {"EXTRACT(DAYOFYEAR FROM D)", "i:34"},
    {"EXTRACT(YEAR FROM T)", "i:0"},
    {"EXTRACT(HOUR FROM D)", "i:0"},
    {"EXTRACT(HOUR FROM TS)", "i:10"},
    {"EXTRACT(MINUTE FROM TS)", "i:30"},
    {"EXTRACT(SECOND FROM '10:00:07.5')", "i:7"},
    {"EXTRACT(MONTH FROM '2004-02-03')", "i:2"},
    {"EXTRACT(DAY FROM TS)", "i:3"},
    // conditional functions
    {"IF(Flag THEN 1 ELSE 2)", "i:2"},
    {"IF(Active THEN 1 ELSE 2)", "i:1"},
    {"IFNULL(NULL THEN 1 ELSE 2)", "i:1"},
    {"IFNULL(Qty THEN 1 ELSE 2)", "i:2"},
    {"COALESCE(NullInt, 5)", "i:5"},
    {"COALESCE(Empty, City)", "'Amsterdam'"},
    {"COALESCE(Two, 70000)", "s:2"},
    {"IF(Qty > 5 THEN Two ELSE 70000)", "error: Cannot convert '70000' to SMALLINT"},
    // ABS and ROUND
    {"ABS(-3)", "i:3"},
    {"ABS(Small)", "error: Arithmetic overflow in the expression 'ABS'"},
    {"ABS(CAST(-2.5 AS DECIMAL(10,2)))", "bcd:2.5/2"},
    {"ABS(-Price)", "f:2.5"},
    {"ROUND(2.5)", "f:3"},
    {"ROUND(-2.5)", "f:-3"},
    {"ROUND(1.25 TO 1)", "f:1.3"},
    {"ROUND(-1.25 TO 1)", "f:-1.3"},
    {"ROUND(Price TO 32)", "f:2.5"},
    {"ROUND(Amount)", "bcd:13/2"},
    {"ROUND(CAST(1.23456 AS DECIMAL(10,4)) TO 6)", "bcd:1.2346/4"},
    // text search, auto-increment, aggregates row by row
    {"TEXTSEARCH('inv*' IN Notes)", "b:1"},
    {"TEXTSEARCH('unpaid' IN Notes)", "b:0"},
    {"TEXTOCCURS('i' IN Notes)", "i:3"},
    {"LASTAUTOINC('Klant')", "i:0"},
    {"SUM(Qty)", "i:3"},
    {"COUNT(*)", "NULL"},
};

TEST(ExpressionEvaluation, EvaluationTable) {
  TTestRow row;
  // The row is filled before any text is evaluated, because the expressions refer to its columns
  // by name.
  exprtest::FillStandardRow(row);
  for (const auto& c : kCases)
    EXPECT_EQ(row.Eval(c.text), c.expected) << c.text;
}

// A row loop keeps its result token and its operands' tokens from row to row:
// whatever a token held before (another type, a longer value, NULL, an error
// half-way), each evaluation gives what a fresh pool token gives.
TEST(ExpressionEvaluation, KeptTokensGiveWhatFreshTokensGive) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  // The scratch and the result token are declared outside the loop so that they outlive every
  // tree; each tree is gone again before the next case starts.
  TEvalScratch scratch;
  TExpTreePtr kept(PopExpToken());
  // The same row and reader as elsewhere, plus the scratch, which is what makes the operands'
  // tokens stay from case to case.
  const TEvalContext c{nullptr, &row, 0, 0, &TTestRow::ColumnValue, &scratch};
  // An error leaves the kept tokens in whatever state they had reached, and the next case has to
  // cope with that. The result is turned into text while its tree still exists.
  const auto eval = [&](const char* text) {
    std::string result;
    const std::string error = exprtest::ErrorText([&] {
      // The flags have to admit everything the table uses, from predicates to SUM(Qty) and
      // COUNT(*).
      TExpTreePtr t(row.Typed(text, row.Settings(true, false),
                              pfPredicates | pfAggregates | pfAllColumns));
      EvaluateNodeInto(t.get(), c, *kept);
      result = TTestRow::ValueShape(kept.get());
    });
    // Errors get the same prefix as in the table, so both tests can share its expected strings.
    return error == "no error" ? result : "error: " + error;
  };
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < std::size(kCases); ++i) {
      // The second round runs backwards, so a case follows the neighbour after it instead of the
      // one before it and meets tokens with another history. The last case runs twice in a row.
      const EvalCase& k = kCases[round == 0 ? i : std::size(kCases) - 1 - i];
      EXPECT_EQ(eval(k.text), k.expected) << k.text;
    }
}

TEST(ExpressionEvaluation, LocaleLanguagesCompareWithCase) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  // Without a language argument the same LIKE is true in the table above; with this language, case
  // counts.
  EXPECT_EQ(row.Eval("'abc' LIKE 'A%'", 1043), "b:0");
  EXPECT_EQ(row.Eval("'abc' LIKE 'a%'", 1043), "b:1");
  EXPECT_EQ(row.Eval("'cafe' LIKE 'caf\xC3\xA9'", 1043), "b:1");  // non-spacing marks ignored
  // The language puts a before B, whereas language 0 compares codes, where 'B' (66) comes before
  // 'a' (97).
  EXPECT_EQ(row.Eval("'a' < 'B'", 1043), "b:1");
  EXPECT_EQ(row.Eval("'a' < 'B'", 0), "b:0");
}

// A column reader that counts the columns it reads.
struct CountingRow : TTestRow {
  // Static, because evaluation takes a plain function pointer. The cast requires the context to be
  // a CountingRow, so this reader must not be used with another kind of row.
  static void Read(void* context, void* rowObject, TExpToken* r) {
    ++static_cast<CountingRow*>(context)->reads[r->ColumnName];
    TTestRow::ColumnValue(context, rowObject, r);
  }
  // Holds a count by column name. A column that was not read has no entry, so tests ask with
  // count(); the index operator would add one.
  std::map<std::string, int> reads;
};

// AND and OR evaluate their right operand first and look at the left one only when the right has
// not decided. COALESCE goes from left to right, and IF reads just the branch it takes. The read
// counts make that order visible, which the results alone would not.
TEST(ExpressionEvaluation, AndOrAndCoalesceStopEarly) {
  CountingRow row;
  exprtest::FillStandardRow(row);
  auto run = [&](const char* text) {
    // Cleared for each expression, so the counts belong to the last run alone.
    row.reads.clear();
    TExpTreePtr t(row.Typed(text, row.Settings(true, false)));
    TExpTreePtr r(EvaluateExpression(t.get(), nullptr, &row, 0, 0, &CountingRow::Read));
    return TTestRow::ValueShape(r.get());
  };
  EXPECT_EQ(run("Name = 'x' AND Qty = 4"), "b:0");
  EXPECT_EQ(row.reads.count("Name"), 0u);  // the right operand decided
  EXPECT_EQ(run("Name = 'x' OR Qty = 3"), "b:1");
  EXPECT_EQ(row.reads.count("Name"), 0u);
  // Qty = 3 holds and does not decide the AND, so the left operand is needed too, and is read
  // exactly once.
  EXPECT_EQ(run("Name = 'Smith' AND Qty = 3"), "b:1");
  EXPECT_EQ(row.reads["Name"], 1);
  EXPECT_EQ(run("COALESCE(Qty, NullInt)"), "i:3");
  EXPECT_EQ(row.reads.count("NullInt"), 0u);
  // Qty is 3, so the THEN branch is taken and City stays unread.
  EXPECT_EQ(run("IF(Qty > 1 THEN Name ELSE City)"), "'Smith'");
  EXPECT_EQ(row.reads.count("City"), 0u);
}

TEST(ExpressionEvaluation, ColumnsNeedAReader) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  // Typing succeeds because the settings know the column. The error must therefore come from
  // evaluation, which gets neither a row nor a reader and has to report that instead of calling a
  // null pointer.
  TExpTreePtr t(row.Typed("Qty + 1", row.Settings()));
  EXPECT_EQ(exprtest::ErrorText([&] {
              TExpTreePtr r(EvaluateExpression(t.get(), nullptr, nullptr, 0, 0, nullptr));
            }),
            "Internal error: Column 'Qty' specified illegally");
}

// A sub-query over a fixed set of integers.
struct IntSubQuery : TExprSubQuery {
  std::vector<int32_t> values;
  int ResultColumnCount() override { return 1; }
  // Gives the selected column the type of the values, a four-byte integer, for the comparison with
  // the left operand.
  bool ResolveSubSelectColumn(TExpToken* t) override {
    t->DataType = kdtInteger;
    t->DataSize = 4;
    return true;
  }
  // The left operand arrives already evaluated inside the comparison token. A NULL there matches
  // no row, unlike in a written list, where NullInt IN (1, 2, NULL) is true. With no values the
  // answer is false.
  bool HasMatchingRow(TExpToken* comparison) override {
    for (int32_t v : values)
      if (!comparison->Left->IsNull && comparison->Left->ValueI32() == v) return true;
    return false;
  }
};

struct SubSelectOwner : TExprParserOwner {
  IntSubQuery query;
  // Skips the text of the sub-query and stops at the first ')', leaving that token for the parser.
  // The check for the end keeps unclosed text from looping forever. The answer points to a member,
  // so the owner has to outlive the parsed tree.
  TExprSubQuery* ParseSubSelect(TExpressionParser& p) override {
    while (!p.IsToken(')') && !p.IsToken(tkEnd))
      p.NextToken();
    return &query;
  }
};

TEST(ExpressionEvaluation, InSubSelectAsksTheSubQuery) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  SubSelectOwner owner;
  // Qty is 3 and therefore matches the second value.
  owner.query.values = {1, 3};
  TExpressionParser p(&owner);
  p.ContextName = "WHERE or JOIN clause";
  for (auto [text, expected] : {std::pair{"Qty IN (SELECT a FROM t)", "b:1"},
                                {"Qty NOT IN (SELECT a FROM t)", "b:0"},
                                {"NullInt IN (SELECT a FROM t)", "b:0"}}) {
    p.SetText(text);
    // Loads the first token; the parser starts from the current one, so this has to follow SetText
    // and precede ParseExpression.
    p.NextToken();
    TExpTreePtr t(p.ParseExpression(pfPredicates | pfSubSelects));
    // Typing comes between parsing and evaluation, since the evaluator works on typed nodes.
    CheckExpressionTypes(row.Settings(), nullptr, t.get());
    TExpTreePtr r(EvaluateExpression(t.get(), nullptr, &row, 0, 0, &TTestRow::ColumnValue));
    EXPECT_EQ(TTestRow::ValueShape(r.get()), expected) << text;
  }
}

}  // namespace

// A result may be copied or compared over its whole declared size, so its value
// buffer must always hold that many bytes, NULL results included.
TEST(ExpressionEvaluation, ResultsHaveRoomForTheirDeclaredSize) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  // Declared for 250 characters but holding one, so Long || Long declares far more room than its
  // value fills.
  row.Text("Long", 250, "x");
  for (const char* text :
       {"UPPER(CAST(NULL AS CHAR(250)) || CAST(NULL AS CHAR(250)))", "COALESCE(Long || Long, Name)",
        "IF(Qty > 1 THEN Long || Long ELSE Name)"}) {
    TExpTreePtr t(row.Typed(text, row.Settings(), pfPredicates | pfAggregates));
    // Two evaluations of one tree give two separate tokens, which must have room for their
    // declared size and compare as equal.
    TExpTreePtr a(EvaluateExpression(t.get(), nullptr, &row, 0, 0, &TTestRow::ColumnValue));
    TExpTreePtr b(EvaluateExpression(t.get(), nullptr, &row, 0, 0, &TTestRow::ColumnValue));
    EXPECT_GE(a->ReservedBytes(), a->DataSize) << text;
    EXPECT_TRUE(ExpTokenTreesEqual(a.get(), b.get())) << text;
  }
}

namespace {

// Collects the "?" tokens in text order, as a statement does.
struct ParameterOwner : TExprParserOwner {
  // These point at nodes inside the parsed tree and are not owned here, so they are valid only as
  // long as that tree.
  std::vector<TExpToken*> parameters;
  void AddParameter(TExpToken* t) override { parameters.push_back(t); }
};

// A "?" that nothing was bound to is an SQL error wherever the evaluator or the
// filter preparation would read it, never a read of its empty value.
TEST(ExpressionEvaluation, UnboundParameterRaisesItsError) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  // Each text is chosen so that the "?" is really reached: NullInt is NULL, so COALESCE goes on to
  // it; Flag is false, so IF takes ELSE; and in the AND and OR cases it stands in the right
  // operand, which comes first.
  for (const char* text :
       {"TRUE AND ?", "FALSE OR ?", "?", "Qty = ?", "Qty + ?", "-?", "Qty IN (1, ?)",
        "Qty BETWEEN ? AND 5", "Qty BETWEEN 1 AND ?", "COALESCE(NullInt, ?)",
        "IF(Flag THEN 1 ELSE ?)", "IFNULL(? THEN 1 ELSE 2)", "CAST(? AS INTEGER)", "COUNT(?)",
        "Name = 'Smith' AND Qty = ?"}) {
    TExpTreePtr t(row.Typed(text, row.Settings(), pfPredicates | pfParameters | pfAggregates));
    EXPECT_EQ(
        exprtest::ErrorText([&] {
          TExpTreePtr r(EvaluateExpression(t.get(), nullptr, &row, 0, 0, &TTestRow::ColumnValue));
        }),
        "No value for parameter '?'")
        << text;
    // Only a boolean expression can serve as a filter, so the others skip this part. Preparation
    // and evaluation share one block because the error may come from either.
    if (t->DataType == kdtBoolean) {
      EXPECT_EQ(
          exprtest::ErrorText([&] {
            TExpTreePtr p(
                PrepareFilterTree(t.get(), &row, &TTestRow::ColumnValue, false, false, 0, 0));
            TExpTreePtr r(EvaluateExpression(p.get(), nullptr, &row, 0, 0, &TTestRow::ColumnValue));
          }),
          "No value for parameter '?'")
          << text;
    }
  }
  // A parameter the outcome does not need is not read.
  for (const char* text : {"Qty = ? OR TRUE", "COALESCE(Qty, ?)", "IF(Active THEN 1 ELSE ?)"}) {
    // TRUE on the right decides the OR, COALESCE stops at Qty, and IF takes THEN because Active is
    // true, so the unbound value is not touched.
    TExpTreePtr t(row.Typed(text, row.Settings(), pfPredicates | pfParameters));
    TExpTreePtr r(EvaluateExpression(t.get(), nullptr, &row, 0, 0, &TTestRow::ColumnValue));
    EXPECT_FALSE(r->IsNull) << text;
  }
}

// Bound values (type, size and value written into the "?" token, NULL
// included) are read like constants.
TEST(ExpressionEvaluation, BoundParametersAreRead) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  ParameterOwner owner;
  TExpressionParser p(&owner);
  p.ContextName = "C";
  p.SetText("Qty = ? AND Name = ?");
  p.NextToken();
  // Parsing hands each "?" to the owner, so the list is filled once this returns.
  TExpTreePtr t(p.ParseExpression(pfPredicates | pfParameters));
  CheckExpressionTypes(row.Settings(), nullptr, t.get());
  // Stops the test here if a parameter is missing, as the lines below index the list.
  ASSERT_EQ(owner.parameters.size(), 2u);
  // The list follows the text: the first "?" stands beside Qty, the second beside Name.
  TExpToken* qty = owner.parameters[0];
  // Binding writes into the tree itself, after typing, and sets the type as well as the value.
  qty->DataType = kdtInteger;
  qty->SetDataSize(4);
  qty->PutI32(3);
  TExpToken* name = owner.parameters[1];
  name->DataType = kdtString;
  name->PutText("Smith");
  // Evaluates the same tree each time without parsing again, so a change to a bound token shows in
  // the next call.
  auto eval = [&] {
    TExpTreePtr r(EvaluateExpression(t.get(), nullptr, &row, 0, 0, &TTestRow::ColumnValue));
    return TTestRow::ValueShape(r.get());
  };
  EXPECT_EQ(eval(), "b:1");
  // The token still contains "Smith"; the flag alone makes it NULL. Name = NULL is then false, and
  // so is the AND.
  name->IsNull = true;  // a bound NULL
  EXPECT_EQ(eval(), "b:0");
}

// The NULL literal has no value bytes; its result still has room to be read.
TEST(ExpressionEvaluation, NullLiteralBesideAndOr) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  EXPECT_EQ(row.Eval("TRUE AND NULL"), "NULL");  // the right result decides, NULL flag and all
  // A NULL on the right does not decide an OR, so the left operand's FALSE is the answer, where
  // the AND above gives NULL.
  EXPECT_EQ(row.Eval("FALSE OR NULL"), "b:0");
  EXPECT_EQ(row.Eval("Qty = 3 AND NULL"), "NULL");
  TExpTreePtr t(row.Typed("NULL", row.Settings()));
  TExpTreePtr r(EvaluateExpression(t.get(), nullptr, &row, 0, 0, &TTestRow::ColumnValue));
  EXPECT_TRUE(r->IsNull);
  // Room for eight bytes is enough to read any fixed-size number from the result, even though it
  // is NULL.
  EXPECT_GE(r->ReservedBytes(), 8);
}

}  // namespace

namespace {

// BCD products are computed on 1/10000 units in 128 bits; operands whose
// product leaves even that range are an overflow, not a wrapped value (2^62
// units times the inverse of 625 modulo 2^62 wrapped to 2^66 units).
TEST(ExpressionEvaluation, HugeBcdProductOverflows) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  // CAST(900000000000000 AS DECIMAL) is 9e18 units. Times Big, about 9.2e22 units, that is some
  // 8.3e41 and beyond 128 bits. Its square, 8.1e37, still fits there, but scaled back by 10000 it
  // is 8.1e33 units, too large for a 64-bit amount. The cases thus cover both limits.
  for (const char* text :
       {"CAST('461168601842738.7904' AS DECIMAL(20,4)) * 1335544270936571537",
        "CAST(900000000000000 AS DECIMAL(20,0)) * Big", "Big * CAST(900000000000000 AS DECIMAL)",
        "CAST(900000000000000 AS DECIMAL) * CAST(900000000000000 AS DECIMAL)"})
    EXPECT_EQ(row.Eval(text), "error: Arithmetic overflow in the expression '*'") << text;
  // The same large operand times 1 stays at 9e18 units, which fits in 64 bits, so a large operand
  // alone is no overflow.
  EXPECT_EQ(row.Eval("CAST(900000000000000 AS DECIMAL) * 1"), "bcd:900000000000000/0");
}

}  // namespace
