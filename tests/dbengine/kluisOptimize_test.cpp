// Optimize: a table rewritten in the order of an index, its deleted records
// left behind, its record IDs, memos and last auto-increment value kept, the
// previous files kept as backups or dropped; a disk step failing anywhere
// leaves the table as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "dbengine/faultyDisk.h"
#include "dbengine/maintenanceFixture.h"
#include "kluis/kluisTableMaintenance.h"

using namespace kluis;
using namespace maint;

namespace {

// Column c (a position) of every record in the order of the record file.
std::vector<std::string> PhysicalColumn(TCursorFixture& f, int position) {
  f.cursors.push_back(std::make_unique<TDataCursor>(f.db));
  TDataCursor& c = *f.cursors.back();
  c.SetTableName("T");
  c.SetExclusive(true);
  // Natural order follows the record file and not an index; an index scan would look sorted even
  // if the records had never been moved.
  c.SetNaturalOrder(true);
  c.Open();
  TRow r(c);
  std::vector<std::string> out;
  c.SetToBegin();
  while (c.GetNextRecord(r.data()))
    out.push_back(r.Text(position));
  f.CloseAll();
  return out;
}

void Optimize(TCursorFixture& f, const std::string& index, bool suppress,
              std::vector<int>* progress = nullptr) {
  TDataCursor c(f.db);
  c.SetTableName("T");
  c.SetExclusive(true);
  // The handler is set through one temporary TTableMaintenance and fires during the call on
  // another, so it outlives the object that set it. It holds the caller's pointer, and the vector
  // must live until OptimizeTable returns.
  if (progress != nullptr)
    TTableMaintenance(c).SetOptimizeProgressHandler(
        [progress](TDataCursor&, int p) { progress->push_back(p); });
  TTableMaintenance(c).OptimizeTable(index, suppress);
}

class KluisOptimize : public testing::Test {
 protected:
  void SetUp() override {
    f.Create("T", CustomerTable());
    FillCustomers(f, "T", 12);
    TDataCursor& c = f.Open("T", true);
    TRow r(c);
    c.SetToBegin();
    // Two of the twelve records are deleted so that the file has dead slots for Optimize to leave
    // behind; ten live records remain.
    for (int k = 0; k < 2; ++k) {
      c.GetNextRecord(r.data());
      c.DeleteRecord(r.data());
    }
    f.CloseAll();
    // Taken after the deletes, this is the content each rewrite has to preserve.
    rows = Rows(f, "T");
  }
  TCursorFixture f;
  std::vector<std::string> rows;
};

TEST_F(KluisOptimize, RecordsAreRewrittenInIndexOrderWithTheirIdsAndMemos) {
  for (bool suppress : {false, true}) {
    SCOPED_TRACE(suppress);
    // Read before the rewrite, in a lambda that closes its exclusive cursor again, so that
    // Optimize can open the table exclusively.
    const int32_t lastId = [&] {
      TDataCursor& c = f.Open("T", true);
      const int32_t v = c.GetLastAutoIncValue();
      f.CloseAll();
      return v;
    }();
    std::vector<int> progress;
    f.session->SetProgressSteps(4);
    Optimize(f, "IxNaam", suppress, &progress);
    // The percentages match 3, 6, 9 and 10 of the ten live records.
    EXPECT_EQ(progress, (std::vector<int>{30, 60, 90, 100}));
    std::vector<std::string> expected = {"T.BLB", "T.DAT", "T.IDX"};
    if (!suppress) expected = {"T.BBK", "T.BLB", "T.DAT", "T.DBK", "T.IBK", "T.IDX"};
    EXPECT_EQ(FolderNames(f.folder), expected);
    const std::vector<std::string> names = PhysicalColumn(f, 2);
    EXPECT_EQ(names.size(), 10u) << "the deleted records stay behind";
    // This compares plain bytes, so it relies on customer names whose byte order agrees with the
    // order of IxNaam.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(Rows(f, "T"), rows) << "IDs, memos and every field kept";
    // The exact file size shows that no deleted slot was carried over: ten records directly after
    // the start of the record area.
    EXPECT_EQ(FileBytes(f.folder / "T.DAT").size(), kRecordsAt + 10 * kRecordSize);
    TDataCursor& c = f.Open("T", true);
    EXPECT_EQ(c.GetLastAutoIncValue(), lastId);
    f.CloseAll();
    EXPECT_TRUE(Verify(f).sound);
    // Backups of the first pass would spoil the file list of the second, which expects three
    // files. Removing a file that does not exist is no error, so the suppressed pass can run this
    // too.
    for (const char* backup : {"T.DBK", "T.IBK", "T.BBK"})
      std::filesystem::remove(f.folder / backup);
  }
}

TEST_F(KluisOptimize, ANullFieldWithADefaultGetsTheDefault) {
  TTableCreateArgs args = CustomerTable();
  // The fields vector counts from 0 and the row calls from 1: fields[4] is column 5 below.
  args.fields[4].SetDefaultValue("5");
  f.Create("D", args);
  {
    TDataCursor& c = f.Open("D", true);
    TRow r(c);
    r.Init();
    r.SetText(2, "Zonder bedrag");
    // An explicit NULL is stored, so the 5 read at the end has to come from the rewrite.
    r.SetNull(5);
    c.AppendRecord(r.data());
    f.CloseAll();
  }
  TDataCursor c(f.db);
  c.SetTableName("D");
  c.SetExclusive(true);
  TTableMaintenance(c).OptimizeTable("", true);
  TDataCursor& d = f.Open("D", true);
  TRow r(d);
  d.SetToBegin();
  ASSERT_TRUE(d.GetNextRecord(r.data()));
  EXPECT_EQ(r.Int(5), 5);
}

TEST_F(KluisOptimize, AnUnknownIndexOrAWrongCursorChangesNothing) {
  const auto before = FolderBytes(f.folder);
  EXPECT_EQ(EngineCode([&] { Optimize(f, "IxNergens", false); }), KLUIS_INVALIDINDEXNAME);
  TDataCursor c(f.db);
  // The cursor is not exclusive yet, which is refused first; once it is exclusive, read-only is
  // the remaining obstacle and gives the other code.
  c.SetTableName("T");
  EXPECT_EQ(EngineCode([&] { TTableMaintenance(c).OptimizeTable("", false); }),
            KLUIS_NEEDEXCLACCESS);
  c.SetExclusive(true);
  c.SetReadOnly(true);
  EXPECT_EQ(EngineCode([&] { TTableMaintenance(c).OptimizeTable("", false); }), KLUIS_OSEACCES);
  // One comparison of the folder's bytes covers all three refusals.
  EXPECT_EQ(FolderDifference(before, FolderBytes(f.folder)), "");
}

TEST_F(KluisOptimize, AStepFailingAnywhereLeavesTheTableAsItWas) {
  // The count must exceed 10, so a run that made hardly any step fail does not pass. Backups are
  // kept here, which brings the steps that make them into the run.
  EXPECT_GT(FailEachStep(f.folder, [&] { Optimize(f, "IxStad", false); }), 10);
  EXPECT_EQ(Rows(f, "T"), rows);
  EXPECT_TRUE(Verify(f).sound);
}

}  // namespace
