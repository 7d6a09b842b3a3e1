// A large table on a session whose caches hold a few pages each: insert in
// random order, scan, delete half, insert them again, scan by every index.
// Every answer is checked, and after each step every cache is within its
// budget (the index caches past it only by the pages one change holds).
// 50,000 rows; KLUIS_LARGE_TABLE_ROWS sets another number (a million, say)
// for a run by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "dbengine/cursorFixture.h"
#include "dbengine/kluisFilePages.h"
#include "dbengine/kluisIndexCache.h"
#include "kluis/kluisTableMaintenance.h"

namespace {

int32_t RowsToRun() {
  const char* text = std::getenv("KLUIS_LARGE_TABLE_ROWS");
  const int32_t rows = text != nullptr ? std::atoi(text) : 0;
  return rows >= 1000 ? rows : 50000;
}

std::string CodeOf(int32_t id, int32_t rows) {
  return "C" + std::to_string(1000000 + int64_t(id) * 7919 % rows);
}

// The most a slot's page list may pass its budget by: the pages one tree
// change holds (its path and what a split or merge adds), in steps of four.
constexpr size_t kChangePages = 16;

class TBudgetCheck {
 public:
  explicit TBudgetCheck(TDataSession& s) : session_(s) {}
  void Check(TDataCursor& c, const std::string& step) {
    TDataTable& t = *c.Table();
    const TDataFile& d = t.DataFile();
    const size_t records = size_t(session_.RecordBufferMemory / d.GetRecordSize());
    EXPECT_LE(d.CachedCount(), d.CacheCapacity()) << step;
    EXPECT_EQ(d.CacheCapacity(), records) << step << ": the record cache never had to grow";
    TIndexPageCache& pages = t.IndexFile().Pages();
    for (int slot = 0; slot < TIndexPageCache::kSlots; ++slot) {
      EXPECT_LE(pages.CachedCount(slot), pages.Capacity(slot)) << step << ", slot " << slot;
      EXPECT_LE(pages.Capacity(slot), pages.BaseCapacity() + kChangePages)
          << step << ", slot " << slot;
    }
    TFilePageCache& files = session_.FilePages();
    EXPECT_LE(files.PageCount(), files.Capacity()) << step;
  }

 private:
  TDataSession& session_;
};

TEST(KluisLargeTable, AFewPagesOfCacheCarryALargeTableThroughEveryChange) {
  const int32_t rows = RowsToRun();
  TCursorFixture f;
  TDataSession& s = *f.session;
  s.RecordBufferMemory = 4096;
  s.IndexBufferMemory = 2 * 8192;  // two pages an index
  s.FilePageMemory = int32_t(8 * TFilePageCache::kBytesPerPage);
  TTableCreateArgs a;
  a.fields = {MakeField("Id", kdtInteger), MakeField("Code", kdtString, 12),
              MakeField("Grp", kdtInteger)};
  a.indexes = {MakeIndex("", {1}), MakeIndex("ByCode", {2}), MakeIndex("ByGrp", {3}, false)};
  f.Create("Large", a);
  TDataCursor& c = f.Open("Large", true);
  TBudgetCheck budget(s);
  TRow row(c);
  auto insert = [&](int32_t id) {
    row.Init();
    row.SetInt(1, id);
    row.SetText(2, CodeOf(id, rows));
    row.SetInt(3, id % 100);
    c.AppendRecord(row.data());
  };
  std::vector<int32_t> ids(static_cast<size_t>(rows));
  for (int32_t i = 0; i < rows; ++i)
    ids[size_t(i)] = i + 1;
  std::mt19937 rng(2024);
  std::shuffle(ids.begin(), ids.end(), rng);

  for (int32_t id : ids)
    insert(id);
  budget.Check(c, "insert");
  // Index pages written to make room wait in the page cache for the flush.
  EXPECT_GT(c.Table()->IndexFile().HeldFilePages(), 0u);
  ASSERT_EQ(c.GetRecordCount(), rows);

  // Key order: every id once, ascending.
  auto scanKeys = [&](const std::string& step, int32_t expected) {
    c.SetToBegin();
    int32_t count = 0, last = 0;
    while (c.GetNextRecord(row.data())) {
      ASSERT_GT(row.Int(1), last) << step;
      last = row.Int(1);
      ASSERT_EQ(row.Text(2), CodeOf(last, rows)) << step;
      ++count;
    }
    EXPECT_EQ(count, expected) << step;
    budget.Check(c, step);
  };
  scanKeys("scan", rows);

  // Half the rows go, in another random order.
  std::shuffle(ids.begin(), ids.end(), rng);
  const size_t half = size_t(rows / 2);
  TRow key(c);
  for (size_t i = 0; i < half; ++i) {
    key.SetInt(1, ids[i]);
    ASSERT_TRUE(c.FindKey(key.data(), row.data())) << ids[i];
    c.DeleteRecord(row.data());
  }
  budget.Check(c, "delete half");
  EXPECT_EQ(c.GetRecordCount(), rows - int32_t(half));
  key.SetInt(1, ids[0]);
  EXPECT_FALSE(c.FindKey(key.data(), nullptr));
  scanKeys("scan of the half left", rows - int32_t(half));

  for (size_t i = 0; i < half; ++i)
    insert(ids[i]);
  budget.Check(c, "reinsert");
  EXPECT_EQ(c.GetRecordCount(), rows);
  EXPECT_EQ(c.GetRecordSlotCount(), rows) << "the deleted records were used again";
  scanKeys("scan after reinserting", rows);

  // The code index: every code once, in order; a duplicate is refused.
  c.SetIndexName("ByCode");
  c.SetToBegin();
  std::string lastCode;
  int32_t codes = 0;
  while (c.GetNextRecord(row.data())) {
    ASSERT_GT(row.Text(2), lastCode);
    lastCode = row.Text(2);
    ++codes;
  }
  EXPECT_EQ(codes, rows);
  row.Init();
  row.SetInt(1, rows + 1);
  row.SetText(2, CodeOf(1, rows));
  EXPECT_EQ(EngineCode([&] { c.AppendRecord(row.data()); }), KLUIS_KEYVIOL);
  budget.Check(c, "code scan");

  // The group index: a range of one group holds every hundredth id.
  c.SetIndexName("ByGrp");
  TRow low(c), high(c);
  low.SetInt(3, 42);
  high.SetInt(3, 42);
  c.SetRange(true, low.data(), 1, high.data(), 1);
  c.SetToBegin();
  int32_t inGroup = 0;
  while (c.GetNextRecord(row.data())) {
    ASSERT_EQ(row.Int(1) % 100, 42);
    ++inGroup;
  }
  EXPECT_EQ(inGroup, rows / 100 + (rows % 100 > 42 ? 1 : 0));
  budget.Check(c, "group range");

  // Written and read back by a new open.
  f.CloseAll();
  TDataCursor& again = f.Open("Large", true);
  EXPECT_EQ(again.GetRecordCount(), rows);
  TRow probe(again);
  for (int32_t id : {1, rows / 2, rows}) {
    probe.SetInt(1, id);
    ASSERT_TRUE(again.FindKey(probe.data(), probe.data())) << id;
    EXPECT_EQ(probe.Text(2), CodeOf(id, rows));
  }
}

}  // namespace
