// The type checker: one table of expressions with the type and size each gets
// or the exact message it is rejected with, plus the rewrites it makes.
#include "dbengine/sql/exprTypes.h"

#include <gtest/gtest.h>

#include "exprTestRow.h"

namespace {

using exprtest::Shape;
using exprtest::TTestRow;

// Types short expressions against a standard row and compares the outcome as text. TypeOf returns
// either the type with its size, followed by the scale of a decimal or an s-number where the
// result carries one, or "error: " and the message. The table thus covers accepted and rejected
// expressions alike, and the message texts are part of what is tested. The later tests look at
// what the checker does to the tree and its surroundings: quoted names turned into columns,
// comparisons put around booleans, parent links, the error code taken from the settings and the
// table attached through a callback.
struct TypeCase {
  const char* text;
  const char* expected;
};

// Text sizes include one terminator byte: Name takes 21 and City 31, so joining them gives 20 + 30
// + 1 = 51, and IF with 'x' and 'yyy' gives 3 + 1 = 4. The order of operands matters in places: 1
// + NULL is accepted and NULL + 1 is not, and COALESCE(1, NULL) passes where COALESCE(NULL, 1)
// fails. COALESCE over text columns takes the longest size, 31 for Name and City, yet stays at 21
// when the memo Notes follows Name. Money keeps its s21 mark when multiplied or divided by a
// number, but 2 - Money loses it.
const TypeCase kCases[] = {
    // operators
    {"Qty + 1", "INTEGER/4"},
    {"Qty + Big", "LARGEINT/8"},
    {"Qty + Price", "FLOAT/8"},
    {"Qty + Amount", "DECIMAL/34/2"},
    {"Amount + Amount4", "DECIMAL/34/4"},
    {"Amount * Price", "FLOAT/8"},
    {"7 / 2", "FLOAT/8"},
    {"Qty / Amount", "DECIMAL/34/2"},
    {"D - D", "INTEGER/4"},
    {"D + 1", "DATE/4"},
    {"1 + D", "DATE/4"},
    {"T - T", "INTEGER/4"},
    {"TS - TS", "FLOAT/8"},
    {"TS - D", "INTEGER/4"},
    {"TS + 1", "TIMESTAMP/8"},
    {"Name + City", "VARCHAR/51"},
    {"Name || Notes", "BLOB/61/s22"},
    {"Money * 2", "FLOAT/8/s21"},
    {"2 * Money", "FLOAT/8/s21"},
    {"2 - Money", "FLOAT/8"},
    {"Money / 2", "FLOAT/8/s21"},
    {"1 + NULL", "NULL/0"},
    {"NULL + 1", "error: Type mismatch between constant 'NULL' and constant '1' in C"},
    {"Name + 1", "error: Type mismatch between column 'Name' and constant '1' in C"},
    {"D + Price", "error: Type mismatch between column 'D' and column 'Price' in C"},
    {"Active > Active", "error: Type mismatch between column 'Active' and column 'Active' in C"},
    {"Bin = Bin", "BOOLEAN/2"},
    {"Bin < Bin", "error: Type mismatch between column 'Bin' and column 'Bin' in C"},
    {"Pic = 'x'", "error: Type mismatch between column 'Pic' and constant 'x' in C"},
    {"Pic = NULL", "BOOLEAN/2"},
    {"Notes = 'x'", "BOOLEAN/2"},
    {"D = TS", "BOOLEAN/2"},
    {"T = D", "error: Type mismatch between column 'T' and column 'D' in C"},
    {"-W", "error: Type mismatch between '-' operator and 'W' in C"},
    {"+W", "WORD/2"},
    {"-Amount", "DECIMAL/34/2"},
    {"NOT Qty", "error: Type mismatch between 'NOT' operator and 'Qty' in C"},
    {"Qty = 1 AND Name", "error: Type mismatch between expression '=' and column 'Name' in C"},
    {"Unknown = 1",
     "error: Invalid column name 'Unknown' or table correlation name '' specified in C"},
    {"x.Unknown = 1",
     "error: Invalid column name 'Unknown' or table correlation name 'x' specified in C"},
    // date literals written as text
    {"D = '2003-02-01'", "BOOLEAN/2"},
    {"D = '2003-02-31'",
     "error: Date, time, or timestamp expression expected, instead found '2003-02-31' in C"},
    {"'10:30' < T", "BOOLEAN/2"},
    {"TS > '2004-01-05 10:30'", "BOOLEAN/2"},
    // predicates
    {"Name LIKE 'S%'", "BOOLEAN/2"},
    {"Qty LIKE '1%'", "error: Type mismatch between LIKE operator and expression 'Qty' in C"},
    {"Name NOT LIKE 1", "error: Type mismatch between NOT LIKE operator and expression '1' in C"},
    {"Qty IN (1, 2)", "BOOLEAN/2"},
    {"Qty IN (1, 'a')", "error: Type mismatch between IN operator and expression 'a' in C"},
    {"D NOT BETWEEN '2004-01-01' AND '2004-12-31'", "BOOLEAN/2"},
    {"D BETWEEN '2004-01-01' AND 'x'",
     "error: Date, time, or timestamp expression expected, instead found 'x' in C"},
    {"Qty NOT IN (Name)",
     "error: Type mismatch between NOT IN operator and expression 'Name' in C"},
    // aggregates
    {"SUM(Amount)", "DECIMAL/34/2"},
    {"MAX(D)", "DATE/4"},
    {"avg(Name)",
     "error: avg aggregate function must contain a numeric, date, time, or timestamp expression in "
     "C"},
    {"COUNT(*)", "INTEGER/4"},
    // string functions
    {"UPPER(Name)", "VARCHAR/21"},
    {"LOWER(Notes)", "BLOB/41/s22"},
    {"UPPER(Qty)", "error: Type mismatch between UPPER function and function argument in C"},
    {"LENGTH(Name)", "INTEGER/4"},
    {"LENGTH(D)", "error: Type mismatch between LENGTH function and function argument in C"},
    {"SUBSTRING(Name FROM 2 FOR 3)", "VARCHAR/21"},
    {"SUBSTRING(Qty FROM 2)",
     "error: Expression argument of SUBSTRING function must be a string or memo in C"},
    {"SUBSTRING(Name FROM 'a')",
     "error: FROM argument of SUBSTRING function must be an integer value in C"},
    {"SUBSTRING(Name FROM 1 FOR Price)",
     "error: FOR argument of SUBSTRING function must be an integer value in C"},
    {"REPLACE('a' WITH 'b' IN Name)", "VARCHAR/21"},
    {"REPLACE('a' WITH 'b' IN Qty)",
     "error: IN argument of REPLACE function must be a string or memo in C"},
    {"REPLACE(1 WITH 'b' IN Name)",
     "error: Type mismatch between REPLACE function and search string argument in C"},
    {"REPLACE('a' WITH 2 IN Name)",
     "error: Type mismatch between REPLACE function and replacement string argument in C"},
    {"POS('a' IN Name)", "INTEGER/4"},
    {"POS('a' IN Qty)", "error: Type mismatch between POS function and IN argument in C"},
    {"OCCURS(1 IN Name)",
     "error: Type mismatch between OCCURS function and search string argument in C"},
    {"TRIM(BOTH ' ' FROM Name)", "VARCHAR/21"},
    {"TRIM(BOTH '\xC3\xA9' FROM Name)", "VARCHAR/21"},
    {"TRIM(LEADING 'ab' FROM Name)",
     "error: Trim character argument of TRIM function must be a single character constant in C"},
    {"TRIM(LEADING 'a' FROM Qty)",
     "error: FROM argument of TRIM function must be a string or memo in C"},
    // CAST
    {"CAST(Qty AS CHAR(10))", "VARCHAR/11"},
    {"CAST(Qty AS CHAR(251))",
     "error: Length argument must be an integer greater than 0 and less than or equal to 250 in C"},
    {"CAST(Qty AS CHAR(0))",
     "error: Length argument must be an integer greater than 0 and less than or equal to 250 in C"},
    {"CAST(Qty AS CHAR('a'))", "error: Length argument must be an integer in C"},
    {"CAST(Qty AS BYTES(4))", "BYTES/4"},
    {"CAST(Price AS DECIMAL(10,2))", "DECIMAL/34/2"},
    {"CAST(D AS DECIMAL(10,5))", "error: Type mismatch between column 'D' and AS argument in C"},
    {"CAST(Price AS DECIMAL(10,5))",
     "error: Scale argument must be an integer less than or equal to 4 but greater than or equal "
     "to 0 for the BCD "
     "data type C"},
    {"CAST(Price AS DECIMAL(10,'x'))", "error: Scale argument must be an integer in C"},
    {"CAST(Price AS BOOLEAN)", "error: Type mismatch between column 'Price' and AS argument in C"},
    {"CAST(Qty AS BOOLEAN)", "BOOLEAN/2"},
    {"CAST(NULL AS DATE)", "DATE/4"},
    {"CAST('' AS TIME)", "TIME/4"},
    {"CAST(Name AS BLOB(1, 3))", "BLOB/21/s24"},
    {"CAST(Name AS BLOB(1, 4))",
     "error: BLOB type argument must be an integer with a value of 1,2,3,5, or 7 in C"},
    {"CAST(Name AS BLOB('a', 3))", "error: First BLOB type argument must be an integer in C"},
    {"CAST(Name AS BLOB(1, 'b'))", "error: BLOB type argument must be an integer in C"},
    {"CAST(Name AS MEMO)", "BLOB/21/s22"},
    {"CAST(D AS TIMESTAMP)", "TIMESTAMP/8"},
    {"CAST(Active AS INTEGER)",
     "error: Type mismatch between column 'Active' and AS argument in C"},
    // EXTRACT, ABS, ROUND
    {"EXTRACT(YEAR FROM D)", "INTEGER/4"},
    {"EXTRACT(HOUR FROM '10:30')", "INTEGER/4"},
    {"EXTRACT(DAY FROM '2004-02-03 10:30')", "INTEGER/4"},
    {"EXTRACT(DAY FROM 'x')",
     "error: FROM argument of EXTRACT function must be a date, time, or timestamp in C"},
    {"ABS(Small)", "SMALLINT/2"},
    {"ABS(D)",
     "error: Expression argument of ABS function must be an integer, floating-point, or BCD type "
     "in C"},
    {"ROUND(Money TO 2)", "FLOAT/8"},
    {"ROUND(Amount)", "DECIMAL/34/2"},
    {"ROUND(Qty)",
     "error: Expression argument of ROUND function must be a floating-point or BCD type in C"},
    {"ROUND(Price TO 33)",
     "error: Decimal places argument of ROUND function must be an integer constant between 0 and "
     "32 in C"},
    {"ROUND(Price TO Qty)",
     "error: Decimal places argument of ROUND function must be an integer constant in C"},
    // conditional functions
    {"IF(Qty > 1 THEN 'x' ELSE 'yyy')", "VARCHAR/4"},
    {"IF(Qty THEN 1 ELSE 2)",
     "error: First expression argument of IF function must be a boolean type in C"},
    {"IF(Qty > 1 THEN 1 ELSE 'a')", "error: Type mismatch between IF expression arguments in C"},
    {"IFNULL(NullInt THEN 1 ELSE 2)", "INTEGER/4"},
    {"COALESCE(NULL, 1)", "error: Type mismatch between COALESCE expression arguments in C"},
    {"COALESCE(1, NULL)", "INTEGER/4"},
    {"COALESCE(NULL, NULL)",
     "error: At least one of the COALESCE expression arguments in C must be a non-NULL value"},
    {"COALESCE('', NULL)",
     "error: At least one of the COALESCE expression arguments in C must be a non-NULL value"},
    {"COALESCE(Name, Empty, City)", "VARCHAR/31"},
    {"COALESCE(Name, Notes)", "VARCHAR/21"},
    // text search and auto-increment
    {"TEXTSEARCH('inv*' IN Notes)", "BOOLEAN/2"},
    {"TEXTOCCURS('inv' IN Notes)", "INTEGER/4"},
    {"TEXTSEARCH(1 IN Notes)",
     "error: Type mismatch between TEXTSEARCH function and search text function argument in C"},
    {"TEXTSEARCH(Name IN Notes)",
     "error: TEXTSEARCH search text function argument must be a string constant in C"},
    {"TEXTOCCURS('x' IN 'y')",
     "error: TEXTOCCURS function column argument must be a valid column name in C"},
    {"TEXTSEARCH('x' IN Qty)",
     "error: Type mismatch between TEXTSEARCH function and column function argument in C"},
    {"LASTAUTOINC('Klant')", "INTEGER/4"},
    {"IDENT_CURRENT(1)",
     "error: Type mismatch between IDENT_CURRENT function and table name function argument in C"},
    {"LASTAUTOINC(Name)",
     "error: LASTAUTOINC table name function argument must be a string constant in C"},
};

TEST(ExpressionTypes, TypeTable) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  // A failed EXPECT does not end the loop, so one run reports all the entries that differ, each
  // with its expression.
  for (const auto& c : kCases)
    EXPECT_EQ(row.TypeOf(c.text, false), c.expected) << c.text;
}

// Shape of a typed tree.
std::string TypedShape(TTestRow& row, const char* text, bool quoted, bool wrap) {
  // With quoted set, a text constant may stand for the column of that name; with wrap set, a bare
  // boolean used as a condition becomes a comparison with true. The tree is freed on return, as
  // only its text is needed.
  TExpTreePtr t(row.Typed(text, row.Settings(quoted, wrap)));
  return Shape(t.get());
}

TEST(ExpressionTypes, QuotedNamesAndTheBooleanWrap) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  EXPECT_EQ(TypedShape(row, "Active", true, true), "(= Active b:1)");
  // The comparison goes inside the NOT, around the column, and not around the NOT as a whole.
  EXPECT_EQ(TypedShape(row, "NOT Active", true, true), "(NOT (= Active b:1))");
  // Qty = 1 is a comparison already, so only the bare column next to it is wrapped.
  EXPECT_EQ(TypedShape(row, "Active OR Qty = 1", true, true), "(OR (= Active b:1) (= Qty i:1))");
  EXPECT_EQ(TypedShape(row, "Active", true, false), "Active");
  // The wrap goes around the result of IF as a whole; its condition and both values stay bare,
  // although they are boolean columns too.
  EXPECT_EQ(TypedShape(row, "IF(Active, Active, Flag)", true, true),
            "(= (IF Active Active Flag) b:1)");
  // Functions with a boolean result are treated like boolean columns, on each side of the AND.
  EXPECT_EQ(TypedShape(row, "CAST(Qty AS BOOLEAN) AND TEXTSEARCH('x' IN Notes)", true, true),
            "(AND (= (CAST Qty) b:1) (= (TEXTSEARCH 'x' Notes) b:1))");

  // 'Name' names the column where it stands alone, but beside the column it is the text.
  EXPECT_EQ(TypedShape(row, "'Name'", true, false), "Name");
  // A text that names no column stays a text and raises no error, unlike an unknown name written
  // without quotes.
  EXPECT_EQ(TypedShape(row, "'Nobody'", true, false), "'Nobody'");
  EXPECT_EQ(TypedShape(row, "Name = 'Name'", true, false), "(= Name 'Name')");
  // The side does not matter: the text stays a text when the column stands to its right as well.
  EXPECT_EQ(TypedShape(row, "'City' = City", true, false), "(= 'City' City)");
  // Next to a constant there is no column to compare with, so 'Qty' does become the column, and
  // the sum is then checked as integers.
  EXPECT_EQ(TypedShape(row, "'Qty' + 1 > 2", true, false), "(> (+ Qty i:1) i:2)");
  EXPECT_EQ(TypedShape(row, "'Name' = Name", false, false), "(= 'Name' Name)");

  // NOT binds tighter than AND, so the root is the AND, its left child the NOT, and below that
  // stands the comparison the wrap has put in.
  TExpTreePtr t(row.Typed("NOT Active AND Qty = 1", row.Settings()));
  const TExpToken* eq = t->Left->Left;  // NOT -> (= Active True)
  // The inserted comparison has to be linked upwards as well: its parent is the NOT, and the
  // column that used to hang there now has the comparison as its parent.
  EXPECT_EQ(eq->Parent, t->Left);
  EXPECT_EQ(eq->Left->Parent, eq);
  // IsUnderNot is given the parent of the node in question. For the comparison that is the NOT
  // itself, while for the right-hand side it is the AND at the root, with no NOT above it.
  EXPECT_TRUE(IsUnderNot(eq->Parent));
  EXPECT_FALSE(IsUnderNot(t->Right->Parent));
}

TEST(ExpressionTypes, FilterErrorsCarryTheFilterCode) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  TTypeCheckSettings s = row.Settings();
  // The code from the settings replaces the usual parse error code. ErrorText puts a code in front
  // when it is not KLUIS_SQLPARSE, which is why the expected text starts with 10051.
  s.ErrorCode = KLUIS_INVALIDFILTER;
  s.TableName = "Klant";
  // The context name ends the message, in the place where the table above has C. The table name
  // set before it does not show up there: the correlation name in the message stays empty, because
  // the expression gives none.
  s.ContextName = "filter expression";
  EXPECT_EQ(exprtest::ErrorText([&] { TExpTreePtr t(row.Typed("Nope = 1", s)); }),
            "10051: Invalid column name 'Nope' or table correlation name '' specified in filter "
            "expression");
}

TEST(ExpressionTypes, LastAutoIncAttachesATableInStatements) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  TTypeCheckSettings s = row.Settings();
  std::string attached;
  // Stands in for opening a table: it notes the name it is asked for and hands back the test row
  // as the source.
  s.AttachAuxTable = [&](const std::string& name) -> TExprSource* {
    attached = name;
    return &row;
  };
  TExpTreePtr t(row.Typed("LASTAUTOINC('Klant')", s));
  EXPECT_EQ(attached, "Klant");
  // The token keeps the very pointer the callback returned, so the source has to outlive the tree.
  // Here it does, since the row is declared first and destroyed last.
  EXPECT_EQ(t->SourceTable, &row);
}

}  // namespace
