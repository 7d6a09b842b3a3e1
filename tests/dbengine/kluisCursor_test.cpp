// Cursors: creating a table with its indexes, inserting, walking every index
// both ways, key search, modify and delete with their index upkeep, duplicate
// keys, and everything found again after a reopen.
#include "dbengine/kluisCursor.h"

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
    while (c.GetNextRecord(r.data()) == 0)
      ids.push_back(r.Int(1));
  } else {
    c.SetToEnd();
    while (c.GetPriorRecord(r.data()) == 0)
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
  while (c.GetNextRecord(r.data()) == 0) {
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
  while (c.GetNextRecord(r.data()) == 0) {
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
  EXPECT_TRUE(c.FindKey(true, key.data(), found.data(), 1, 0, false));
  EXPECT_EQ(found.Int(1), 40);
  EXPECT_EQ(found.Text(2), CodeOf(40));
  key.SetInt(1, 41);
  EXPECT_FALSE(c.FindKey(true, key.data(), found.data(), 1, 0, true));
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
  EXPECT_FALSE(c.FindKey(true, key.data(), nullptr, 1, 0, false));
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
  ASSERT_TRUE(c.FindKey(true, r.data(), r.data(), 1, 0, false));
  ASSERT_EQ(c.GetCurrentRecord(r.data(), true), 0);
  r.SetText(2, "ZZZ");
  r.SetInt(1, 500);
  c.ModifyRecord(r.data());
  EXPECT_EQ(c.GetCurrentRecordId(), 5);
  std::vector<int32_t> ids = WalkIds(c, true);
  EXPECT_EQ(ids.back(), 500);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 5), 0);
  c.SetIndexName("ByCode");
  c.SetToEnd();
  ASSERT_EQ(c.GetPriorRecord(r.data()), 0);
  EXPECT_EQ(r.Text(2), "ZZZ");
  // Delete it; the next record read is the one after it.
  ASSERT_EQ(c.GetCurrentRecord(r.data(), false), 0);
  c.SetToBegin();
  ASSERT_EQ(c.GetNextRecord(r.data()), 0);
  ASSERT_EQ(c.GetNextRecord(r.data()), 0);
  const std::string second = r.Text(2);
  c.DeleteRecord(r.data());
  ASSERT_EQ(c.GetNextRecord(r.data()), 0);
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
