// Cursor filters on small tables: the errors of filter texts and handles,
// navigation, counts and record numbers through a filter in index and record
// order, the planner's levels and estimates, callback filters after
// expression filters, ranges, the visible set as records change through
// the cursor, and a build that meets another session's change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dbengine/cursorFixture.h"
#include "dbengine/filterFixture.h"
#include "dbengine/sql/exprTree.h"
#include "kluis/kluisTableMaintenance.h"

namespace {

// Id (key), Name (case-sensitive and case-insensitive indexes), Qty (index
// that is not unique), Note (no index).
TTableCreateArgs Stock() {
  TTableCreateArgs a;
  a.fields = {MakeField("Id", kdtInteger), MakeField("Name", kdtString, 20),
              MakeField("Qty", kdtInteger), MakeField("Note", kdtString, 20)};
  a.indexes = {MakeIndex("", {1}), MakeIndex("ByName", {2}, false),
               MakeIndex("ByNameCI", {2}, false, 0, true), MakeIndex("ByQty", {3}, false)};
  return a;
}

struct TItem {
  int id;
  const char* name;
  int qty;  // -1: NULL
};

const std::vector<TItem> kItems = {
    {1, "Verf", 10},   {2, "kwast", 5}, {3, "Roller", 20}, {4, "tape", -1},
    {5, "Plamuur", 7}, {6, "verf", 15}, {7, "Lak", 5},     {8, "Beits", 30},
};

// A row of the item (Note left NULL).
void PutItem(TRow& r, const TItem& i) {
  r.Init();
  r.SetInt(1, i.id);
  r.SetText(2, i.name);
  if (i.qty >= 0)
    r.SetInt(3, i.qty);
  else
    r.SetNull(3);
}

void Fill(TDataCursor& c) {
  TRow r(c);
  for (const TItem& i : kItems) {
    PutItem(r, i);
    c.AppendRecord(r.data());
  }
}

// A stocked table "T" and a cursor on it.
TDataCursor& OpenStock(TCursorFixture& f) {
  f.Create("T", Stock());
  TDataCursor& c = f.Open("T");
  Fill(c);
  return c;
}

std::string ErrorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const EKluisEngineError& e) {
    return e.what();
  }
  return std::string();
}

TFilter* Active(TDataCursor& c, const char* text, const TFilterOptions& o = {}) {
  TFilter* f = c.SetFilter(text, o);
  c.ActivateFilter(f);
  return f;
}

TEST(KluisFilter, TextsAndHandlesGetTheirErrors) {
  TCursorFixture f;
  TDataCursor& c = OpenStock(f);
  const std::string prefix = "Kluis Engine Error # 10051 Filter error for the table 'T' - ";
  EXPECT_EQ(ErrorText([&] { c.SetFilter("   "); }), prefix + "filter expression is empty");
  EXPECT_EQ(ErrorText([&] { c.SetFilter("Qty + 1"); }),
            prefix + "filter expression must be a boolean expression");
  EXPECT_EQ(ErrorText([&] { c.SetFilter(nullptr); }), prefix + "filter expression is invalid");
  // What the condition is followed by is an error, not left out.
  EXPECT_EQ(ErrorText([&] { c.SetFilter("Qty > 5 Name"); }),
            prefix + "Unknown or unexpected symbol 'Name' found in filter expression");
  EXPECT_EQ(EngineCode([&] { c.SetFilter("Nothing = 1"); }), KLUIS_INVALIDFILTER);
  EXPECT_EQ(EngineCode([&] { c.SetFilter("Qty = "); }), KLUIS_INVALIDFILTER);
  EXPECT_EQ(c.FilterCount(), 0u);

  TFilter* kept = c.SetFilter("Qty > 5");
  const std::string handle =
      "Kluis Engine Error # 10050 Invalid filter handle specified for the table 'T'";
  TDataCursor& other = f.Open("T");
  TFilter* foreign = other.SetFilter("Qty > 5");
  EXPECT_EQ(ErrorText([&] { c.DropFilter(foreign); }), handle);
  EXPECT_EQ(ErrorText([&] { c.ActivateFilter(foreign); }), handle);
  EXPECT_EQ(ErrorText([&] { c.DeactivateFilter(foreign); }), handle);
  // A new expression needs an active filter.
  EXPECT_EQ(ErrorText([&] { c.SetFilterExpression(nullptr, kept); }), handle);
  EXPECT_EQ(c.FilterCount(), 1u);

  for (int i = 1; i < 64; ++i)
    c.SetFilter("Qty > 5");
  EXPECT_EQ(ErrorText([&] { c.SetFilter("Qty > 5"); }),
            "Kluis Engine Error # 9482 Too many filters defined for the table 'T'");
  c.DropFilter();
  EXPECT_EQ(c.FilterCount(), 0u);
  EXPECT_EQ(c.GetRecordCount(), 8);
}

TEST(KluisFilter, NavigationCountsAndNumbersFollowTheVisibleRecords) {
  TCursorFixture f;
  TDataCursor& c = OpenStock(f);
  for (const char* index : {"ByQty", "", "ByName"}) {
    SCOPED_TRACE(index);
    c.SetIndexName(index);
    TFilter* filter = Active(c, "Qty >= 7 AND Qty < 30");
    std::vector<int> ids = Ids(c);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(Ids(c, true), ids);
    EXPECT_EQ(c.GetRecordCount(), 4);
    // Numbers count visible records, also when reached by number.
    TRow r(c);
    for (int n = 1; n <= 4; ++n) {
      ASSERT_TRUE(c.SetToRecNo(n));
      EXPECT_EQ(c.GetRecNo(), n);
      ASSERT_TRUE(c.GetCurrentRecord(r.data(), false));
      EXPECT_EQ(r.Int(1), ids[size_t(n - 1)]);
    }
    EXPECT_FALSE(c.SetToRecNo(5));
    EXPECT_TRUE(c.Eof());
    // A key search lands on visible records only.
    TRow key(c);
    key.Init();
    key.SetInt(1, 2);  // kwast: hidden
    key.SetText(2, "kwast");
    key.SetInt(3, 5);
    if (std::string(index) == "ByQty") {
      EXPECT_FALSE(c.FindKey(key.data(), r.data(), {.fieldCount = 1}));
      EXPECT_EQ(r.Int(3), 7);
    }
    c.DeactivateFilter(filter);
    EXPECT_EQ(c.GetRecordCount(), 8);
    EXPECT_EQ(Ids(c).size(), 8u);
    c.ActivateFilter(filter);
    EXPECT_EQ(Ids(c), ids);
    c.DropFilter(filter);
    EXPECT_EQ(c.GetRecordCount(), 8);
  }
}

TEST(KluisFilter, RecordOrderAndRangesCombineWithFilters) {
  TCursorFixture f;
  TTableCreateArgs a = Stock();
  a.indexes[0] = TIndexDesc();  // no primary key: record order
  f.Create("T", a);
  TDataCursor& c = f.Open("T");
  Fill(c);
  TFilter* some = Active(c, "Name = 'verf' OR Qty IS NULL");
  EXPECT_EQ(Ids(c), (std::vector<int>{4, 6}));
  EXPECT_EQ(c.GetRecordCount(), 2);
  // Deleting while walking in record order: the next record has the number
  // the deleted one had.
  c.DropFilter(some);
  TRow row(c);
  ASSERT_TRUE(c.SetToRecNo(3));
  ASSERT_TRUE(c.GetCurrentRecord(row.data(), false));
  c.DeleteRecord(row.data());
  ASSERT_TRUE(c.GetNextRecord(row.data()));
  EXPECT_EQ(row.Int(1), 4);
  EXPECT_EQ(c.GetRecNo(), 3);
  ASSERT_TRUE(c.GetNextRecord(row.data()));
  EXPECT_EQ(c.GetRecNo(), 4);

  f.Create("K", Stock());
  TDataCursor& k = f.Open("K");
  Fill(k);
  k.SetIndexName("ByQty");
  TRow lo(k), hi(k);
  lo.SetInt(3, 5);
  hi.SetInt(3, 15);
  k.SetRange(true, lo.data(), 1, hi.data(), 1);
  EXPECT_EQ(k.GetRecordCount(), 5);
  TFilter* even = Active(k, "Id <= 6");
  EXPECT_EQ(Ids(k), (std::vector<int>{2, 5, 1, 6}));
  EXPECT_EQ(k.GetRecordCount(), 4);
  k.ResetRange();
  EXPECT_EQ(Ids(k), (std::vector<int>{4, 2, 5, 1, 6, 3}));
  k.DropFilter(even);
  EXPECT_EQ(k.GetRecordCount(), 8);
  // A change that takes a key out of the range counts without a filter too.
  k.SetRange(true, lo.data(), 1, hi.data(), 1);
  TRow r(k);
  ASSERT_TRUE(k.SetToRecNo(1));
  ASSERT_TRUE(k.GetCurrentRecord(r.data(), false));
  r.SetInt(3, 100);
  k.ModifyRecord(r.data());
  EXPECT_EQ(k.GetRecordCount(), 4);
}

// The level of each node, depth first (left, right, arguments, node).
void Levels(const TExpToken* t, std::string& out) {
  if (t == nullptr) return;
  Levels(t->Left, out);
  Levels(t->Right, out);
  for (const TExpToken* a : t->Arguments)
    Levels(a, out);
  if (t->Kind == ekBinaryOperator || t->Kind == ekCompareWithOptions || t->Kind == ekPredicate ||
      t->Kind == ekUnaryOperator)
    out += char('0' + t->OptimizeLevel);
}

TEST(KluisFilter, PlannerLevelsEstimatesAndOperandOrder) {
  TCursorFixture f;
  TDataCursor& c = OpenStock(f);
  struct TCase {
    const char* text;
    int level;
    TFilterOptions options;
  };
  const std::vector<TCase> cases = {
      {"5 < Qty", 2, {}},  // turned round: the field comes first
      {"Qty > 5 AND Note = 'x'", 1, {}},
      {"Note = 'x' AND Qty > 5", 1, {}},  // operands swapped: the index first
      {"Qty > 5 OR Note = 'x'", 0, {}},
      {"Qty = 5 OR Qty IS NULL", 2, {}},
      {"NOT (Qty BETWEEN 10 AND 20)", 2, {}},
      {"Name = 'Verf'", 2, {}},                         // the case-sensitive index
      {"Name = 'Verf'", 2, {.caseInsensitive = true}},  // the case-insensitive one
      {"UPPER(Name) = 'VERF'", 2, {}},                  // the case-insensitive one
      {"Name LIKE 'Ve%'", 2, {}},                       // a prefix comparison
      {"Name LIKE '%e%'", 0, {}},                       // a pattern
      {"Qty IN (5, 7, 99)", 2, {}},
      {"Qty > Id", 0, {}},
      {"Id >= 0", 0, {}},  // nearly every record
      {"Id >= 0", 2, {.allowCostDecisions = false}},
      {"Id >= 0 AND Qty < 8", 2, {}},  // raised beside an index
      {"Id >= 0 AND Note = 'x'", 0, {}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.text);
    TFilter* filter = c.SetFilter(k.text, k.options);
    EXPECT_EQ(filter->OptimizeLevel(), k.level);
    c.DropFilter(filter);
  }
  // The comparison turned round only at the root.
  TFilter* inside = c.SetFilter("5 < Qty AND Note = 'x'");
  std::string levels;
  Levels(inside->Expression(), levels);
  EXPECT_EQ(levels, "000");
  // Estimates: BETWEEN the fewer of its two sides; > starts after the value.
  TFilter* between = c.SetFilter("Qty BETWEEN 10 AND 20");
  EXPECT_EQ(between->Expression()->EstimatedCount, 4);  // >= 10: 4 keys, <= 20: 6
  TFilter* above = c.SetFilter("Qty > 10");
  EXPECT_EQ(above->Expression()->EstimatedCount, 3);
  EXPECT_EQ(above->Expression()->EstimatedCost, 3 * int(c.GetIndexDesc(3).KeySize()));
  TFilter* isNull = c.SetFilter("Qty IS NULL");
  EXPECT_EQ(isNull->Expression()->EstimatedCount, 1);
  TFilter* swapped = c.SetFilter("Note = 'x' AND Qty > 5");
  EXPECT_EQ(swapped->Expression()->Left->Left->ColumnName, "Qty");
  // Without estimates: the level an index gives, no counts.
  TFilter* plain = c.SetFilter("Id >= 0", {.estimateCosts = false});
  EXPECT_EQ(plain->OptimizeLevel(), 2);
  EXPECT_EQ(plain->Expression()->EstimatedCount, -1);
  EXPECT_EQ(c.ActiveIndex(), 0);
}

TEST(KluisFilter, CallbackFiltersTestOnlyWhatTheFiltersBeforeThemLetThrough) {
  TCursorFixture f;
  TDataCursor& c = OpenStock(f);
  int calls = 0;
  TFilterOptions callback{
      .evaluateLast = true,
      .ownsExpression = false,
      .callback =
          [&calls](void* user, TDataCursor& cursor, const uint8_t* record, int32_t) {
            ++calls;
            EXPECT_EQ(user, reinterpret_cast<void*>(42));
            int32_t id = 0;
            cursor.GetField(1, record, &id);
            return id % 2 == 0;
          },
      .userData = reinterpret_cast<void*>(42)};
  TFilter* odd = c.SetFilter(nullptr, callback);
  Active(c, "Qty >= 10");
  c.ActivateFilter(odd);
  EXPECT_EQ(calls, 4);  // the records with Qty >= 10 only
  EXPECT_EQ(Ids(c), (std::vector<int>{6, 8}));
  // Activating every filter rebuilds every bitmap.
  calls = 0;
  c.ActivateFilter();
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(c.GetRecordCount(), 2);
  // A callback filter before all others sees every record.
  calls = 0;
  TFilterOptions first = callback;
  first.evaluateLast = false;
  Active(c, nullptr, first);
  EXPECT_EQ(calls, 8);
  c.DropFilter();
  EXPECT_EQ(c.GetRecordCount(), 8);
}

TEST(KluisFilter, VisibleSetFollowsRecordsChangedThroughTheCursor) {
  TCursorFixture f;
  f.Create("T", Stock());
  for (const char* index : {"ByQty", ""}) {
    SCOPED_TRACE(index);
    TDataCursor& c = f.Open("T", true);
    TTableMaintenance(c).EmptyTable();
    Fill(c);
    c.SetIndexName(index);
    Active(c, "Qty >= 10");
    EXPECT_EQ(c.GetRecordCount(), 4);
    TRow r(c);
    // An append that fails the filter leaves the count as it was.
    PutItem(r, {9, "Kit", 1});
    c.AppendRecord(r.data());
    EXPECT_EQ(c.GetRecordCount(), 4);
    r.SetInt(1, 10);
    r.SetInt(3, 12);
    c.AppendRecord(r.data());
    EXPECT_EQ(c.GetRecordCount(), 5);
    ASSERT_TRUE(c.GetCurrentRecord(r.data(), false));
    EXPECT_EQ(r.Int(1), 10);
    // A change that takes a record out of the set, and one that brings one in.
    c.SetToBegin();
    ASSERT_TRUE(c.GetNextRecord(r.data()));
    const int first = r.Int(1);
    r.SetInt(3, 2);
    c.ModifyRecord(r.data());
    EXPECT_EQ(c.GetRecordCount(), 4);
    std::vector<int> ids = Ids(c);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), first), 0);
    // Deleting while walking: the next record follows, numbers stay right.
    c.SetToBegin();
    ASSERT_TRUE(c.GetNextRecord(r.data()));
    c.DeleteRecord(r.data());
    EXPECT_EQ(c.GetRecordCount(), 3);
    ASSERT_TRUE(c.GetNextRecord(r.data()));
    EXPECT_EQ(r.Int(1), ids[1]);
    EXPECT_EQ(c.GetRecNo(), 1);
    EXPECT_EQ(Ids(c), std::vector<int>(ids.begin() + 1, ids.end()));
    f.CloseAll();
  }
}

TEST(KluisFilter, ClonesAndOtherCursorsSeeTheirOwnFilteredSets) {
  TCursorFixture f;
  TDataCursor& c = OpenStock(f);
  c.SetIndexName("ByQty");
  TFilter* filter = Active(c, "Qty >= 10");
  ASSERT_TRUE(c.SetToRecNo(2));
  // A clone has the same filters, of its own, and stands on the same record.
  std::unique_ptr<TDataCursor> clone = c.Clone();
  EXPECT_EQ(clone->FilterCount(), 1u);
  EXPECT_EQ(clone->GetRecordCount(), 4);
  EXPECT_EQ(clone->GetCurrentRecordId(), c.GetCurrentRecordId());
  EXPECT_EQ(clone->GetRecNo(), 2);
  EXPECT_EQ(Ids(*clone), Ids(c));
  // A new expression for an active filter.
  TFilter* other = c.SetFilter("Qty < 10");
  c.SetFilterExpression(CopyExpTokenTree(other->Expression()), filter);
  EXPECT_EQ(Ids(c), (std::vector<int>{2, 7, 5}));
  EXPECT_EQ(clone->GetRecordCount(), 4);
  // Another cursor's append reaches this cursor's set at its next read.
  TDataCursor& writer = f.Open("T");
  TRow r(writer);
  PutItem(r, {20, "Kit", 3});
  writer.AppendRecord(r.data());
  EXPECT_EQ(Ids(c), (std::vector<int>{20, 2, 7, 5}));
  EXPECT_EQ(c.GetRecordCount(), 4);
  EXPECT_EQ(clone->GetRecordCount(), 4);
  clone.reset();
}

// The records a filter lets through, answered from indexes or tested one by one.
std::vector<int32_t> Selected(TDataCursor& c, const char* text, bool scan) {
  TFilter* filter = c.SetFilter(text);
  if (scan) ForceScan(filter->Expression());
  c.ActivateFilter(filter);
  const std::vector<int32_t> out = Records(filter->Bitmap());
  c.DropFilter(filter);
  return out;
}

TEST(KluisFilter, PrefixesOfALocaleWithContractionsSelectAsTheirTests) {
  TCursorFixture f;
  TTableCreateArgs a = Stock();
  a.languageId = 0x0405;  // Czech: "ch" is one letter after "h"
  f.Create("Cz", a);
  TDataCursor& c = f.Open("Cz");
  TRow r(c);
  int id = 0;
  for (const char* name : {"cesta", "chata", "Chleba", "hrad", "cibule", "dům", "chrám", "c"}) {
    r.Init();
    r.SetInt(1, ++id);
    r.SetText(2, name);
    r.SetInt(3, id);
    c.AppendRecord(r.data());
  }
  for (const char* text : {"Name = 'c*'", "Name = 'ch*'", "Name LIKE 'C%'", "Name < 'd'",
                           "Name BETWEEN 'cibule' AND 'hrad'", "UPPER(Name) = 'CH*'"}) {
    SCOPED_TRACE(text);
    const std::vector<int32_t> scanned = Selected(c, text, true);
    EXPECT_EQ(Selected(c, text, false), scanned);
    EXPECT_FALSE(scanned.empty());
  }
}

// The range Qty 200..900 on ByQty and the filter over it of the test below.
void RangeAndFilter(TDataCursor& c) {
  c.SetIndexName("ByQty");
  TRow lo(c), hi(c);
  lo.SetInt(3, 200);
  hi.SetInt(3, 900);
  c.SetRange(true, lo.data(), 1, hi.data(), 1);
  Active(c, "Qty >= 500 AND Name = 'Verf'");
}

// Another session (as another process) changes the table between two reads
// of this cursor: the build of a filter's bitmap meets the change at its
// first read from the files, starts again from the top and shows the table
// as it is now.
TEST(KluisFilter, AChangeByAnotherSessionStartsABuildAgain) {
  TCursorFixture f;
  f.Create("T", Stock());
  TDataCursor& w = f.Open("T", true);
  TRow r(w);
  // More records than the session's caches hold: reads go to the files.
  for (int i = 1; i <= 3000; ++i) {
    PutItem(r, {i, i % 2 != 0 ? "Verf" : "Lak", i % 1000});
    w.AppendRecord(r.data(), false);
  }
  f.CloseAll();
  TDataCursor& c = f.Open("T");
  RangeAndFilter(c);
  const int32_t before = c.GetRecordCount();

  TDataSession otherSession;
  TDataCursor other(otherSession.OpenDatabase("", f.folder.Dir()));
  other.SetTableName("T");
  other.Open();
  TRow o(other);
  for (int i = 0; i < 40; ++i) {
    PutItem(o, {5001 + i, "Verf", 800});
    other.AppendRecord(o.data());
  }
  for (const int id : {501, 503, 505, 1501, 2701}) {
    o.Init();
    o.SetInt(1, id);
    ASSERT_TRUE(other.FindKey(o.data(), o.data()));
    o.SetInt(3, 100);
    other.ModifyRecord(o.data());
  }
  o.SetInt(1, 1703);
  ASSERT_TRUE(other.FindKey(o.data(), o.data()));
  other.DeleteRecord(o.data());

  int calls = 0;
  const TFilterOptions last{
      .evaluateLast = true,
      .ownsExpression = false,
      .callback = [&calls](void*, TDataCursor& cursor, const uint8_t* record, int32_t) {
        ++calls;
        int32_t id = 0;
        cursor.GetField(1, record, &id);
        return id % 3 != 0;
      }};
  Active(c, nullptr, last);
  const int tested = calls;

  // A cursor that starts after the change shows the same.
  TDataCursor& fresh = f.Open("T");
  RangeAndFilter(fresh);
  const int32_t now = fresh.GetRecordCount();
  EXPECT_EQ(now, before + 40 - 5 - 1);
  // The build stopped at the change: never a whole round on the old table
  // and another on the new one.
  EXPECT_GE(tested, now);
  EXPECT_LT(tested, before + now);
  Active(fresh, nullptr, last);
  EXPECT_EQ(c.GetRecordCount(), fresh.GetRecordCount());
  EXPECT_EQ(Ids(c), Ids(fresh));
  EXPECT_EQ(Ids(c, true), Ids(fresh));
}

}  // namespace
