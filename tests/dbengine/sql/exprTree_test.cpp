// Tree utilities and filter preparation: copies, comparisons, structural tests,
// the prepared shapes, and that a prepared filter selects exactly the rows the
// condition itself selects.
#include "dbengine/sql/exprTree.h"

#include <gtest/gtest.h>

#include "exprTestRow.h"

namespace {

using exprtest::Shape;
using exprtest::TTestRow;

// Checks tree rewriting in two ways: by the text form of the resulting tree and by the rows it
// selects. This helper yields an untyped tree, enough for copying, comparing and structural tests;
// NextToken has to load the first token before ParseExpression runs, and the caller owns the
// result. The filter tests take typed trees from a TTestRow instead, prepare them and evaluate
// them against that same row. The shape table fixes the form of each rewrite, while the row test
// evaluates the original and the prepared tree side by side, which catches a rewrite that changes
// the meaning.
TExpToken* Parse(const char* text, uint32_t flags = pfPredicates | pfAggregates) {
  TExpressionParser p;
  p.ContextName = "C";
  p.SetText(text);
  p.NextToken();
  return p.ParseExpression(flags);
}

TEST(ExpressionTree, FreeCopyAndCompare) {
  TExpToken* none = nullptr;
  // Freeing a nil tree is allowed and leaves the pointer nil.
  FreeExpTokenTree(none);
  EXPECT_EQ(none, nullptr);

  TExpTreePtr a(Parse("SUM(A) + IF(x > 1, 'a', NULL) + y IN (1, 2)"));
  TExpTreePtr copy(CopyExpTokenTree(a.get()));
  EXPECT_EQ(Shape(copy.get()), Shape(a.get()));
  EXPECT_NE(copy->GetArgument(0), a->GetArgument(0));  // a deep copy
  EXPECT_TRUE(ExpTokenTreesEqual(a.get(), copy.get()));
  EXPECT_FALSE(ExpTokenTreesEqual(a.get(), nullptr));
  EXPECT_TRUE(ExpTokenTreesEqual(nullptr, nullptr));
  // Equality looks into the arguments, so a different column makes the sums differ, while the case
  // of function and column names does not count.
  TExpTreePtr sumA(Parse("SUM(A)")), sumB(Parse("SUM(B)")), sumLower(Parse("sum(a)"));
  EXPECT_FALSE(ExpTokenTreesEqual(sumA.get(), sumB.get()));
  EXPECT_TRUE(ExpTokenTreesEqual(sumA.get(), sumLower.get()));

  // The smart pointer has to let go first, or the tree would be freed a second time at the end of
  // the scope. FreeExpTokenTree then sets the plain pointer to nil.
  TExpToken* tree = copy.release();
  FreeExpTokenTree(tree);
  EXPECT_EQ(tree, nullptr);
}

TEST(ExpressionTree, StructuralTests) {
  // The isOr column follows the logic rather than the operator as written: NOT (a AND b) means NOT
  // a OR NOT b and counts as an OR, while NOT (a OR b) does not. The last column is the shape of
  // the leftmost column, searched through function arguments too, and "-" when there is none.
  struct Case {
    const char* text;
    bool column, aggregate, isOr;
    const char* first;
  } cases[] = {
      {"1 + 2", false, false, false, "-"},
      {"a + COUNT(b)", true, true, false, "a"},
      {"UPPER('x') = COALESCE(NULL, y)", true, false, false, "y"},
      {"x IN (1, z)", true, false, false, "x"},
      {"a = 1 OR b = 2", true, false, true, "a"},
      {"NOT (a = 1 OR b = 2)", true, false, false, "a"},
      {"NOT (a = 1 AND b = 2)", true, false, true, "a"},
      {"-MAX(q)", true, true, false, "q"},
  };
  for (const auto& c : cases) {
    TExpTreePtr t(Parse(c.text));
    EXPECT_EQ(HasColumnReference(t.get()), c.column) << c.text;
    EXPECT_EQ(HasAggregate(t.get()), c.aggregate) << c.text;
    EXPECT_EQ(IsOrCondition(t.get()), c.isOr) << c.text;
    EXPECT_EQ(Shape(FirstColumnToken(t.get())), c.first) << c.text;
  }
  // Aggregate names are found without regard to case, and a name that is no aggregate gives 0.
  EXPECT_EQ(AggregateCodeOfName("RunSum"), eoRunSum);
  EXPECT_EQ(AggregateCodeOfName("total"), 0);
  // Several wildcards at the end are fine, but one before other text spoils the pattern even when
  // it also ends in one, as in a*c*.
  EXPECT_TRUE(HasOnlyTrailingWildcards(0, 0, "abc**", '*'));
  EXPECT_FALSE(HasOnlyTrailingWildcards(0, 0, "a*c", '*'));
  EXPECT_FALSE(HasOnlyTrailingWildcards(0, 0, "a*c*", '*'));
  EXPECT_FALSE(HasOnlyTrailingWildcards(0, 0, "", '*'));
}

// In the expected shapes ~3 means that three characters are compared, ~0 the whole text, and a
// following i that case is ignored. An operator without ~ is the ordinary comparison. A constant
// written as c and a number has a type for which Shape has no text form.
struct PrepareCase {
  const char* text;
  bool noPartial, caseInsensitive;
  const char* expected;
};

// For an integer column a fractional bound moves to the nearest integer that keeps the same rows:
// Qty >= 2.5 becomes >= 3 and Qty > 2.5 becomes > 2. Equality with 2.5 cannot hold, so it folds to
// false, and BETWEEN 3.5 AND 3.7 turns into the empty range 4 to 3. A bound outside the type gives
// a constant or a comparison with the type's own limit. A date counts as midnight, so >= 10:00 on
// 3 February starts at 4 February.
const PrepareCase kPrepared[] = {
    {"Name = 'Smi*'", false, false, "(=~3 Name 'Smi')"},
    {"Name = 'Smi*'", true, false, "(=~0 Name 'Smi*')"},
    {"Name = 'Smith'", false, true, "(=~0i Name 'Smith')"},
    {"Name <> 'abc**'", false, true, "(< >~3i Name 'abc')"},
    {"Name = 'a*c'", false, false, "(= Name 'a*c')"},
    {"Name LIKE 'Jan%'", false, false, "(LIKE~3i Name 'Jan')"},
    {"Name NOT LIKE 'Jan%%'", false, false, "(NOT LIKE~3i Name 'Jan')"},
    {"Name LIKE '%'", false, false, "(LIKE Name '%')"},
    {"Name LIKE 'J%n'", false, false, "(LIKE Name 'J%n')"},
    {"Name LIKE 'J_n%'", false, false, "(LIKE Name 'J_n%')"},
    {"Amount > 10", false, false, "(> Amount c8)"},
    {"Qty >= 2.5", false, false, "(> = Qty i:3)"},
    {"Qty > 2.5", false, false, "(> Qty i:2)"},
    {"Qty <= -2.5", false, false, "(< = Qty i:-3)"},
    {"Qty < -2.5", false, false, "(< Qty i:-2)"},
    {"Qty = 2.5", false, false, "b:0"},
    {"Qty <> 2.5", false, false, "b:1"},
    {"Qty = 3.0", false, false, "(= Qty i:3)"},
    {"Qty > 1E12", false, false, "b:0"},
    {"Qty > -1E12", false, false, "(> = Qty i:-2147483648)"},
    {"Small < 40000", false, false, "(< = Small c5)"},
    {"Qty IN (2.5, 3)", false, false, "(IN Qty i:3)"},
    {"Qty NOT IN (2.5)", false, false, "b:1"},
    {"Qty BETWEEN 1.5 AND 3.5", false, false, "(BETWEEN Qty i:2 i:3)"},
    {"Qty BETWEEN 3.5 AND 3.7", false, false, "(BETWEEN Qty i:4 i:3)"},
    {"Qty BETWEEN 1E12 AND 2E12", false, false, "b:0"},
    {"D >= CAST('2004-02-03 10:00' AS TIMESTAMP)", false, false, "(> = D d:2004-02-04)"},
    {"UPPER(Name) = UPPER('smith')", false, false, "(= (UPPER Name) 'SMITH')"},
    {"SUBSTRING(Name FROM 1 + 1) = 'mith'", false, false, "(= (SUBSTRING Name i:2) 'mith')"},
    {"NOT (Qty + 1 = 4) AND Price > 2", false, false,
     "(AND (NOT (= (+ Qty i:1) i:4)) (> Price f:2))"},
};

TEST(ExpressionTree, PreparedShapes) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  for (const auto& c : kPrepared) {
    TExpTreePtr typed(row.Typed(c.text, row.Settings()));
    // The shape is taken before the call because PrepareFilterTree has to return a separate tree
    // and leave its input as it was; the caller goes on owning both.
    std::string before = Shape(typed.get());
    TExpTreePtr prepared(PrepareFilterTree(typed.get(), &row, &TTestRow::ColumnValue, c.noPartial,
                                           c.caseInsensitive, 0, 0));
    EXPECT_EQ(Shape(prepared.get()), c.expected) << c.text;
    EXPECT_EQ(Shape(typed.get()), before) << "input changed: " << c.text;
  }
}

// Every prepared condition selects the same rows as the condition itself.
TEST(ExpressionTree, PreparedFiltersKeepTheirMeaning) {
  // Most bounds lie between two values the column can hold, such as 2.5, or outside its type, such
  // as 40000 for a 16-bit integer, since there the rewrite must change the constant or the
  // operator. Each condition uses one column, so the columns can vary independently.
  const char* conditions[] = {"Qty >= 2.5",
                              "Qty > 2.5",
                              "Qty < 2.5",
                              "Qty <= 2.5",
                              "Qty = 2.5",
                              "Qty <> 2.5",
                              "Qty > -2.5",
                              "Qty < -2.5",
                              "Qty > 1E12",
                              "Qty < 1E12",
                              "Qty >= -1E12",
                              "Qty <= -1E12",
                              "Qty = 3",
                              "Qty IN (2.5, 3)",
                              "Qty NOT IN (2.5, 3)",
                              "Qty BETWEEN 1.5 AND 3.5",
                              "Qty NOT BETWEEN 1.5 AND 3.5",
                              "Qty BETWEEN 1E12 AND 2E12",
                              "Qty NOT IN (2.5)",
                              "Small > 40000",
                              "Small < 40000",
                              "Small >= -40000",
                              "Amount >= 12.505",
                              "Amount < 12.505",
                              "Amount = 12.505",
                              "Amount = 12.5",
                              "D > CAST('2004-02-03 10:00' AS TIMESTAMP)",
                              "D >= CAST('2004-02-03 10:00' AS TIMESTAMP)",
                              "D = CAST('2004-02-03 00:00' AS TIMESTAMP)",
                              "D = CAST('2004-02-03 10:00' AS TIMESTAMP)",
                              "Name LIKE 'sm%'",
                              "Name NOT LIKE 'SM%'",
                              "Name LIKE 'S_i%'"};
  // The values lie on both sides of 2.5 and -2.5 and at both ends of the 32-bit range.
  const int64_t quantities[] = {-4, -3, -2, 0, 2, 3, 4, INT32_MAX, INT32_MIN};
  // Amounts count ten-thousandths, so 125000 is 12.5 and 125050 is 12.505, which has more decimals
  // than the two the column is written with.
  const int64_t amounts[] = {125000, 125100, 125050, 0};
  const char* names[] = {"Smith", "smith", "SMITH", "Sm", "Jones"};
  // Ten rounds are enough to reach each value of the lists, the longest of which has nine, and
  // leave one round for a null quantity.
  for (int variant = 0; variant < 10; ++variant) {
    TTestRow row;
    exprtest::FillStandardRow(row);
    // Writes straight into the column's value bytes. A name that is not in the row changes nothing
    // and gives no error, so a misspelled name would weaken the test unnoticed.
    auto set = [&](const char* name, auto put) {
      for (auto& c : row.columns)
        if (c.name == name) put(c);
    };
    set("Qty", [&](exprtest::TTestColumn& c) {
      // In round 9 the bytes hold -4 again, because 9 % 9 is 0, so both trees have to go by the
      // null mark and not by the value.
      c.isNull = variant == 9;
      kluis::PutI32(c.value.data(), 0, static_cast<int32_t>(quantities[variant % 9]));
    });
    set("Small", [&](exprtest::TTestColumn& c) {
      kluis::PutI16(c.value.data(), 0, static_cast<int16_t>(variant % 2 ? INT16_MAX : INT16_MIN));
    });
    set("Amount",
        [&](exprtest::TTestColumn& c) { CurrToFieldBcd(2, c.value.data(), amounts[variant % 4]); });
    set("D", [&](exprtest::TTestColumn& c) {
      // The dates are 2, 3 and 4 February 2004: the day before, the day of and the day after the
      // timestamps in the conditions.
      kluis::PutI32(c.value.data(), 0, sqldate::EncodeDayNumber(2004, 2, 2 + variant % 3));
    });
    set("Name", [&](exprtest::TTestColumn& c) {
      std::string n = names[variant % 5];
      c.value.assign(n.begin(), n.end());
      // The assignment shrank the value to the length of the name, so it is padded with zeros
      // again to 21 bytes, 20 characters and the terminator.
      c.value.resize(21, 0);
    });
    for (const char* text : conditions) {
      TExpTreePtr typed(row.Typed(text, row.Settings()));
      TExpTreePtr prepared(
          PrepareFilterTree(typed.get(), &row, &TTestRow::ColumnValue, false, false, 0, 0));
      // The original tree is evaluated after it was prepared, so this also relies on the
      // preparation leaving it intact.
      TExpTreePtr direct(
          EvaluateExpression(typed.get(), nullptr, &row, 0, 0, &TTestRow::ColumnValue));
      TExpTreePtr viaPrepared(
          EvaluateExpression(prepared.get(), nullptr, &row, 0, 0, &TTestRow::ColumnValue));
      // Only the truth of the two results is compared, with any nonzero value counting as true.
      EXPECT_EQ(direct->ValueU16() != 0, viaPrepared->ValueU16() != 0)
          << text << " variant " << variant << " prepared as " << Shape(prepared.get());
    }
  }
}

TEST(ExpressionTree, FilterWildcardsAndCaseOption) {
  // With noPartial the star is an ordinary character, so 'Smi*' selects the name Smi* and not
  // Smith. Ignoring case still compares the whole text, which keeps Smithson out. A star on its
  // own has no text before it and does not act as a wildcard, so it does not select Jansen.
  struct Case {
    const char* filter;
    bool noPartial, caseInsensitive;
    const char* name;
    bool selected;
  } cases[] = {
      {"Name = 'Smi*'", false, false, "Smith", true},
      {"Name = 'Smi*'", false, false, "smith", false},
      {"Name = 'Smi*'", false, true, "smith", true},
      {"Name = 'Smi*'", true, false, "Smith", false},
      {"Name = 'Smi*'", true, false, "Smi*", true},
      {"Name = 'Smith'", false, true, "SMITH", true},
      {"Name = 'Smith'", false, true, "Smithson", false},
      {"Name <> 'Smi*'", false, false, "Jones", true},
      {"Name LIKE 'jan%'", false, false, "Jansen", true},
      {"Name = '*'", false, false, "Jansen", false},
  };
  for (const auto& c : cases) {
    TTestRow row;
    row.Text("Name", 20, c.name);
    TExpTreePtr typed(row.Typed(c.filter, row.Settings()));
    TExpTreePtr prepared(PrepareFilterTree(typed.get(), &row, &TTestRow::ColumnValue, c.noPartial,
                                           c.caseInsensitive, 0, 0));
    TExpTreePtr r(EvaluateExpression(prepared.get(), nullptr, &row, 0, 0, &TTestRow::ColumnValue));
    EXPECT_EQ(r->ValueU16() != 0, c.selected) << c.filter << " on " << c.name;
  }
}

TEST(ExpressionTree, FoldingEvaluatesConstantPartsOnce) {
  TTestRow row;
  exprtest::FillStandardRow(row);
  TExpTreePtr typed(row.Typed("Amount > 10", row.Settings()));
  // The folded constant is a tree of its own with its own owner; the typed tree still holds the
  // operand it was made from.
  TExpTreePtr folded(
      FoldConstantOperand(typed->Left, typed->Right, &row, 0, 0, &TTestRow::ColumnValue));
  EXPECT_EQ(folded->DataType, kdtBcd);
  EXPECT_EQ(folded->Scale, 2);
  // The 10 has taken on the column's decimal type and scale 2, but reading it back gives
  // ten-thousandths whatever the scale: 10 * 10000 = 100000.
  EXPECT_EQ(FieldBcdToCurr(folded->Value()), 100000);

  // A value the column's type cannot hold keeps its own type, so it still compares exactly.
  TExpTreePtr half(row.Typed("Qty = 2.5", row.Settings()));
  TExpTreePtr kept(
      FoldConstantOperand(half->Left, half->Right, &row, 0, 0, &TTestRow::ColumnValue));
  EXPECT_EQ(kept->DataType, kdtFloat);
}

}  // namespace
