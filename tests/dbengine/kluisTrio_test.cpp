// A table's three files as one: an index or BLOB file that is not the one
// its record file was written with (an older copy of the table's, another
// copy's), a lost index file and an index header whose first bytes were
// overwritten are refused at the open with an error that names the table
// and sends to the repair, never read from; the repair gives every index it
// can back and the rows as the record file holds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbengine/kluisIndexFile.h"
#include "dbengine/maintenanceFixture.h"

namespace {

using namespace maint;
namespace fs = std::filesystem;

const std::vector<std::string> kIndexes = {"", "IxNaam", "IxStad"};

// Rows first..first+count-1 appended, each with a memo.
void Append(TCursorFixture& f, int first, int count) {
  TDataCursor& c = f.Open("T", true);
  TRow r(c);
  for (int i = first; i < first + count; ++i) {
    r.Init();
    r.SetText(2, "Klant" + std::to_string(10000 + i));
    r.SetText(3, StadOf(i));
    r.SetInt(5, i);
    const std::string memo = "notitie " + std::to_string(i) + " over een klant die lang blijft";
    c.OpenBlob(4, r.data(), {.engineOwned = true, .mode = bomWrite});
    c.PutBlob(4, r.data(), false, uint32_t(memo.size()), memo.data(), 0);
    c.AppendRecord(r.data());
  }
  f.CloseAll();
}

class KluisTrio : public testing::Test {
 protected:
  void SetUp() override {
    f.Create("T", CustomerTable());
    Append(f, 1, 100);
  }
  std::string File(const char* extension) const {
    return f.folder / ("T" + std::string(extension));
  }
  std::vector<std::vector<std::string>> RowsByIndex() {
    std::vector<std::vector<std::string>> all;
    for (const std::string& index : kIndexes)
      all.push_back(Rows(f, "T", index));
    return all;
  }
  // Both opens are refused with code, naming the table; nothing is read.
  void ExpectRefused(uint16_t code, const std::string& remark) {
    for (bool exclusive : {false, true}) {
      try {
        f.Open("T", exclusive);
        ADD_FAILURE() << "opened, exclusive " << exclusive;
      } catch (const EKluisEngineError& e) {
        EXPECT_EQ(e.ErrorCode, code);
        EXPECT_EQ(e.ErrorTableName, "T");
        EXPECT_EQ(e.ErrorText, remark);
        EXPECT_EQ(e.Cause().kind, TErrorCause::tableDamaged);
      }
      f.CloseAll();
    }
  }
  TCursorFixture f;
};

const char* const kForeign =
    "The index or BLOB file is not the one the record file was written with (another copy's, or "
    "an older one): repair the table";
const char* const kForeignLine =
    "Index or BLOB file is not the one the record file was written with";

// The table as it was at 100 rows, then 300 rows later: the index file of
// the earlier copy would answer 100 rows through the index, some of them
// others' (record numbers reused), and counts that are not the table's.
TEST_F(KluisTrio, AnOlderIndexFileIsRefusedAndTheRepairRebuildsEveryIndex) {
  const std::string olderIndex = FileBytes(File(".IDX"));
  Append(f, 101, 300);
  const auto rows = RowsByIndex();
  ASSERT_EQ(rows[0].size(), 400u);
  {
    std::ofstream out(File(".IDX"), std::ios::binary | std::ios::trunc);
    out << olderIndex;
  }
  ExpectRefused(KLUIS_HEADERCORRUPT, kForeign);
  const auto damaged = FolderBytes(f.folder);
  const TRepairRun verify = Verify(f);
  EXPECT_FALSE(verify.sound);
  ASSERT_FALSE(verify.lines.empty());
  EXPECT_EQ(verify.lines.front(), kForeignLine);
  EXPECT_EQ(FolderDifference(damaged, FolderBytes(f.folder)), "") << "verify changes nothing";
  const TRepairRun repair = Repair(f);
  EXPECT_FALSE(repair.sound);
  EXPECT_EQ(repair.lines.front(), std::string(kForeignLine) + ", error fixed");
  EXPECT_EQ(repair.recordsNotKept, 0) << "the older index's count is not the table's";
  EXPECT_EQ(RowsByIndex(), rows);
  EXPECT_TRUE(Verify(f).sound);
}

// An index file of a copy made elsewhere, with the same rows, and an older
// BLOB file: neither belongs with this record file.
TEST_F(KluisTrio, AnotherCopysIndexFileOrAnOlderBlobFileIsRefused) {
  TCursorFixture other;
  other.Create("T", CustomerTable());
  Append(other, 1, 100);
  const std::string copysIndex = FileBytes(other.folder / "T.IDX");
  const auto sound = FolderBytes(f.folder);
  const auto rows = RowsByIndex();
  {
    std::ofstream out(File(".IDX"), std::ios::binary | std::ios::trunc);
    out << copysIndex;
  }
  ExpectRefused(KLUIS_HEADERCORRUPT, kForeign);
  EXPECT_EQ(Repair(f).recordsNotKept, 0);
  EXPECT_EQ(RowsByIndex(), rows);
  EXPECT_TRUE(Verify(f).sound);

  WriteFolder(f.folder, sound);
  const std::string olderBlobs = FileBytes(File(".BLB"));
  // Every memo written again: the older BLOB file holds none of them.
  {
    TDataCursor& c = f.Open("T", true);
    TRow r(c);
    c.SetToBegin();
    while (c.GetNextRecord(r.data())) {
      ASSERT_TRUE(c.GetCurrentRecord(r.data(), true));
      const std::string memo = "herschreven " + r.Text(2);
      c.OpenBlob(4, r.data(), {.engineOwned = true, .mode = bomWrite});
      c.TruncateBlob(4, r.data(), false, 0);
      c.PutBlob(4, r.data(), false, uint32_t(memo.size()), memo.data(), 0);
      c.ModifyRecord(r.data());
    }
    f.CloseAll();
  }
  {
    std::ofstream out(File(".BLB"), std::ios::binary | std::ios::trunc);
    out << olderBlobs;
  }
  ExpectRefused(KLUIS_HEADERCORRUPT, kForeign);
  const TRepairRun repair = Repair(f);
  EXPECT_EQ(repair.recordsNotKept, 0);
  EXPECT_EQ(repair.blobsEmptied + repair.blobsCut, 100) << "every memo's chain is another's";
  EXPECT_EQ(Rows(f, "T").size(), 100u);
  EXPECT_TRUE(Verify(f).sound);
}

// Without its index file the table lost its keys' definitions: refused;
// verify says so and makes nothing; the repair makes the file anew with the
// record-ID index, and every record is read in record order.
TEST_F(KluisTrio, ALostIndexFileIsRefusedNamedByVerifyAndMadeAnewByTheRepair) {
  std::vector<std::string> rows = Rows(f, "T");
  fs::remove(File(".IDX"));
  ExpectRefused(KLUIS_OSENOENT, "The index file is missing: repair the table");
  const TRepairRun verify = Verify(f);
  EXPECT_FALSE(verify.sound);
  EXPECT_EQ(verify.lines, std::vector<std::string>{"Index file missing"});
  EXPECT_FALSE(fs::exists(File(".IDX")));
  const TRepairRun repair = Repair(f);
  EXPECT_FALSE(repair.sound);
  EXPECT_EQ(repair.lines.front(), "Index file missing, error fixed");
  EXPECT_EQ(repair.recordsNotKept, 0);
  std::vector<std::string> after = Rows(f, "T");
  std::sort(rows.begin(), rows.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, rows);
  EXPECT_TRUE(Verify(f).sound);
}

// 64 bytes of garbage over the index header: its version, count and the
// primary index's definition before its key fields are gone; the rest of
// the header holds enough to give every index back.
TEST_F(KluisTrio, AnIndexHeadersOverwrittenFrontIsRefusedAndEveryIndexComesBack) {
  const auto rows = RowsByIndex();
  std::vector<uint8_t> garbage(64);
  for (size_t i = 0; i < garbage.size(); ++i)
    garbage[i] = uint8_t(i * 37 + 11);
  Patch(File(".IDX"), 0, garbage);
  ExpectRefused(KLUIS_OLDVERSION, "");
  EXPECT_FALSE(Verify(f).sound);
  const TRepairRun repair = Repair(f);
  EXPECT_FALSE(repair.sound);
  EXPECT_EQ(repair.recordsNotKept, 0);
  EXPECT_EQ(RowsByIndex(), rows) << "every index, in its order";
  EXPECT_TRUE(Verify(f).sound);
}

}  // namespace
