// Index navigation: ranges (empty, open on one side), partial and nearest
// key search, equal keys of an index that is not unique, positions by number,
// descending and case-insensitive indexes, a table locale, record order of a
// table without a primary key, opening encrypted tables and tables that lost
// their index file, and another session's changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "dbengine/cursorFixture.h"
#include "kluis/kluisTableMaintenance.h"

namespace {

// Id (key), Name (case-insensitive index), Grp (descending, not unique).
TTableCreateArgs Named(uint16_t language = 0) {
  TTableCreateArgs a;
  a.languageId = language;
  a.fields = {MakeField("Id", kdtInteger), MakeField("Name", kdtString, 20),
              MakeField("Grp", kdtInteger)};
  a.indexes = {MakeIndex("", {1}), MakeIndex("ByName", {2}, true, 0, true),
               MakeIndex("ByGrp", {3}, false, 0, false, true)};
  return a;
}

void Fill(TDataCursor& c, const std::vector<std::string>& names) {
  TRow r(c);
  for (size_t i = 0; i < names.size(); ++i) {
    r.Init();
    r.SetInt(1, int(i) + 1);
    r.SetText(2, names[i]);
    r.SetInt(3, int(i) % 3);
    c.AppendRecord(r.data());
  }
}

std::vector<std::string> Names(TDataCursor& c) {
  std::vector<std::string> out;
  TRow r(c);
  c.SetToBegin();
  while (c.GetNextRecord(r.data()))
    out.push_back(r.Text(2));
  return out;
}

TEST(KluisCursorNav, RangesWithBothOneOrNoSide) {
  TCursorFixture f;
  f.Create("T", Named());
  TDataCursor& c = f.Open("T");
  Fill(c, {"a", "b", "c", "d", "e", "f", "g", "h"});
  TRow lo(c), hi(c);
  lo.SetInt(1, 3);
  hi.SetInt(1, 5);
  c.SetRange(true, lo.data(), 1, hi.data(), 1);
  EXPECT_EQ(Ids(c), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(c.GetRecordCount(), 3);
  ASSERT_TRUE(c.SetToRecNo(2));
  EXPECT_EQ(c.GetRecNo(), 2);
  // Only a start, or only an end: open on the other side.
  c.SetRange(true, lo.data(), 1, nullptr, 0);
  EXPECT_EQ(Ids(c), (std::vector<int>{3, 4, 5, 6, 7, 8}));
  c.SetRange(true, nullptr, 0, hi.data(), 1);
  EXPECT_EQ(Ids(c), (std::vector<int>{1, 2, 3, 4, 5}));
  // A start above the end: nothing, BOF and EOF.
  c.SetRange(true, hi.data(), 1, lo.data(), 1);
  EXPECT_EQ(c.GetRecordCount(), 0);
  TRow r(c);
  c.SetToBegin();
  EXPECT_FALSE(c.GetNextRecord(r.data()));
  EXPECT_TRUE(c.Bof() && c.Eof());
  c.ResetRange();
  EXPECT_EQ(c.GetRecordCount(), 8);
  // Positions by number.
  EXPECT_FALSE(c.SetToRecNo(0));
  EXPECT_TRUE(c.Bof());
  EXPECT_FALSE(c.SetToRecNo(9));
  EXPECT_TRUE(c.Eof());
  ASSERT_TRUE(c.SetToRecNo(6));
  ASSERT_TRUE(c.GetCurrentRecord(r.data(), false));
  EXPECT_EQ(r.Int(1), 6);
  EXPECT_EQ(c.GetRecNo(), 6);
}

TEST(KluisCursorNav, KeySearchPartialNearestAndEqualKeys) {
  TCursorFixture f;
  f.Create("T", Named());
  TDataCursor& c = f.Open("T");
  Fill(c, {"Appel", "apricot", "banana", "Cherry", "cabbage", "date"});
  c.SetIndexName("ByName");
  EXPECT_EQ(Names(c),
            (std::vector<std::string>{"Appel", "apricot", "banana", "cabbage", "Cherry", "date"}));
  TRow key(c), found(c);
  key.SetText(2, "CH");  // two characters of the first key field
  ASSERT_TRUE(c.FindKey(key.data(), found.data(), {.partialLength = 2}));
  EXPECT_EQ(found.Text(2), "Cherry");
  key.SetText(2, "zzz");
  EXPECT_FALSE(c.FindKey(key.data(), found.data(), {.fieldCount = 1, .nearest = true}));
  EXPECT_EQ(found.Text(2), "date");  // nearest above every key: the last, not EOF
  EXPECT_FALSE(c.Eof());
  // Descending, not unique: 2, 2, 1, 1, 0, 0, equal keys by record ID
  // descending too, and the first of equal keys found.
  c.SetIndexName("ByGrp");
  std::vector<int> groups;
  TRow r(c);
  c.SetToBegin();
  while (c.GetNextRecord(r.data()))
    groups.push_back(r.Int(3));
  EXPECT_EQ(groups, (std::vector<int>{2, 2, 1, 1, 0, 0}));
  key.SetInt(3, 1);
  ASSERT_TRUE(c.FindKey(key.data(), found.data(), {.fieldCount = 1}));
  EXPECT_EQ(found.Int(1), 5);
  ASSERT_TRUE(c.GetNextRecord(r.data()));
  EXPECT_EQ(r.Int(1), 2);
  c.SetIndexName("");
  EXPECT_EQ(c.ActiveIndex(), 0);
  EXPECT_EQ(EngineCode([&] { c.SetIndexName("Nope"); }), KLUIS_INVALIDINDEXNAME);
}

TEST(KluisCursorNav, ALocaleOrdersText) {
  TCursorFixture f;
  f.Create("Dutch", Named(0x0413));
  TDataCursor& c = f.Open("Dutch");
  Fill(c, {"zebra", "Appel", "\xC3\xA9tude", "egel", "Zand"});
  c.SetIndexName("ByName");
  // Byte order would put the accented letter after Z.
  EXPECT_EQ(Names(c), (std::vector<std::string>{"Appel", "egel", "\xC3\xA9tude", "Zand", "zebra"}));
  TRow key(c), found(c);
  key.SetText(2, "ZAND");
  EXPECT_TRUE(c.FindKey(key.data(), found.data(), {.fieldCount = 1}));
}

TEST(KluisCursorNav, RecordOrderWithoutAPrimaryKey) {
  TCursorFixture f;
  TTableCreateArgs a = Named();
  a.indexes = {TIndexDesc()};
  f.Create("Plain", a);
  TDataCursor& c = f.Open("Plain");
  Fill(c, {"c", "a", "b"});
  EXPECT_EQ(Names(c), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(c.GetBookmarkSize(), 4);
  ASSERT_TRUE(c.SetToRecNo(2));
  std::vector<uint8_t> mark(4);
  c.GetBookmark(mark.data());
  c.SetToEnd();
  ASSERT_TRUE(c.SetToBookmark(mark.data()));
  TRow r(c);
  ASSERT_TRUE(c.GetCurrentRecord(r.data(), false));
  EXPECT_EQ(r.Text(2), "a");
  c.DeleteRecord(r.data());
  EXPECT_EQ(Names(c), (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(c.GetRecordCount(), 2);
  // Deleting every other record while moving on: each place is the count of
  // the visible records before it, beside a deleted one that of the next.
  Fill(c, {"d", "e", "f", "g", "h"});
  c.SetToBegin();
  int place = 0;
  for (bool drop = false; c.GetNextRecord(r.data()); drop = !drop) {
    EXPECT_EQ(c.GetRecNo(), ++place) << r.Text(2);
    if (!drop) continue;
    c.DeleteRecord(r.data());
    EXPECT_EQ(c.GetRecNo(), place--) << r.Text(2);
  }
  EXPECT_EQ(Names(c), (std::vector<std::string>{"c", "d", "f", "h"}));
  EXPECT_EQ(c.GetRecordCount(), 4);
  ASSERT_TRUE(c.SetToRecNo(3));
  EXPECT_EQ(c.GetRecNo(), 3);
}

// Record order keys nothing: the key size that the primary slot's descriptor
// still holds (a primary index deleted, or damage) never reaches a key.
TEST(KluisCursorNav, RecordOrderBuildsNoKeyWhateverThePrimarySlotHolds) {
  TCursorFixture f;
  TTableCreateArgs a = Named();
  a.indexes = {TIndexDesc()};
  f.Create("Plain", a);
  {
    Fill(f.Open("Plain"), {"a"});
    f.CloseAll();
  }
  {
    std::fstream idx(f.folder / "Plain.IDX", std::ios::in | std::ios::out | std::ios::binary);
    idx.seekp(std::streamoff(TIndexFile::hDescs + TIndexDesc::kKeySize));
    const char keySize[2] = {char(0xE8), char(0x03)};  // 1000
    idx.write(keySize, 2);
    ASSERT_TRUE(idx.good());
  }
  TDataCursor& c = f.Open("Plain");
  ASSERT_TRUE(c.HasNoPrimaryKey());
  TRow r(c);
  c.SetToBegin();
  ASSERT_TRUE(c.GetNextRecord(r.data()));
  std::vector<uint8_t> key(2048, 0xAB);
  c.BuildKey(r.data(), key.data());
  EXPECT_EQ(std::count(key.begin(), key.end(), 0xAB), 2048);
  EXPECT_EQ(Names(c), (std::vector<std::string>{"a"}));
}

TEST(KluisCursorNav, EncryptedTablesWantTheirPassword) {
  TCursorFixture f;
  TTableCreateArgs a = Named();
  a.encrypted = true;
  a.password = "geheim";
  a.description = "Private";
  f.Create("Secret", a);
  TDataCursor c(f.db);
  c.SetTableName("Secret");
  EXPECT_EQ(EngineCode([&] { c.Open(); }), KLUIS_NOTSUFFTABLERIGHTS);
  c.SetPasswordHandler([&](TDataCursor&) {
    f.session->AddPassword("geheim");
    return true;
  });
  EXPECT_EQ(c.GetDescription(), "Private");
  EXPECT_EQ(c.GetPassword(), "geheim");
  c.Open();
  Fill(c, {"x", "y"});
  c.Close();
  TDataCursor again(f.db);
  again.SetTableName("Secret");
  again.Open();  // the session holds the password now
  EXPECT_EQ(Names(again), (std::vector<std::string>{"x", "y"}));
}

// A lost index file is refused until repaired; the repair makes it again, in
// record order (the primary key went with the file).
TEST(KluisCursorNav, ALostIndexFileIsMadeAgainInRecordOrder) {
  TCursorFixture f;
  f.Create("T", Named());
  {
    TDataCursor& c = f.Open("T");
    Fill(c, {"one", "two", "three"});
    TRow r(c);
    c.SetToBegin();
    ASSERT_TRUE(c.GetNextRecord(r.data()));
    c.DeleteRecord(r.data());
    f.CloseAll();
  }
  std::filesystem::remove(f.folder / "T.IDX");
  EXPECT_EQ(EngineCode([&] { f.Open("T"); }), KLUIS_OSENOENT);
  f.CloseAll();
  {
    TDataCursor repair(f.db);
    repair.SetTableName("T");
    repair.SetExclusive(true);
    EXPECT_FALSE(TTableMaintenance(repair).RepairTable().sound);
  }
  TDataCursor& c = f.Open("T");
  EXPECT_TRUE(c.HasNoPrimaryKey());
  EXPECT_EQ(Names(c), (std::vector<std::string>{"two", "three"}));
  EXPECT_EQ(c.GetTableRecordCount(), 2);
}

TEST(KluisCursorNav, AnotherSessionsChangesAreSeen) {
  TCursorFixture f;
  f.Create("T", Named());
  f.session->SetStrictChangeDetection(true);
  TDataCursor& mine = f.Open("T");
  Fill(mine, {"a"});
  TDataSession other;
  TDataDirectory* db = other.OpenDatabase("", f.folder.Dir());
  {
    TDataCursor theirs(db);
    theirs.SetTableName("T");
    theirs.Open();
    EXPECT_EQ(theirs.GetRecordCount(), 1);
    TRow r(theirs);
    r.Init();
    r.SetInt(1, 2);
    r.SetText(2, "b");
    theirs.AppendRecord(r.data());
  }
  EXPECT_EQ(mine.GetRecordCount(), 2);
  EXPECT_EQ(Names(mine), (std::vector<std::string>{"a", "b"}));
}

}  // namespace

namespace {

TEST(KluisCursorNav, AClonePicksUpIndexRangeAndPosition) {
  TCursorFixture f;
  f.Create("T", Named());
  TDataCursor& c = f.Open("T");
  Fill(c, {"a", "b", "c", "d", "e"});
  c.SetIndexName("ByName");
  TRow lo(c), hi(c), r(c);
  lo.SetText(2, "b");
  hi.SetText(2, "d");
  c.SetRange(true, lo.data(), 1, hi.data(), 1);
  c.SetToBegin();
  ASSERT_TRUE(c.GetNextRecord(r.data()));
  ASSERT_TRUE(c.GetNextRecord(r.data()));
  std::unique_ptr<TDataCursor> copy = c.Clone();
  EXPECT_EQ(copy->ActiveIndex(), c.ActiveIndex());
  EXPECT_EQ(copy->GetRecordCount(), 3);
  TRow cr(*copy);
  ASSERT_TRUE(copy->GetCurrentRecord(cr.data(), false));
  EXPECT_EQ(cr.Text(2), "c");
  ASSERT_TRUE(copy->GetNextRecord(cr.data()));
  EXPECT_EQ(cr.Text(2), "d");
  EXPECT_FALSE(copy->GetNextRecord(cr.data()));
  EXPECT_TRUE(copy->Eof());
}

}  // namespace

namespace {

TEST(KluisCursorNav, AWalkMeetingAnotherSessionsPagesStartsAgain) {
  // Without strict change detection a cursor notices another writer when it
  // reads a page from the file: it refreshes and walks again.
  TCursorFixture f;
  f.Create("T", Named());
  TDataCursor& mine = f.Open("T");
  std::vector<std::string> names;
  for (int i = 0; i < 400; ++i)
    names.push_back("n" + std::to_string(1000 + i));
  Fill(mine, names);
  EXPECT_EQ(Ids(mine).size(), 400u);
  TDataSession other;
  TDataDirectory* db = other.OpenDatabase("", f.folder.Dir());
  {
    TDataCursor theirs(db);
    theirs.SetTableName("T");
    theirs.Open();
    TRow r(theirs);
    for (int i = 401; i <= 800; ++i) {
      r.Init();
      r.SetInt(1, i);
      r.SetText(2, "m" + std::to_string(i));
      theirs.AppendRecord(r.data());
    }
  }
  EXPECT_EQ(Ids(mine).size(), 800u);
  EXPECT_EQ(mine.GetRecordCount(), 800);
}

TEST(KluisCursorNav, TransactionsCommitOrRollBack) {
  TCursorFixture f;
  f.Create("T", Named());
  TDataCursor& c = f.Open("T");
  Fill(c, {"kept"});
  f.db->StartTransaction();
  TRow r(c);
  r.Init();
  r.SetInt(1, 2);
  r.SetText(2, "dropped");
  c.AppendRecord(r.data());
  EXPECT_EQ(c.GetRecordCount(), 2);
  f.db->Rollback();
  EXPECT_EQ(Names(c), (std::vector<std::string>{"kept"}));
  f.db->StartTransaction();
  r.Init();
  r.SetInt(1, 3);
  r.SetText(2, "committed");
  c.AppendRecord(r.data());
  f.db->Commit();
  f.CloseAll();
  EXPECT_EQ(Names(f.Open("T")), (std::vector<std::string>{"kept", "committed"}));
}

}  // namespace

namespace {

// A table S without an index of records 1 to 300 (K = its number, padded
// to padding characters), flushed.
TDataCursor& ScanTable(TCursorFixture& f, uint8_t padding) {
  TTableCreateArgs a;
  a.fields = {MakeField("K", kdtInteger), MakeField("Pad", kdtString, padding)};
  f.Create("S", a);
  TDataCursor& c = f.Open("S", true);
  TRow r(c);
  for (int i = 1; i <= 300; ++i) {
    r.Init();
    r.SetInt(1, i);
    c.AppendRecord(r.data(), false);
  }
  c.FlushBuffers();
  return c;
}

// The keys of a forward scan under the table's read, past the record cache
// or not.
std::vector<int32_t> ScanKeys(TDataCursor& c, bool past) {
  TRow r(c);
  std::vector<int32_t> keys;
  c.BeginRead();
  c.SetScanReads(past);
  c.SetToBegin();
  while (c.GetNextRecord(r.data()))
    keys.push_back(r.Int(1));
  c.SetScanReads(false);
  c.EndRead();
  return keys;
}

// A forward scan that reads past the record cache (a table larger than the
// cache) sees what the cache path sees: changed records, deleted ones gone,
// records added at the end.
TEST(KluisCursorNav, ScanReadsPastTheCacheSeeTheSameRecords) {
  TCursorFixture f;
  f.session->MaxRecordBuffers = 16;
  TDataCursor& c = ScanTable(f, 40);
  TRow r(c);
  // Changes after the flush: some written, the last ones still in the cache.
  for (int n : {7, 150, 299}) {
    ASSERT_TRUE(c.SetToRecNo(n));
    ASSERT_TRUE(c.GetCurrentRecord(r.data(), false));
    r.SetInt(1, -n);
    c.ModifyRecord(r.data());
  }
  ASSERT_TRUE(c.SetToRecNo(20));
  ASSERT_TRUE(c.GetCurrentRecord(r.data(), false));
  c.DeleteRecord(r.data());
  r.Init();
  r.SetInt(1, 1000);
  c.AppendRecord(r.data(), false);
  const auto scan = [&](bool past) { return ScanKeys(c, past); };
  const std::vector<int32_t> cached = scan(false);
  ASSERT_EQ(cached.size(), 300u);
  EXPECT_EQ(cached[6], -7);
  EXPECT_EQ(cached.back(), 1000);
  // Past the cache: no record read goes through it.
  const uint32_t reads = c.Table()->DataFile().ReadOps();
  EXPECT_EQ(scan(true), cached);
  EXPECT_EQ(c.Table()->DataFile().ReadOps(), reads);
}

// A scan past the caches of a file larger than the page cache reads its runs
// from the file itself, unless the page cache holds pages newer than the
// file (changes waiting for a flush): every change is seen either way.
TEST(KluisCursorNav, AScanOfAFileLargerThanThePageCacheSeesEveryChange) {
  TCursorFixture f;
  f.session->MaxRecordBuffers = 8;
  f.session->FilePageMemory = int32_t(4 * TFilePageCache::kBytesPerPage);
  TDataCursor& c = ScanTable(f, 200);
  TRow r(c);
  // More changes than the record cache holds: some wait in the page cache.
  std::vector<int32_t> expected;
  for (int n = 1; n <= 300; ++n)
    expected.push_back(n % 10 == 0 ? -n : n);
  for (int n = 10; n <= 300; n += 10) {
    ASSERT_TRUE(c.SetToRecNo(n));
    ASSERT_TRUE(c.GetCurrentRecord(r.data(), false));
    r.SetInt(1, -n);
    c.ModifyRecord(r.data());
  }
  EXPECT_EQ(ScanKeys(c, true), expected);
  c.FlushBuffers();
  c.Table()->DataFile().WriteHeldPages();
  EXPECT_EQ(ScanKeys(c, true), expected);
}

// A walk in index order tells the records just ahead of it, each once: the
// next ones in its direction within the leaf and the range, nothing while
// those told last still reach well ahead, then the ones beyond them.
TEST(KluisCursorNav, AWalkTellsTheRecordsAheadOfItOnce) {
  TCursorFixture f;
  f.Create("T", Named());
  TDataCursor& c = f.Open("T", true);
  TRow r(c);
  for (int id = 40; id >= 1; --id) {  // record n holds id 41 - n
    r.Init();
    r.SetInt(1, id);
    r.SetText(2, "n" + std::to_string(id));
    c.AppendRecord(r.data());
  }
  int32_t numbers[8];
  auto told = [&](int direction) {
    return std::vector<int32_t>(numbers, numbers + c.RecordsAhead(direction, numbers, 8));
  };
  auto records = [](int fromId, int toId) {
    std::vector<int32_t> out;
    for (int id = fromId; fromId <= toId ? id <= toId : id >= toId; id += fromId <= toId ? 1 : -1)
      out.push_back(41 - id);
    return out;
  };
  c.SetToBegin();
  ASSERT_TRUE(c.GetNextRecord(r.data()));
  EXPECT_EQ(told(1), records(2, 9));
  EXPECT_EQ(told(1), std::vector<int32_t>{}) << "told already";
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(c.GetNextRecord(r.data()));
  EXPECT_EQ(told(1), std::vector<int32_t>{}) << "on id 4: still five ahead";
  ASSERT_TRUE(c.GetNextRecord(r.data()));
  EXPECT_EQ(told(1), records(10, 13)) << "on id 5: beyond those told";
  EXPECT_EQ(told(-1), records(4, 1));
  TRow lo(c), hi(c);
  lo.SetInt(1, 3);
  hi.SetInt(1, 6);
  c.SetRange(true, lo.data(), 1, hi.data(), 1);
  c.SetToBegin();
  ASSERT_TRUE(c.GetNextRecord(r.data()));
  EXPECT_EQ(told(1), records(4, 6));
}

// Table S of a key K and 200 bytes more, open exclusively, in a session
// whose record cache holds records and whose page cache holds pages.
TDataCursor& PaddedTable(TCursorFixture& f, int32_t records, int32_t pages) {
  f.session->MaxRecordBuffers = records;
  f.session->FilePageMemory = int32_t(size_t(pages) * TFilePageCache::kBytesPerPage);
  TTableCreateArgs a;
  a.fields = {MakeField("K", kdtInteger), MakeField("Pad", kdtString, 200)};
  a.indexes = {MakeIndex("", {1})};
  f.Create("S", a);
  return f.Open("S", true);
}

// Only a walk of steps reads the pages ahead: a record found by its key, or
// the first step from it, reads its own page alone; the second step the
// same way reads those of the records ahead too.
TEST(KluisCursorNav, OnlyAWalkReadsThePagesAhead) {
  TCursorFixture f;
  TDataCursor& c = PaddedTable(f, 8, 64);
  TRow r(c);
  for (int i = 1; i <= 400; ++i) {  // the keys 1 to 400 all over the file
    r.Init();
    r.SetInt(1, i * 37 % 400 + 1);
    c.AppendRecord(r.data(), false);
  }
  c.FlushBuffers();
  TDataFile& data = c.Table()->DataFile();
  auto fresh = [&] {
    c.FlushBuffers();
    data.DropRecords();
  };
  fresh();
  r.SetInt(1, 200);
  ASSERT_TRUE(c.FindKey(r.data(), r.data()));
  EXPECT_LE(data.CachedFilePages(), 2u) << "found by its key";
  ASSERT_TRUE(c.GetNextRecord(r.data()));
  EXPECT_LE(data.CachedFilePages(), 3u) << "one step";
  fresh();
  ASSERT_TRUE(c.GetNextRecord(r.data()));
  EXPECT_GT(data.CachedFilePages(), 6u) << "a walk";
}

// A scan in the order of a key that runs against the records' order, with
// the records' pages read ahead, sees every record as it stands: changed and
// added ones still in the record cache, a deleted one gone.
TEST(KluisCursorNav, AScanReadingPagesAheadSeesEveryRecordAsItStands) {
  TCursorFixture f;
  TDataCursor& c = PaddedTable(f, 16, 16);
  TRow r(c);
  std::map<int32_t, std::string> expected;
  for (int i = 1; i <= 600; ++i) {
    const int32_t key = (i * 7919) % 1000;
    r.Init();
    r.SetInt(1, key);
    r.SetText(2, "v" + std::to_string(i));
    c.AppendRecord(r.data(), false);
    expected[key] = "v" + std::to_string(i);
  }
  c.FlushBuffers();
  for (int32_t key : {7919 % 1000, (300 * 7919) % 1000}) {
    r.SetInt(1, key);
    ASSERT_TRUE(c.FindKey(r.data(), r.data()));
    r.SetText(2, "changed");
    c.ModifyRecord(r.data());
    expected[key] = "changed";
  }
  r.SetInt(1, (450 * 7919) % 1000);
  ASSERT_TRUE(c.FindKey(r.data(), r.data()));
  c.DeleteRecord(r.data());
  expected.erase((450 * 7919) % 1000);
  r.Init();
  r.SetInt(1, 5000);
  r.SetText(2, "added");
  c.AppendRecord(r.data(), false);
  expected[5000] = "added";
  for (bool forward : {true, false}) {
    std::map<int32_t, std::string> seen;
    if (forward)
      c.SetToBegin();
    else
      c.SetToEnd();
    while (forward ? c.GetNextRecord(r.data()) : c.GetPriorRecord(r.data()))
      seen[r.Int(1)] = r.Text(2);
    EXPECT_EQ(seen, expected) << (forward ? "forward" : "backward");
  }
  EXPECT_LE(f.session->FilePages().PageCount(), 16u);
}

}  // namespace
