// Cursors: creating a table with its indexes, inserting, walking every index
// both ways, key search, modify and delete with their index upkeep, duplicate
// keys, and everything found again after a reopen.
#include "kluis/kluisCursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "dbengine/cursorFixture.h"

namespace {

// Id (primary key), Code (unique), Grp (not unique), Notes (memo).
TTableCreateArgs PartsTable(uint8_t compression = 0) {
  TTableCreateArgs a;
  a.fields = {MakeField("Id", kdtInteger), MakeField("Code", kdtString, 12),
              MakeField("Grp", kdtInteger), MakeField("Notes", kdtBlob, 0, kstMemo)};
  a.indexes = {MakeIndex("", {1}), MakeIndex("ByCode", {2}, true, compression),
               MakeIndex("ByGrp", {3}, false, compression)};
  return a;
}

std::string CodeOf(int id) {
  return "C" + std::to_string(100000 + id * 7 % 100000);
}

void Insert(TDataCursor& c, int id) {
  TRow r(c);
  r.Init();
  r.SetInt(1, id);
  r.SetText(2, CodeOf(id));
  r.SetInt(3, id % 10);
  c.AppendRecord(r.data());
}

std::vector<int32_t> WalkIds(TDataCursor& c, bool forward) {
  std::vector<int32_t> ids;
  TRow r(c);
  if (forward) {
    c.SetToBegin();
    while (c.GetNextRecord(r.data()))
      ids.push_back(r.Int(1));
  } else {
    c.SetToEnd();
    while (c.GetPriorRecord(r.data()))
      ids.push_back(r.Int(1));
  }
  return ids;
}

TEST(KluisCursor, CreatesInsertsAndWalksEveryIndex) {
  TCursorFixture f;
  f.Create("Parts", PartsTable());
  TDataCursor& c = f.Open("Parts");
  std::vector<int> ids(300);
  for (int i = 0; i < 300; ++i)
    ids[size_t(i)] = i + 1;
  std::shuffle(ids.begin(), ids.end(), std::mt19937(3));
  for (int id : ids)
    Insert(c, id);
  EXPECT_EQ(c.GetRecordCount(), 300);
  std::vector<int32_t> forward = WalkIds(c, true);
  ASSERT_EQ(forward.size(), 300u);
  EXPECT_TRUE(std::is_sorted(forward.begin(), forward.end()));
  std::vector<int32_t> backward = WalkIds(c, false);
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(backward, forward);
  // By code: sorted by the text.
  c.SetIndexName("bycode");
  TRow r(c);
  std::string last;
  int n = 0;
  c.SetToBegin();
  while (c.GetNextRecord(r.data())) {
    EXPECT_LT(last, r.Text(2));
    last = r.Text(2);
    EXPECT_EQ(c.GetRecNo(), ++n);
  }
  EXPECT_EQ(n, 300);
  // By group: every group together, ids of a group in insertion order of
  // their record IDs.
  c.SetIndexName("ByGrp");
  int lastGroup = -1;
  c.SetToBegin();
  while (c.GetNextRecord(r.data())) {
    EXPECT_LE(lastGroup, r.Int(3));
    lastGroup = r.Int(3);
  }
}

TEST(KluisCursor, FindsKeysAndRefusesDuplicates) {
  TCursorFixture f;
  f.Create("Parts", PartsTable());
  TDataCursor& c = f.Open("Parts");
  for (int id = 1; id <= 50; ++id)
    Insert(c, id * 2);
  TRow key(c), found(c);
  key.SetInt(1, 40);
  EXPECT_TRUE(c.FindKey(key.data(), found.data(), {.fieldCount = 1}));
  EXPECT_EQ(found.Int(1), 40);
  EXPECT_EQ(found.Text(2), CodeOf(40));
  key.SetInt(1, 41);
  EXPECT_FALSE(c.FindKey(key.data(), found.data(), {.fieldCount = 1, .nearest = true}));
  EXPECT_EQ(found.Int(1), 42);  // nearest: the next one
  // A duplicate code names the index and the table and changes nothing.
  TRow dup(c);
  dup.Init();
  dup.SetInt(1, 1000);
  dup.SetText(2, CodeOf(10));
  try {
    c.AppendRecord(dup.data());
    FAIL() << "no key violation";
  } catch (const EKluisEngineError& e) {
    EXPECT_EQ(e.ErrorCode, KLUIS_KEYVIOL);
    EXPECT_EQ(e.ErrorIndexName, "ByCode");
    EXPECT_EQ(e.ErrorTableName, "Parts");
  }
  EXPECT_EQ(c.GetRecordCount(), 50);
  EXPECT_EQ(c.GetTableRecordCount(), 50);
  key.SetInt(1, 1000);
  EXPECT_FALSE(c.FindKey(key.data(), nullptr, {.fieldCount = 1}));
  // The primary key too.
  dup.SetText(2, "fresh");
  dup.SetInt(1, 40);
  try {
    c.AppendRecord(dup.data());
    FAIL() << "no key violation";
  } catch (const EKluisEngineError& e) {
    EXPECT_EQ(e.ErrorCode, KLUIS_KEYVIOL);
    EXPECT_EQ(e.ErrorIndexName, "Primary");
  }
}

TEST(KluisCursor, ModifiesAndDeletesWithTheirKeys) {
  TCursorFixture f;
  f.Create("Parts", PartsTable());
  TDataCursor& c = f.Open("Parts");
  for (int id = 1; id <= 20; ++id)
    Insert(c, id);
  TRow r(c);
  r.SetInt(1, 5);
  ASSERT_TRUE(c.FindKey(r.data(), r.data(), {.fieldCount = 1}));
  ASSERT_TRUE(c.GetCurrentRecord(r.data(), true));
  r.SetText(2, "ZZZ");
  r.SetInt(1, 500);
  c.ModifyRecord(r.data());
  EXPECT_EQ(c.GetCurrentRecordId(), 5);
  std::vector<int32_t> ids = WalkIds(c, true);
  EXPECT_EQ(ids.back(), 500);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 5), 0);
  c.SetIndexName("ByCode");
  c.SetToEnd();
  ASSERT_TRUE(c.GetPriorRecord(r.data()));
  EXPECT_EQ(r.Text(2), "ZZZ");
  // Delete it; the next record read is the one after it.
  ASSERT_TRUE(c.GetCurrentRecord(r.data(), false));
  c.SetToBegin();
  ASSERT_TRUE(c.GetNextRecord(r.data()));
  ASSERT_TRUE(c.GetNextRecord(r.data()));
  const std::string second = r.Text(2);
  c.DeleteRecord(r.data());
  ASSERT_TRUE(c.GetNextRecord(r.data()));
  EXPECT_GT(r.Text(2), second);
  EXPECT_EQ(c.GetRecordCount(), 19);
  c.SetIndexName("");
  EXPECT_EQ(WalkIds(c, true).size(), 19u);
  // Everything is still there after the table closed.
  f.CloseAll();
  TDataCursor& again = f.Open("Parts");
  EXPECT_EQ(again.GetRecordCount(), 19);
  EXPECT_EQ(WalkIds(again, true).back(), 500);
}

}  // namespace

// ---- a table of 100,000 rows --------------------------------------------------------------------

namespace {

// Id (primary key), Code (unique, FULL), Grp (not unique, DUPBYTE), Descr
// (text-indexed), Notes (memo).
TTableCreateArgs StockTable() {
  TTableCreateArgs a;
  a.fields = {MakeField("Id", kdtInteger), MakeField("Code", kdtString, 16),
              MakeField("Grp", kdtInteger), MakeField("Descr", kdtString, 40),
              MakeField("Notes", kdtBlob, 0, kstMemo)};
  a.indexes = {MakeIndex("", {1}), MakeIndex("ByCode", {2}, true, kcFull),
               MakeIndex("ByGrp", {3}, false, kcDupByte)};
  a.textIndex.SetKeyFieldNumber(0, 4);
  return a;
}

std::string StockCode(int id) {
  return "S" + std::to_string(7000000 + (id * 7919) % 1000003);
}

void InsertStock(TDataCursor& c, int id) {
  TRow r(c);
  r.Init();
  r.SetInt(1, id);
  r.SetText(2, StockCode(id));
  r.SetInt(3, id % 97);
  r.SetText(4, "part" + std::to_string(id % 50) + " of the stock");
  if (id % 1000 == 0) {
    const std::string memo(1000, static_cast<char>('a' + id / 1000 % 26));
    c.OpenBlob(5, r.data(), {.engineOwned = true, .mode = bomWrite});
    c.PutBlob(5, r.data(), false, uint32_t(memo.size()), memo.data(), 0);
  }
  c.AppendRecord(r.data());
}

// Every id is found by its key with its fields.
void ExpectAllFound(TDataCursor& c, int rows) {
  c.SetIndexName("");
  TRow key(c), found(c);
  for (int id = 1; id <= rows; ++id) {
    key.SetInt(1, id);
    ASSERT_TRUE(c.FindKey(key.data(), found.data(), {.fieldCount = 1})) << id;
    ASSERT_EQ(found.Text(2), StockCode(id));
    ASSERT_EQ(found.Int(3), id % 97);
  }
}

// Walks an index both ways; the keys come in order and the record numbers
// count up (and down) one by one; a bookmark taken on the way comes back.
void WalkIndex(TDataCursor& c, const std::string& index, int rows,
               const std::function<bool(TRow&, TRow&)>& inOrder) {
  c.SetIndexName(index);
  EXPECT_EQ(c.GetRecordCount(), rows);
  TRow r(c), prior(c);
  std::vector<uint8_t> mark(c.GetBookmarkSize());
  int32_t markedId = 0;
  int n = 0;
  c.SetToBegin();
  while (c.GetNextRecord(r.data())) {
    ++n;
    if (n > 1) {
      ASSERT_TRUE(inOrder(prior, r)) << index << " at " << n;
    }
    if (n % 9973 == 0) {
      EXPECT_EQ(c.GetRecNo(), n);
      c.GetBookmark(mark.data());
      markedId = r.Int(1);
    }
    std::memcpy(prior.data(), r.data(), c.RecordBufferSize());
  }
  EXPECT_EQ(n, rows) << index;
  c.SetToEnd();
  while (c.GetPriorRecord(r.data())) {
    if (n < rows) {
      ASSERT_TRUE(inOrder(r, prior)) << index << " back at " << n;
    }
    if (n % 9973 == 0) {
      EXPECT_EQ(c.GetRecNo(), n);
    }
    --n;
    std::memcpy(prior.data(), r.data(), c.RecordBufferSize());
  }
  EXPECT_EQ(n, 0) << index;
  ASSERT_TRUE(c.SetToBookmark(mark.data()));
  ASSERT_TRUE(c.GetCurrentRecord(r.data(), false));
  EXPECT_EQ(r.Int(1), markedId);
}

void WalkEveryIndex(TDataCursor& c, int rows) {
  WalkIndex(c, "", rows, [](TRow& a, TRow& b) { return a.Int(1) < b.Int(1); });
  WalkIndex(c, "ByCode", rows, [](TRow& a, TRow& b) { return a.Text(2) < b.Text(2); });
  WalkIndex(c, "ByGrp", rows, [](TRow& a, TRow& b) { return a.Int(3) <= b.Int(3); });
}

TEST(KluisCursor, AHundredThousandRowsThroughEveryIndex) {
  constexpr int kRows = 100000;
  TCursorFixture f;
  // Caches that hold the table: the small default ones are exercised elsewhere.
  f.session->RecordBufferMemory = 16 << 20;
  f.session->MaxRecordBuffers = 1 << 20;
  f.session->IndexBufferMemory = 16 << 20;
  f.Create("Stock", StockTable());
  std::vector<int> ids(kRows);
  for (int i = 0; i < kRows; ++i)
    ids[size_t(i)] = i + 1;
  std::shuffle(ids.begin(), ids.end(), std::mt19937(11));
  {
    TDataCursor& c = f.Open("Stock", true);
    for (int id : ids)
      InsertStock(c, id);
    EXPECT_EQ(c.GetRecordCount(), kRows);
    ExpectAllFound(c, kRows);
    f.CloseAll();
  }
  {
    // Shared cursors: edits under record locks, which keep another cursor out.
    TDataCursor& a = f.Open("Stock");
    TDataCursor& b = f.Open("Stock");
    f.session->SetLockRetryCount(1);
    f.session->SetLockWaitTime(1);
    TRow ra(a), rb(b);
    ra.SetInt(1, 500);
    ASSERT_TRUE(a.FindKey(ra.data(), ra.data(), {.fieldCount = 1}));
    ASSERT_TRUE(a.GetCurrentRecord(ra.data(), true));
    rb.SetInt(1, 500);
    ASSERT_TRUE(b.FindKey(rb.data(), rb.data(), {.fieldCount = 1}));
    EXPECT_EQ(EngineCode([&] { b.GetCurrentRecord(rb.data(), true); }), KLUIS_RECLOCKFAILED);
    ra.SetText(2, "CHANGED");
    a.ModifyRecord(ra.data());
    EXPECT_EQ(a.LockedRecord(), 0);
    // Its copy is out of date: it must read the record again to edit it.
    EXPECT_EQ(EngineCode([&] { b.GetCurrentRecord(rb.data(), true); }), KLUIS_KEYORRECDELETED);
    ASSERT_TRUE(b.GetCurrentRecord(rb.data(), false));
    EXPECT_EQ(rb.Text(2), "CHANGED");
    ASSERT_TRUE(b.GetCurrentRecord(rb.data(), true));
    rb.SetText(2, StockCode(500));
    b.ModifyRecord(rb.data());
    // A duplicate code names the index and the table and changes nothing.
    TRow dup(a);
    dup.Init();
    dup.SetInt(1, kRows + 1);
    dup.SetText(2, StockCode(77));
    try {
      a.AppendRecord(dup.data());
      ADD_FAILURE() << "no key violation";
    } catch (const EKluisEngineError& e) {
      EXPECT_EQ(e.ErrorCode, KLUIS_KEYVIOL);
      EXPECT_EQ(e.ErrorIndexName, "ByCode");
      EXPECT_EQ(e.ErrorTableName, "Stock");
    }
    EXPECT_EQ(a.GetTableRecordCount(), kRows);
    a.SetIndexName("ByGrp");
    EXPECT_EQ(a.GetRecordCount(), kRows);
    // A delete under the lock of the deleting cursor.
    ra.SetInt(1, 501);
    a.SetIndexName("");
    ASSERT_TRUE(a.FindKey(ra.data(), ra.data(), {.fieldCount = 1}));
    ASSERT_TRUE(a.GetCurrentRecord(ra.data(), true));
    EXPECT_EQ(EngineCode([&] {
                rb.SetInt(1, 501);
                b.FindKey(rb.data(), rb.data(), {.fieldCount = 1});
                b.DeleteRecord(rb.data());
              }),
              KLUIS_RECLOCKFAILED);
    a.DeleteRecord(ra.data());
    InsertStock(a, 501);
    f.CloseAll();
  }
  {
    // Delete half, insert them again, close, reopen: everything is there.
    TDataCursor& c = f.Open("Stock", true);
    TRow key(c), found(c);
    for (int id = 2; id <= kRows; id += 2) {
      key.SetInt(1, id);
      ASSERT_TRUE(c.FindKey(key.data(), found.data(), {.fieldCount = 1})) << id;
      c.DeleteRecord(found.data());
    }
    EXPECT_EQ(c.GetRecordCount(), kRows / 2);
    for (int id : ids)
      if (id % 2 == 0) InsertStock(c, id);
    f.CloseAll();
  }
  TDataCursor& c = f.Open("Stock", true);
  EXPECT_EQ(c.GetTableRecordCount(), kRows);
  ExpectAllFound(c, kRows);
  WalkEveryIndex(c, kRows);
  // A memo written with its record reads back.
  TRow r(c);
  r.SetInt(1, 3000);
  c.SetIndexName("");
  ASSERT_TRUE(c.FindKey(r.data(), r.data(), {.fieldCount = 1}));
  std::string memo(c.OpenBlob(5, r.data()), '\0');
  EXPECT_EQ(memo.size(), 1000u);
  EXPECT_EQ(c.GetBlob(5, r.data(), false, uint32_t(memo.size()), memo.data(), 0), 1000u);
  EXPECT_EQ(memo, std::string(1000, 'd'));
  c.FreeBlob(5, r.data());
}

}  // namespace
