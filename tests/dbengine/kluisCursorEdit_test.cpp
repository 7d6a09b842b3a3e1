// Record editing: the storing rules of fields, defaults, required, minimum and
// maximum checks, reuse of deleted records, optimistic locking, kept record
// IDs, and an insert that fails half-way leaving table and indexes as they were.
#include <gtest/gtest.h>

#include <ctime>

#include "dbengine/cursorFixture.h"
#include "dbengine/kluisIndexCache.h"
#include "dbengine/sql/sqlLiterals.h"
#include "kluis/kluisTableMaintenance.h"

namespace {

// Id (key), Name (string, upper case), Qty (10..20, may be NULL), Req
// (required), Flag (boolean), Day (date, today by default).
TTableCreateArgs Checked() {
  TTableCreateArgs a;
  TFieldDesc name = MakeField("Name", kdtString, 10);
  name.SetCharCase(kccUpper);
  TFieldDesc qty = MakeField("Qty", kdtInteger);
  qty.SetMinValue("10");
  qty.SetMaxValue("20");
  TFieldDesc req = MakeField("Req", kdtInteger);
  req.SetRequired(true);
  req.SetDefaultValue("42");
  TFieldDesc day = MakeField("Day", kdtDate);
  day.SetDefaultValue("current_date");
  a.fields = {MakeField("Id", kdtInteger), name, qty, req, MakeField("Flag", kdtBoolean), day};
  a.indexes = {MakeIndex("", {1})};
  return a;
}

TEST(KluisCursorEdit, FieldsAreStoredByTheirRules) {
  TCursorFixture f;
  f.Create("Checked", Checked());
  TDataCursor& c = f.Open("Checked");
  TRow r(c);
  r.Init();
  EXPECT_EQ(r.Int(4), 42);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(r.Int(6),
            sqldate::EncodeDayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
  struct TCase {
    const char* given;
    const char* stored;
    bool isNull;
  };
  for (const TCase& t : {TCase{"abc  ", "ABC", false}, TCase{"   ", "", true}, TCase{"", "", true},
                         TCase{"stra\xC3\x9F"
                               "e",
                               "STRASSE", false}}) {
    SCOPED_TRACE(t.given);
    r.SetText(2, t.given);
    EXPECT_EQ(r.Text(2), t.stored);
    EXPECT_EQ(r.IsNull(2), t.isNull);
  }
  const uint16_t seven = 7;
  c.PutField(5, r.data(), &seven);
  EXPECT_EQ(r.Int(5) & 0xFFFF, 1);
}

TEST(KluisCursorEdit, RequiredMinimumAndMaximumNameTheirField) {
  TCursorFixture f;
  f.Create("Checked", Checked());
  TDataCursor& c = f.Open("Checked");
  struct TCase {
    const char* what;
    std::function<void(TRow&)> change;
    uint16_t code;
  };
  const std::vector<TCase> cases = {
      {"required left NULL", [](TRow& r) { r.SetNull(4); }, KLUIS_REQDERR},
      {"below the minimum", [](TRow& r) { r.SetInt(3, 5); }, KLUIS_MINVALERR},
      {"above the maximum", [](TRow& r) { r.SetInt(3, 25); }, KLUIS_MAXVALERR},
  };
  int id = 0;
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.what);
    TRow r(c);
    r.Init();
    r.SetInt(1, ++id);
    t.change(r);
    try {
      c.AppendRecord(r.data());
      ADD_FAILURE() << "accepted";
    } catch (const EKluisEngineError& e) {
      EXPECT_EQ(e.ErrorCode, t.code);
      EXPECT_EQ(e.ErrorFieldName, t.code == KLUIS_REQDERR ? "Req" : "Qty");
    }
  }
  EXPECT_EQ(c.GetRecordCount(), 0);
  // NULL has no value to check against the minimum.
  TRow r(c);
  r.Init();
  r.SetInt(1, 1);
  c.AppendRecord(r.data());
  ASSERT_TRUE(c.GetCurrentRecord(r.data(), true));
  r.SetNull(4);
  EXPECT_EQ(EngineCode([&] { c.ModifyRecord(r.data()); }), KLUIS_REQDERR);
  c.CancelRecord();
}

TEST(KluisCursorEdit, DeletedRecordsAreReusedOnlyWithAPrimaryKey) {
  TCursorFixture f;
  f.Create("Keyed", Checked());
  TTableCreateArgs plain = Checked();
  plain.indexes = {TIndexDesc()};
  f.Create("Plain", plain);
  for (const char* name : {"Keyed", "Plain"}) {
    SCOPED_TRACE(name);
    TDataCursor& c = f.Open(name);
    TRow r(c);
    for (int i = 1; i <= 5; ++i) {
      r.Init();
      r.SetInt(1, i);
      c.AppendRecord(r.data());
    }
    c.SetToBegin();
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(c.GetNextRecord(r.data()));
    const int32_t deleted = c.GetCurrentRecordId();
    c.DeleteRecord(r.data());
    ASSERT_TRUE(c.GetNextRecord(r.data()));
    EXPECT_EQ(r.Int(1), 4);  // the next read goes on after the deleted one
    r.Init();
    r.SetInt(1, 9);
    c.AppendRecord(r.data());
    if (std::string(name) == "Keyed")
      EXPECT_EQ(c.GetCurrentRecordId(), deleted);
    else
      EXPECT_EQ(c.GetCurrentRecordId(), 6);
    EXPECT_EQ(c.GetRecordCount(), 5);
  }
}

// A record another session changed after this cursor's walk read it is
// refused when the edit locks it, also while the walk's read is still the
// record cache's newest entry; read again, it can be edited.
TEST(KluisCursorEdit, ALockedEditRefusesARecordAnotherSessionChangedAfterTheRead) {
  TCursorFixture f;
  f.Create("Checked", Checked());
  TDataCursor& mine = f.Open("Checked");
  TRow r(mine);
  for (int id = 1; id <= 3; ++id) {
    r.Init();
    r.SetInt(1, id);
    r.SetText(2, "a");
    mine.AppendRecord(r.data());
  }
  mine.SetToBegin();
  ASSERT_TRUE(mine.GetNextRecord(r.data()));
  ASSERT_TRUE(mine.GetNextRecord(r.data()));
  ASSERT_EQ(r.Int(1), 2);
  {
    TDataSession other;
    TDataCursor theirs(other.OpenDatabase("", f.folder.Dir()));
    theirs.SetTableName("Checked");
    theirs.Open();
    TRow t(theirs);
    t.SetInt(1, 2);
    ASSERT_TRUE(theirs.FindKey(t.data(), t.data(), {.fieldCount = 1}));
    ASSERT_TRUE(theirs.GetCurrentRecord(t.data(), true));
    t.SetText(2, "b");
    theirs.ModifyRecord(t.data());
  }
  EXPECT_EQ(EngineCode([&] { mine.GetCurrentRecord(r.data(), true); }), KLUIS_KEYORRECDELETED);
  ASSERT_TRUE(mine.GetCurrentRecord(r.data(), false));
  EXPECT_EQ(r.Text(2), "B");
  ASSERT_TRUE(mine.GetCurrentRecord(r.data(), true));
  r.SetText(2, "c");
  mine.ModifyRecord(r.data());
  ASSERT_TRUE(mine.GetCurrentRecord(r.data(), false));
  EXPECT_EQ(r.Text(2), "C");
}

TEST(KluisCursorEdit, OptimisticLockingRefusesUntilCancelled) {
  TCursorFixture f;
  f.Create("Checked", Checked());
  f.session->SetLockProtocol(lpOptimistic);
  TDataCursor& a = f.Open("Checked");
  TDataCursor& b = f.Open("Checked");
  TRow ra(a), rb(b);
  ra.Init();
  ra.SetInt(1, 1);
  a.AppendRecord(ra.data());
  rb.SetInt(1, 1);
  ASSERT_TRUE(b.FindKey(rb.data(), rb.data(), {.fieldCount = 1}));
  ASSERT_TRUE(a.GetCurrentRecord(ra.data(), true));
  rb.SetText(2, "first");
  b.ModifyRecord(rb.data());
  ra.SetText(2, "second");
  EXPECT_EQ(EngineCode([&] { a.ModifyRecord(ra.data()); }), KLUIS_KEYORRECDELETED);
  EXPECT_EQ(EngineCode([&] { a.ModifyRecord(ra.data()); }), KLUIS_KEYORRECDELETED);
  a.CancelRecord();
  ASSERT_TRUE(a.GetCurrentRecord(ra.data(), false));
  EXPECT_EQ(ra.Text(2), "FIRST");
  ra.SetText(2, "second");
  a.ModifyRecord(ra.data());
  ASSERT_TRUE(b.GetCurrentRecord(rb.data(), false));
  EXPECT_EQ(rb.Text(2), "SECOND");
}

TEST(KluisCursorEdit, RecordIdsKeptWhenAutoIncrementIsSuppressed) {
  TCursorFixture f;
  TTableCreateArgs a;
  a.fields = {MakeField("Nr", kdtInteger, 0, kstAutoInc), MakeField("Name", kdtString, 10)};
  a.indexes = {MakeIndex("", {1})};
  f.Create("Auto", a);
  TDataCursor& c = f.Open("Auto");
  TRow r(c);
  r.Init();
  c.AppendRecord(r.data());
  EXPECT_EQ(r.Int(1), 1);
  c.SetSuppressAutoInc(true);
  r.Init();
  r.SetInt(1, 1000);
  c.AppendRecord(r.data());
  EXPECT_EQ(c.GetLastAutoIncValue(), 1000);
  r.Init();
  r.SetInt(1, 1000);
  EXPECT_EQ(EngineCode([&] { c.AppendRecord(r.data()); }), KLUIS_KEYVIOL);
  c.SetSuppressAutoInc(false);
  r.Init();
  c.AppendRecord(r.data());
  EXPECT_EQ(r.Int(1), 1001);
}

TEST(KluisCursorEdit, AnInsertFailingHalfWayChangesNothing) {
  // The key violation comes from the second index, after the first one took
  // its key (a statement cursor, like every other, finds it while inserting).
  TCursorFixture f;
  TTableCreateArgs a = Checked();
  a.indexes.push_back(MakeIndex("ByName", {2}));
  f.Create("Half", a);
  TDataCursor& c = f.Open("Half");
  TRow r(c);
  r.Init();
  r.SetInt(1, 1);
  r.SetText(2, "same");
  c.AppendRecord(r.data());
  f.CloseAll();
  TDataCursor& q = f.Open("Half");
  q.Close();
  q.SetQueryResult(true);
  q.Open();
  const int32_t slots = q.GetRecordSlotCount();
  TRow s(q);
  s.Init();
  s.SetInt(1, 2);
  s.SetText(2, "same");
  const int32_t lastId = q.GetLastAutoIncValue();
  EXPECT_EQ(EngineCode([&] { q.AppendRecord(s.data()); }), KLUIS_KEYVIOL);
  EXPECT_EQ(q.GetRecordSlotCount(), slots);
  EXPECT_EQ(q.GetLastAutoIncValue(), lastId) << "the record ID is given back";
  EXPECT_EQ(q.GetTableRecordCount(), 1);
  TRow key(q);
  key.SetInt(1, 2);
  EXPECT_FALSE(q.FindKey(key.data(), nullptr, {.fieldCount = 1}));
  EXPECT_EQ(q.GetRecordCount(), 1);
  f.CloseAll();
  TDataCursor& again = f.Open("Half", true);
  again.SetIndexName("ByName");
  EXPECT_EQ(again.GetRecordCount(), 1);
}

TEST(KluisCursorEdit, AModifyOfOtherFieldsWritesNoIndexPage) {
  TCursorFixture f;
  f.Create("Checked", Checked());
  TDataCursor& c = f.Open("Checked", true);
  TRow r(c);
  for (int i = 1; i <= 50; ++i) {
    r.Init();
    r.SetInt(1, i);
    c.AppendRecord(r.data());
  }
  c.FlushBuffers(true);
  ASSERT_TRUE(c.GetCurrentRecord(r.data(), true));
  r.SetText(2, "renamed");
  c.ModifyRecord(r.data());
  EXPECT_FALSE(c.Table()->IndexFile().Pages().FlushPages(false));
  r.SetInt(1, 500);
  c.ModifyRecord(r.data());
  EXPECT_TRUE(c.Table()->IndexFile().Pages().FlushPages(false));
}

TEST(KluisCursorEdit, AModifyMovesTheKeysOfTheFieldsItChanges) {
  // Qty 0 and NULL differ only in the null byte; a change of Id alone leaves
  // the Qty key as it was.
  TTableCreateArgs a;
  a.fields = {MakeField("Id", kdtInteger), MakeField("Qty", kdtInteger)};
  a.indexes = {MakeIndex("", {1}), MakeIndex("ByQty", {2}, false)};
  TCursorFixture f;
  f.Create("Stock", a);
  TDataCursor& c = f.Open("Stock");
  TRow r(c);
  for (int i = 1; i <= 3; ++i) {
    r.Init();
    r.SetInt(1, i);
    r.SetInt(2, 0);
    c.AppendRecord(r.data());
  }
  auto modify = [&](int id, const std::function<void()>& change) {
    c.SetIndexNumber(0);
    r.SetInt(1, id);
    ASSERT_TRUE(c.FindKey(r.data(), r.data(), {.fieldCount = 1}));
    ASSERT_TRUE(c.GetCurrentRecord(r.data(), true));
    change();
    c.ModifyRecord(r.data());
    c.SetIndexName("ByQty");
  };
  modify(2, [&] { r.SetNull(2); });
  EXPECT_EQ(Ids(c), (std::vector<int>{2, 1, 3}));
  modify(1, [&] { r.SetNull(2); });
  modify(2, [&] { r.SetInt(2, 0); });
  EXPECT_EQ(Ids(c), (std::vector<int>{1, 2, 3}));
  modify(3, [&] { r.SetInt(1, 7); });
  EXPECT_EQ(Ids(c), (std::vector<int>{1, 2, 7}));
  c.SetIndexNumber(0);
  EXPECT_EQ(Ids(c), (std::vector<int>{1, 2, 7}));
}

TEST(KluisCursorEdit, AModifiedRecordReadsBackAsTheCurrentRecord) {
  // After a modify the record is read back from the cursor's own copy only
  // while nothing came between; either way it reads as GetCurrentRecord does.
  TCursorFixture f;
  f.Create("Checked", Checked());
  TDataCursor& c = f.Open("Checked");
  TDataCursor& other = f.Open("Checked");
  TRow r(c), o(other), current(c);
  for (int i = 1; i <= 5; ++i) {
    r.Init();
    r.SetInt(1, i);
    c.AppendRecord(r.data());
  }
  struct TCase {
    const char* what;
    int id, newId;
    std::function<void()> between;
    int readsId;
  };
  TRow lo(c), hi(c);
  lo.SetInt(1, 1);
  hi.SetInt(1, 3);
  const std::vector<TCase> cases = {
      {"nothing between", 2, 2, [] {}, 2},
      {"another cursor read another record", 3, 3,
       [&] {
         other.SetToEnd();
         ASSERT_TRUE(other.GetPriorRecord(o.data()));
       },
       3},
      // The cursor moves to the nearest record of the range, changed above.
      {"the key left the range", 3, 9, [] {}, 2},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.what);
    if (t.newId != t.id) c.SetRange(true, lo.data(), 1, hi.data(), 1);
    r.SetInt(1, t.id);
    ASSERT_TRUE(c.FindKey(r.data(), r.data(), {.fieldCount = 1}));
    const int32_t n = c.GetCurrentRecordId();
    ASSERT_TRUE(c.GetCurrentRecord(r.data(), true));
    r.SetText(2, "changed");
    r.SetInt(1, t.newId);
    c.ModifyRecord(r.data());
    t.between();
    std::vector<uint8_t> back(c.RecordBufferSize(), 0xEE);
    EXPECT_TRUE(c.GetModifiedRecord(n, back.data()));
    ASSERT_TRUE(c.GetCurrentRecord(current.data(), false));
    EXPECT_EQ(back, std::vector<uint8_t>(current.data(), current.data() + back.size()));
    EXPECT_EQ(current.Int(1), t.readsId);
    EXPECT_EQ(current.Text(2), "CHANGED");
  }
}

}  // namespace
