// The record sort: order, duplicates, groups and limits, in memory and through
// runs with tiny buffer budgets, and the state of the table afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/cursorFixture.h"
#include "dbengine/kluisRecordSort.h"
#include "kluis/kluisTableMaintenance.h"

namespace kluisrecordsort_test {

// Grp (integer, may be NULL), Name (text), Val (integer); no index.
TTableCreateArgs Rows() {
  TTableCreateArgs a;
  a.fields = {MakeField("Grp", kdtInteger), MakeField("Name", kdtString, 10),
              MakeField("Val", kdtInteger)};
  return a;
}

struct TSortFixture {
  explicit TSortFixture(int32_t maxBuffers = 8192) {
    f.session->MaxRecordBuffers = maxBuffers;
    f.Create("T", Rows());
    c = &f.Open("T", true);
  }
  void Add(const std::vector<int>& groups) {
    TRow r(*c);
    int v = 0;
    for (int g : groups) {
      r.Init();
      if (g >= 0) r.SetInt(1, g);
      r.SetText(2, "n" + std::to_string(g));
      r.SetInt(3, ++v);
      c->AppendRecord(r.data());
    }
  }
  TFieldDesc Field(int position, bool descending = false) {
    TFieldDesc d;
    c->GetFieldDesc(position, d);
    d.Bytes()[kSortDescendingByte] = descending ? 1 : 0;
    return d;
  }
  // "grp/val" of every record in the cursor's order; NULL reads "-".
  std::vector<std::string> Read() {
    std::vector<std::string> out;
    TRow r(*c);
    c->SetToBegin();
    while (c->GetNextRecord(r.data()))
      out.push_back((r.IsNull(1) ? std::string("-") : std::to_string(r.Int(1))) + "/" +
                    std::to_string(r.Int(3)));
    return out;
  }
  TCursorFixture f;
  TDataCursor* c;
};

using TStrings = std::vector<std::string>;

// Every case sorted in memory and through runs of three records.
TEST(KluisRecordSort, OrdersDropsAndLimitsAlikeInMemoryAndInRuns) {
  struct TCase {
    const char* name;
    std::vector<int> groups;
    bool descending, distinct;
    int32_t limit;
    TStrings expected;
  };
  const TCase cases[] = {
      {"ascending, ties by record ID",
       {3, 1, 2, 1, 3},
       false,
       false,
       -1,
       {"1/2", "1/4", "2/3", "3/1", "3/5"}},
      {"descending", {1, 3, 2}, true, false, -1, {"3/2", "2/3", "1/1"}},
      {"NULL first ascending", {2, -1, 1}, false, false, -1, {"-/2", "1/3", "2/1"}},
      {"NULL last descending", {2, -1, 1}, true, false, -1, {"2/1", "1/3", "-/2"}},
      {"distinct keeps the first of equals", {2, 1, 2, 1, 1}, false, true, -1, {"1/2", "2/1"}},
      {"limit", {5, 4, 3, 2, 1}, false, false, 2, {"1/5", "2/4"}},
      {"distinct with limit", {2, 2, 1, 1, 3}, false, true, 2, {"1/3", "2/1"}},
  };
  for (int32_t buffers : {8192, 3}) {
    for (const TCase& t : cases) {
      SCOPED_TRACE(std::string(t.name) + (buffers == 3 ? " (runs)" : " (memory)"));
      TSortFixture s(buffers);
      s.Add(t.groups);
      TRecordSortRequest r;
      r.keyFields = {s.Field(1, t.descending)};
      r.distinct = t.distinct;
      r.limit = t.limit;
      ASSERT_TRUE(s.c->SortRecords(r));
      EXPECT_EQ(s.Read(), t.expected);
      EXPECT_EQ(s.c->GetRecordCount(), static_cast<int32_t>(t.expected.size()));
      // The table goes on as a table: records numbered from 1, appends fit in.
      EXPECT_EQ(s.c->Table()->DataFile().GetNextRecordNumber(),
                static_cast<int32_t>(t.expected.size()) + 1);
      s.Add({9});
      EXPECT_EQ(s.Read().back(), "9/1");
      EXPECT_EQ(s.c->GetRecordCount(), static_cast<int32_t>(t.expected.size()) + 1);
    }
  }
}

// Groups fold through the callbacks; the limit counts kept groups and each
// kept group saw all its records.
TEST(KluisRecordSort, GroupsFoldThroughTheCallbacks) {
  for (int32_t buffers : {8192, 2}) {
    SCOPED_TRACE(buffers);
    TSortFixture s(buffers);
    s.Add({2, 1, 2, 1, 3, 1});  // Val 1..6: group 1 = 2+4+6, 2 = 1+3, 3 = 5
    TFieldDesc val = s.Field(3);
    auto get = [&](const uint8_t* rec) { return kluis::GetI32(rec, val.Offset() + 1); };
    auto put = [&](uint8_t* rec, int32_t v) { kluis::PutI32(rec, val.Offset() + 1, v); };
    std::vector<std::string> calls;
    TRecordSortRequest r;
    r.keyFields = {s.Field(1)};
    r.group = [&](bool start, const uint8_t* row, uint8_t* group) {
      calls.push_back(std::string(start ? "S" : "J") + std::to_string(get(row)));
      if (!start) put(group, get(group) + get(row));
    };
    int finished = 0;
    r.finish = [&](uint8_t*) { ++finished; };
    r.keep = [&](uint8_t* group) { return get(group) != 4; };  // drops group 2
    ASSERT_TRUE(s.c->SortRecords(r));
    EXPECT_EQ(s.Read(), (TStrings{"1/12", "3/5"}));
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(calls, (TStrings{"S2", "J4", "J6", "S12", "J3", "S4"}));

    TSortFixture l(buffers);
    l.Add({1, 1, 1, 2});
    int joined = 0;
    r.keyFields = {l.Field(1)};
    r.group = [&](bool start, const uint8_t*, uint8_t*) { joined += start ? 0 : 1; };
    r.keep = nullptr;
    r.finish = nullptr;
    r.limit = 1;
    ASSERT_TRUE(l.c->SortRecords(r));
    EXPECT_EQ(l.Read().size(), 1u);
    EXPECT_EQ(joined, 2);
  }
}

// 20000 records of 100 bytes: runs of 8192, 8192 and 3616; of 200 bytes:
// runs of 5242.
TEST(KluisRecordSort, RunSizesFollowTheBufferLimits) {
  for (uint8_t extra : {84, 184}) {
    TCursorFixture f;
    TTableCreateArgs a;
    a.fields = {MakeField("K", kdtInteger), MakeField("Pad", kdtString, extra)};
    f.Create("Big", a);
    TDataCursor& c = f.Open("Big", true);
    ASSERT_EQ(c.GetRecordSize(), extra == 84 ? 100 : 200);
    TRow r(c);
    for (int i = 0; i < 20000; ++i) {
      r.Init();
      r.SetInt(1, (i * 7919) % 20000);
      c.AppendRecord(r.data(), false);
    }
    TRecordSortRequest q;
    TFieldDesc k;
    c.GetFieldDesc(1, k);
    q.keyFields = {k};
    const TRecordSortResult done = SortRecordFile(c.Table()->DataFile(), q);
    EXPECT_EQ(done.runs, extra == 84 ? 3 : 4);
    EXPECT_EQ(done.recordsWritten, 20000);
    c.Refresh();
  }
}

// A callback that fails leaves no run file behind.
TEST(KluisRecordSort, RunFilesGoAlsoAfterAFailure) {
  TSortFixture s(2);
  s.f.session->SetPrivateDir(s.f.folder.Dir() + "priv");
  std::filesystem::create_directory(s.f.folder.Dir() + "priv");
  s.Add({3, 2, 1, 3, 2, 1});
  TRecordSortRequest r;
  r.keyFields = {s.Field(1)};
  r.group = [](bool, const uint8_t*, uint8_t*) {};
  r.keep = [](uint8_t*) -> bool { RaiseSqlError("stop"); };
  EXPECT_EQ(EngineCode([&] { s.c->SortRecords(r); }), KLUIS_SQLPARSE);
  EXPECT_TRUE(std::filesystem::is_empty(s.f.folder.Dir() + "priv"));
}

// Rows given one by one are written once, sorted, into the empty table: equal
// keys in the order they came, a limit, in memory and through runs; the table
// goes on as a table. A table with records or an index takes no sorter, and a
// fill given up leaves the table empty and no run file behind.
TEST(KluisRecordSort, SortedFillWritesRowsInOrderOnce) {
  for (int32_t buffers : {8192, 3}) {
    for (int32_t limit : {-1, 4}) {
      SCOPED_TRACE(std::to_string(buffers) + " buffers, limit " + std::to_string(limit));
      TSortFixture s(buffers);
      s.f.session->RecordBufferMemory = buffers * 64;
      TRecordSortRequest r;
      r.keyFields = {s.Field(1, true)};
      r.limit = limit;
      std::unique_ptr<TRecordSorter> sorter = s.c->BeginSortedFill(r);
      ASSERT_NE(sorter, nullptr);
      TRow row(*s.c);
      int v = 0;
      for (int g : {1, 3, -1, 2, 3, 1, 2}) {
        row.Init();
        if (g >= 0) row.SetInt(1, g);
        row.SetInt(3, ++v);
        sorter->Add(row.data());
      }
      s.c->EndSortedFill(*sorter);
      const TStrings all{"3/2", "3/5", "2/4", "2/7", "1/1", "1/6", "-/3"};
      const TStrings expected(all.begin(), limit < 0 ? all.end() : all.begin() + limit);
      EXPECT_EQ(s.Read(), expected);
      EXPECT_EQ(s.c->GetRecordCount(), static_cast<int32_t>(expected.size()));
      s.Add({9});
      EXPECT_EQ(s.Read().back(), "9/1");
      // Now it has records: no sorter.
      EXPECT_EQ(s.c->BeginSortedFill(r), nullptr);
    }
  }
  TCursorFixture f;
  TTableCreateArgs keyed = Rows();
  keyed.indexes = {MakeIndex("", {1})};
  f.Create("K", keyed);
  EXPECT_EQ(f.Open("K", true).BeginSortedFill({}), nullptr);

  TSortFixture s(2);
  s.f.session->SetPrivateDir(s.f.folder.Dir() + "priv");
  std::filesystem::create_directory(s.f.folder.Dir() + "priv");
  {
    TRecordSortRequest r;
    r.keyFields = {s.Field(1)};
    std::unique_ptr<TRecordSorter> sorter = s.c->BeginSortedFill(r);
    ASSERT_NE(sorter, nullptr);
    TRow row(*s.c);
    for (int g = 0; g < 7; ++g) {
      row.Init();
      row.SetInt(1, g);
      sorter->Add(row.data());
    }
    EXPECT_FALSE(std::filesystem::is_empty(s.f.folder.Dir() + "priv"));
  }
  EXPECT_TRUE(std::filesystem::is_empty(s.f.folder.Dir() + "priv"));
  EXPECT_EQ(s.c->GetRecordCount(), 0);
  EXPECT_TRUE(s.Read().empty());
}

TEST(KluisRecordSort, OnlyExclusiveTablesWithoutIndexesAreSorted) {
  TCursorFixture f;
  f.Create("T", Rows());
  TTableCreateArgs keyed = Rows();
  keyed.indexes = {MakeIndex("", {1})};
  f.Create("K", keyed);
  TRecordSortRequest r;
  TDataCursor& shared = f.Open("T");
  TFieldDesc d;
  shared.GetFieldDesc(1, d);
  r.keyFields = {d};
  EXPECT_EQ(EngineCode([&] { shared.SortRecords(r); }), KLUIS_NEEDEXCLACCESS);
  f.CloseAll();
  EXPECT_FALSE(f.Open("K", true).SortRecords(r));
}

}  // namespace kluisrecordsort_test
