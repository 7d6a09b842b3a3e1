// Verify and repair of whole tables: damage made by code in each file, the
// log lines verify writes for it and the repair forms, and after the repair
// a table that verifies clean with every record still there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dbengine/faultyDisk.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/maintenanceFixture.h"
#include "dbengine/sql/fieldBcd.h"
#include "kluis/kluisTableMaintenance.h"

using namespace kluis;
using namespace maint;

namespace {

using TLines = std::vector<std::string>;
// Verify logs this line as it stands. Repair logs it with ", starting to fix indexes" behind it
// and closes with a line of its own, "Invalid indexes fixed", so a case that rebuilds indexes
// expects one line from verify and two from repair.
const char* const kInvalid = "Indexes do not match record data and are invalid";

// One case of a table: the bytes are written over the file at the offset, and both lists must then
// match the log exactly, in number and order. They are separate lists because repair may log fewer
// lines than verify for the same damage.
struct THeaderDamage {
  const char* what;
  size_t offset;
  std::vector<uint8_t> bytes;
  TLines verify;
  TLines repair;
};

// Each test starts from a newly made table T of twelve customers. The rows are read once while the
// table is sound and serve as the measure for what a repair must give back.
class KluisRepair : public testing::Test {
 protected:
  void SetUp() override {
    f.Create("T", CustomerTable());
    FillCustomers(f, "T", 12);
    rows = Rows(f, "T");
  }
  std::string Dat() const { return f.folder / "T.DAT"; }
  // The records as they are in the file.
  size_t RecordAt(int32_t n) const { return kRecordsAt + size_t(n - 1) * kRecordSize; }
  // A damage made, verify's lines and repair's lines for it, then a clean
  // verify and every row as before (or as given).
  void Expect(const TLines& verifyLines, const TLines& repairLines) {
    // Taken after the damage was made, so the comparison below sets the damaged files against
    // themselves and shows that verify wrote nothing.
    const auto before = FolderBytes(f.folder);
    const TRepairRun verify = Verify(f);
    EXPECT_FALSE(verify.sound);
    EXPECT_EQ(verify.lines, verifyLines);
    EXPECT_EQ(FolderDifference(before, FolderBytes(f.folder)), "") << "verify changes nothing";
    const TRepairRun repair = Repair(f);
    // A repair answers whether the table was sound when it came to it, not whether the fixing
    // worked. It is false here even though each fault is mended.
    EXPECT_FALSE(repair.sound);
    EXPECT_EQ(repair.lines, repairLines);
    // The repair's own log is not taken as proof: a second verify reads the files again and must
    // find nothing. The rows are left for the caller to compare, since some repairs empty a memo
    // or change a record.
    const TRepairRun again = Verify(f);
    EXPECT_TRUE(again.sound);
    EXPECT_EQ(again.lines, TLines{});
  }

  // Each damage of a file, from the sound table: Expect's lines, and every
  // row as before.
  template <size_t N>
  void ExpectEach(const std::string& file, const THeaderDamage (&cases)[N]) {
    for (const THeaderDamage& c : cases) {
      SCOPED_TRACE(c.what);
      // The copy is put back at the end of each round, so no case builds on the damage or the
      // repair of the one before. The checks in between do not stop the test, so the restore is
      // reached after a failed one too.
      const auto sound = FolderBytes(f.folder);
      Patch(file, c.offset, c.bytes);
      Expect(c.verify, c.repair);
      EXPECT_EQ(Rows(f, "T"), rows);
      WriteFolder(f.folder, sound);
    }
  }

  TCursorFixture f;
  // The rows a repaired table is compared with. A test that takes records out on purpose must read
  // them again before it uses this.
  std::vector<std::string> rows;
};

TEST_F(KluisRepair, ASoundTableLogsOnlyItsStartAndEnd) {
  const TRepairRun verify = Verify(f);
  EXPECT_TRUE(verify.sound);
  EXPECT_EQ(verify.lines, TLines{});
  // A step is the name of the phase with its percentage behind it, so the first is a phase at 0
  // and the last a phase at 100.
  EXPECT_EQ(verify.steps.front(), "Verifying headers 0");
  EXPECT_EQ(verify.steps.back(), "Verifying record and BLOB data 100");
  // Rebuilding the indexes by request is no repair: the table still counts as sound and no line is
  // logged, only the steps show the work.
  const TRepairRun forced = RunRepair(f, "T", {.forceIndexRebuild = true});
  EXPECT_TRUE(forced.sound);
  EXPECT_EQ(forced.lines, TLines{});
  EXPECT_EQ(forced.steps.back(), "Rebuilding indexes 100");
  EXPECT_TRUE(Verify(f).sound);
  EXPECT_EQ(Rows(f, "T"), rows);
  // Read by way of the index, so a rebuild that left keys out would show up here even with the
  // records intact.
  EXPECT_EQ(Rows(f, "T", "IxNaam").size(), rows.size());
}

}  // namespace

namespace {

// Offset of a field's descriptor in the record file, counted from position 1. The table header
// takes the first 127 bytes and each descriptor 768, so Desc(3) is 127 + 2 * 768 = 1663.
constexpr size_t Desc(int position) {
  return 127 + size_t(position - 1) * 768;
}

// A field name as a descriptor holds it: the length byte, then the bytes.
std::vector<uint8_t> Name(const std::string& s, size_t length = std::string::npos) {
  // A length given by the caller wins over the real one, so the length byte can claim more than
  // follows: 30 characters with length 31 give the byte 31 and then 30 bytes.
  std::vector<uint8_t> b{static_cast<uint8_t>(length == std::string::npos ? s.size() : length)};
  b.insert(b.end(), s.begin(), s.end());
  return b;
}

TEST_F(KluisRepair, HeaderAndDescriptorFaultsAreLoggedAndFixed) {
  // Twelve records make 13 the right next record, so 14 is one too high and 50 lies outside the
  // file. With a wrong record length verify also logs the two faults that follow from it, while
  // repair mends the length first and then has nothing more to log. The duplicate name goes the
  // same way: names are compared without regard to case, verify blames both fields, and once
  // repair has changed the first the second is unique again.
  const THeaderDamage cases[] = {
      {"next record one too high",
       13,
       I32(14),
       {"Physical record count not correct"},
       {"Physical record count not correct, error fixed"}},
      {"free record outside the file",
       9,
       I32(50),
       {"Invalid next free record pointer"},
       {"Invalid next free record pointer, error fixed"}},
      {"BLOB field count",
       25,
       {2, 0},
       {"Invalid BLOB field count in table header"},
       {"Invalid BLOB field count in table header, error fixed"}},
      {"record length",
       21,
       {60, 0},
       {"Invalid physical record length in table header",
        "Physical records not aligned on even record size boundaries",
        "Physical record count not correct"},
       {"Invalid physical record length in table header, error fixed"}},
      {"two names the same",
       Desc(3) + 2,
       Name("NAAM"),
       {"Invalid field name (duplicate) for field Naam in table header",
        "Invalid field name (duplicate) for field NAAM in table header"},
       {"Invalid field name (duplicate) for field Naam in table header, error fixed"}},
      {"blank name",
       Desc(5) + 2,
       {0},
       {"Invalid field name (blank) for field # 5 in table header"},
       {"Invalid field name (blank) for field # 5 in table header, error fixed"}},
      {"first character",
       Desc(5) + 2,
       Name("1edrag"),
       {"Invalid field name (first character) for field 1edrag in table header"},
       {"Invalid field name (first character) for field 1edrag in table header, error fixed"}},
      {"too long",
       Desc(5) + 2,
       Name(std::string(30, 'B'), 31),
       {"Invalid field name (too long) for field " + std::string(30, 'B') + " in table header"},
       {"Invalid field name (too long) for field " + std::string(30, 'B') +
        " in table header, error fixed"}},
      {"length of an integer",
       Desc(5) + 86,
       {4},
       {"Invalid field length for field Bedrag in table header"},
       {"Invalid field length for field Bedrag in table header, error fixed"}},
      {"default",
       Desc(5) + 196,
       Name("twaalf"),
       {"Invalid default value for field Bedrag in table header"},
       {"Invalid default value for field Bedrag in table header, error fixed"}},
      {"minimum",
       Desc(5) + 94,
       Name("x"),
       {"Invalid minimum value for field Bedrag in table header"},
       {"Invalid minimum value for field Bedrag in table header, error fixed"}},
      {"maximum",
       Desc(5) + 145,
       Name("y"),
       {"Invalid maximum value for field Bedrag in table header"},
       {"Invalid maximum value for field Bedrag in table header, error fixed"}},
      {"decimals",
       Desc(5) + 87,
       {2},
       {"Invalid field decimals for field Bedrag in table header"},
       {"Invalid field decimals for field Bedrag in table header, error fixed"}},
      {"offset",
       Desc(5) + 90,
       {55, 0},
       {"Invalid field offset for field Bedrag in table header"},
       {"Invalid field offset for field Bedrag in table header, error fixed"}},
      {"number",
       Desc(5),
       {9, 0},
       {"Invalid field number for field Bedrag in table header"},
       {"Invalid field number for field Bedrag in table header, error fixed"}},
  };
  ExpectEach(Dat(), cases);
}

}  // namespace

namespace {

// Reads a 32-bit value of a file.
int32_t FileI32(const std::string& name, size_t offset) {
  // The whole file is read anew at each call, so the value is what is on disk now, after any
  // Patch. Nothing here checks the offset: the caller must leave four bytes behind it.
  const std::string bytes = FileBytes(name);
  return kluis::GetI32(reinterpret_cast<const uint8_t*>(bytes.data()), offset);
}

// Adds the ways into the BLOB file and the index file. A block holds the number of the block
// before it at 0, the next one at 4, its used bytes at 8, the memo's total at 14 and the data from
// 18, which leaves 46 of its 64 bytes.
class KluisRepairRecords : public KluisRepair {
 protected:
  std::string Blb() const { return f.folder / "T.BLB"; }
  std::string Idx() const { return f.folder / "T.IDX"; }
  // Blocks count from 1 behind a header of 512 bytes: Block(1) is 512 and Block(5) is 768. Used as
  // a file size, Block(5) therefore keeps exactly four blocks.
  size_t Block(int32_t n) const { return 512 + size_t(n - 1) * 64; }
  // The memo field in the record starts with its null byte, then comes the number of its first
  // block, which is 0 when the memo has none.
  int32_t FirstBlock(int32_t record) const {
    return FileI32(Dat(), RecordAt(record) + kMemoAt + 1);
  }
  // Record number whose memo takes two blocks or more.
  int32_t LongMemoRecord() const {
    for (int32_t n = 1; n <= 12; ++n) {
      const int32_t first = FirstBlock(n);
      // The test for 0 must come first: Block(0) works out to 448, which is inside the file
      // header, and whatever stands there would be taken for a link. A next link other than 0
      // means a second block.
      if (first != 0 && FileI32(Blb(), Block(first) + 4) != 0) return n;
    }
    // Zero when no memo is long enough. Callers that go on to compute offsets from the number
    // check for it first.
    return 0;
  }
};

TEST_F(KluisRepairRecords, BlobHeaderFaults) {
  const THeaderDamage cases[] = {
      {"block count",
       13,
       I32(90),
       {"Physical BLOB block count not correct"},
       {"Physical BLOB block count not correct, error fixed"}},
      {"free block outside",
       9,
       I32(500),
       {"Invalid free BLOB block pointer in header"},
       {"Invalid free BLOB block pointer in header, error fixed"}},
  };
  ExpectEach(Blb(), cases);
}

TEST_F(KluisRepairRecords, StrayBytesAtTheEndOfEitherFileAreCutOff) {
  // The sizes before the damage, used twice: as the place where the stray bytes are added, and
  // afterwards as the sizes the repair must cut the files back to.
  const size_t dat = FileBytes(Dat()).size(), blb = FileBytes(Blb()).size();
  Patch(Dat(), dat, std::vector<uint8_t>(7, 0xAB));
  Patch(Blb(), blb, std::vector<uint8_t>(5, 0xCD));
  Expect({"Physical records not aligned on even record size boundaries",
          "BLOB blocks not aligned on even block size boundaries"},
         {"Physical records not aligned on even record size boundaries, error fixed",
          "BLOB blocks not aligned on even block size boundaries, error fixed"});
  EXPECT_EQ(FileBytes(Dat()).size(), dat);
  EXPECT_EQ(FileBytes(Blb()).size(), blb);
  EXPECT_EQ(Rows(f, "T"), rows);
}

// The rules of a chain beyond its links: each block points back at the one
// before it, only the first holds the total, the last holds at least a byte
// and at most a data area. The memo's words cannot be trusted either.
TEST_F(KluisRepairRecords, AChainsBackLinksTotalsAndLastBlockAreChecked) {
  const int32_t n = LongMemoRecord();
  ASSERT_GT(n, 0);
  const std::string record = " for physical record # " + std::to_string(n);
  const int32_t first = FirstBlock(n);
  const int32_t second = FileI32(Blb(), Block(first) + 4);
  // Follows the next links to the block that has none. In a memo of two blocks this is the second
  // block itself.
  int32_t last = second;
  while (FileI32(Blb(), Block(last) + 4) != 0)
    last = FileI32(Blb(), Block(last) + 4);
  const std::vector<uint8_t> tooMany = {60, 0};  // used bytes above the 46 of a block
  struct TCase {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
    TLines found;
  } cases[] = {
      {"first block's back link",
       Block(first),
       I32(7),
       {"Invalid intra-block pointer in BLOB file"}},
      {"second block's back link",
       Block(second),
       I32(first + 1),
       {"Invalid intra-block pointer in BLOB file"}},
      {"a total in the second block",
       Block(second) + 14,
       I32(5),
       {"BLOB size mismatch in BLOB file"}},
      {"last block over its area",
       Block(last) + 8,
       tooMany,
       {"Invalid block size in BLOB file", "BLOB size mismatch in BLOB file"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sound = FolderBytes(f.folder);
    // Sixty used bytes in the last block break two rules at once: they exceed the data area of 46,
    // and the blocks no longer add up to the total held in the first one. That case therefore
    // expects two lines, both for the same record.
    Patch(Blb(), c.at, c.bytes);
    TLines verify, repair;
    for (const std::string& line : c.found) {
      verify.push_back(line + record);
      repair.push_back(line + record + ", error fixed");
    }
    // The index line comes after the lines about the chain, once for the table and without a
    // record number.
    verify.push_back(kInvalid);
    repair.push_back(std::string(kInvalid) + ", starting to fix indexes");
    repair.push_back("Invalid indexes fixed");
    Expect(verify, repair);
    // Only the number of records is compared, not their text: mending a chain may cost the memo
    // some of its contents.
    EXPECT_EQ(Rows(f, "T").size(), rows.size());
    WriteFolder(f.folder, sound);
  }
}

TEST_F(KluisRepairRecords, AChainRunningBackIntoItselfIsCut) {
  const int32_t n = LongMemoRecord();
  ASSERT_GT(n, 0);
  const int32_t first = FirstBlock(n);
  const int32_t second = FileI32(Blb(), Block(first) + 4);
  // Makes a ring of two: first leads to second and second back to first. A reader that only
  // follows links would never come to an end.
  Patch(Blb(), Block(second) + 4, I32(first));
  const std::string record = " for physical record # " + std::to_string(n);
  // The memo's words cannot be trusted either: the indexes are rebuilt.
  Expect({"Recursive intra-block pointer in BLOB file" + record, kInvalid},
         {"Recursive intra-block pointer in BLOB file" + record + ", error fixed",
          std::string(kInvalid) + ", starting to fix indexes", "Invalid indexes fixed"});
  // Unchanged rows depend on a memo of exactly two blocks, where cutting after the second loses
  // nothing. With longer test memos the blocks behind it would be out of reach and this comparison
  // would fail.
  EXPECT_EQ(Rows(f, "T"), rows);
}
}  // namespace

namespace {

TEST_F(KluisRepairRecords, RecordAndBlobFaults) {
  // The cases hold functions instead of finished lines because the record is known only when the
  // damage is made. The damage answers the ending of the log line and the other two build their
  // lists from it.
  struct TCase {
    const char* what;
    std::function<std::string()> damage;  // answers the record's text
    std::function<TLines(const std::string&)> verify, repair;
  };
  auto forRecord = [](int32_t n) { return " for physical record # " + std::to_string(n); };
  const TCase cases[] = {
      {"record ID 0",
       [&] {
         // A record begins with its deleted flag, the link of the free chain at 1 and the record
         // ID at 5.
         Patch(Dat(), RecordAt(3) + 5, I32(0));
         return forRecord(3);
       },
       [](const std::string& r) {
         return TLines{"Logical record ID" + r + " is invalid", kInvalid};
       },
       [](const std::string& r) {
         return TLines{"Logical record ID" + r + " is invalid, error fixed",
                       std::string(kInvalid) + ", starting to fix indexes",
                       "Invalid indexes fixed"};
       }},
      {"first block of another record's stamp",
       [&] {
         const int32_t n = LongMemoRecord();
         // The block number stays right and only the stamp behind it is changed, so the memo no
         // longer proves that the blocks are its own. They then belong to no record and are not in
         // the free chain either, which is why a second line about that chain follows.
         Patch(Dat(), RecordAt(n) + kMemoAt + 5, I32(999));
         return forRecord(n);
       },
       [](const std::string& r) {
         return TLines{"Invalid BLOB offset in BLOB file" + r,
                       "Free BLOB block chain does not match unused BLOB blocks", kInvalid};
       },
       [](const std::string& r) {
         return TLines{"Invalid BLOB offset in BLOB file" + r + ", error fixed",
                       "Free BLOB block chain does not match unused BLOB blocks, error fixed",
                       std::string(kInvalid) + ", starting to fix indexes",
                       "Invalid indexes fixed"};
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sound = FolderBytes(f.folder);
    // Must run before the lists are made, as they need the text it returns, and after the copy of
    // the folder, as that has to be of the sound table.
    const std::string r = c.damage();
    Expect(c.verify(r), c.repair(r));
    EXPECT_EQ(Rows(f, "T").size(), rows.size());
    WriteFolder(f.folder, sound);
  }
}

}  // namespace

namespace {

// A record's first bytes overwritten: its deleted flag is neither 0 nor 1.
// Reading it is an error that names the table (not another user's change);
// the repair keeps the record live, as the record-ID index has it. A record
// whose every byte was zeroed holds nothing any more: the repair takes it
// out and counts it.
TEST_F(KluisRepairRecords, DamageAtARecordsStartIsNamedAndRepaired) {
  const auto sound = FolderBytes(f.folder);
  // Four bytes reach past the flag into the link of the free chain behind it. Verify may have more
  // to say than the flag, so only its first line is compared below.
  Patch(Dat(), RecordAt(5), {0xFF, 0xFF, 0xFF, 0xFF});
  try {
    Rows(f, "T");
    ADD_FAILURE() << "read";
  } catch (const EKluisEngineError& e) {
    EXPECT_EQ(e.ErrorCode, KLUIS_FILECORRUPT);
    EXPECT_EQ(e.ErrorTableName, "T");
    EXPECT_EQ(e.Cause().kind, TErrorCause::tableDamaged);
  }
  // The read ended in an exception, so whatever it still had open is closed before verify opens
  // the table itself.
  f.CloseAll();
  const TRepairRun verify = Verify(f);
  EXPECT_FALSE(verify.sound);
  EXPECT_EQ(verify.lines.front(), "Invalid deleted flag for physical record # 5");
  const TRepairRun repair = Repair(f);
  // The flag says nothing usable, yet the record is not given up: none is counted as lost and all
  // rows read as before.
  EXPECT_EQ(repair.recordsNotKept, 0);
  EXPECT_EQ(Rows(f, "T"), rows);
  EXPECT_TRUE(Verify(f).sound);

  // The second half needs the sound table again, not the one just repaired.
  WriteFolder(f.folder, sound);
  Patch(Dat(), RecordAt(5), std::vector<uint8_t>(kRecordSize, 0));
  EXPECT_EQ(Verify(f).lines.front(), "Empty record without a record ID for physical record # 5");
  const TRepairRun zeroed = Repair(f);
  EXPECT_EQ(zeroed.lines.front(),
            "Empty record without a record ID for physical record # 5, error fixed and physical "
            "record deleted");
  EXPECT_EQ(zeroed.recordsNotKept, 1);
  EXPECT_EQ(Rows(f, "T").size(), rows.size() - 1);
  EXPECT_TRUE(Verify(f).sound);
}

// Each case spoils only the index file and leaves the records whole, so one log line is expected
// and the rebuild can bring back everything. The damage is made through the cursor's own key
// routines where a patch of bytes would depend on the layout of a page.
TEST_F(KluisRepairRecords, IndexFaultsRebuildTheIndexes) {
  struct TCase {
    const char* what;
    std::function<void()> damage;
  };
  const TCase cases[] = {
      {"a key missing",
       [&] {
         TDataCursor& c = f.Open("T", true);
         TRow r(c);
         c.SetToBegin();
         c.GetNextRecord(r.data());
         // Chosen before BuildKey, which is told no index and so goes by the one the cursor has in
         // use. The same holds for deleting or inserting the key.
         c.UseIndexNumber(1);
         std::vector<uint8_t> key(kMaxKeyBytes);
         c.BuildKey(r.data(), key.data());
         c.DeleteKey(key.data());
         f.CloseAll();
       }},
      {"the record count", [&] { Patch(Idx(), TIndexFile::hRecordCount, I32(11)); }},
      // Every record's keys are there, and one more: the count tells.
      {"a key too many",
       [&] {
         TDataCursor& c = f.Open("T", true);
         TRow r(c);
         c.SetToBegin();
         c.GetNextRecord(r.data());
         // Changes the row in memory only; it is never written back. The key made from it stands
         // for a city that the record in the file does not have.
         r.SetText(3, "Xanten");
         c.UseIndexNumber(2);
         std::vector<uint8_t> key(kMaxKeyBytes);
         c.BuildKey(r.data(), key.data());
         c.InsertKey(key.data(), 1);
         f.CloseAll();
       }},
      {"a text word missing",
       [&] {
         TDataCursor& c = f.Open("T", true);
         TRow r(c);
         c.SetToBegin();
         // Looks for the first record with a memo; the work is all in the condition, so the body
         // stays empty. A record without one would have no words to take out.
         while (c.GetNextRecord(r.data()) && r.IsNull(4)) {
         }
         // Takes the word out of the text index while the memo keeps it, so the index holds less
         // than the text calls for.
         c.RemoveFieldWords(4, "notitie", r.Int(1));
         f.CloseAll();
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sound = FolderBytes(f.folder);
    c.damage();
    Expect({kInvalid},
           {std::string(kInvalid) + ", starting to fix indexes", "Invalid indexes fixed"});
    EXPECT_EQ(Rows(f, "T"), rows);
    EXPECT_EQ(Rows(f, "T", "IxNaam").size(), rows.size());
    WriteFolder(f.folder, sound);
  }
}

TEST_F(KluisRepairRecords, AnAutoIncrementBelowTheHighestIdIsRaised) {
  // Twelve records were given numbers up to 12, so with 5 the next records would get numbers
  // already in use. The repair has to bring it back to 12, which the cursor then reports.
  Patch(Dat(), 17, I32(5));
  Expect({"Invalid next available record ID (auto-increment)"},
         {"Invalid next available record ID (auto-increment), error fixed"});
  TDataCursor& c = f.Open("T", true);
  EXPECT_EQ(c.GetLastAutoIncValue(), 12);
}

TEST_F(KluisRepairRecords, AFieldLengthOfNoneCannotBeFixed) {
  // A string field of length 0 cannot be worked out again from the header, unlike an integer whose
  // length follows from its type. Expect does not fit here, because it ends with a clean verify
  // and this fault stays.
  Patch(Dat(), Desc(3) + 86, {0});
  const std::string line = "Invalid field length for field Stad in table header (0)";
  const TRepairRun verify = Verify(f);
  EXPECT_EQ(verify.lines, TLines{line});
  const TRepairRun repair = Repair(f);
  EXPECT_EQ(repair.lines, TLines{line + ", error cannot be fixed"});
  // The field keeps its room: no other field moves over the records.
  EXPECT_EQ(FileI32(Dat(), Desc(4) + 90) & 0xFFFF, int32_t(kMemoAt));
  // The same line as at the start: the repair reported the fault and left it, so the table goes on
  // verifying as damaged.
  EXPECT_EQ(Verify(f).lines, TLines{line});
}

TEST_F(KluisRepairRecords, CollidingUniqueKeysKeepTheLaterRecordInARecoveryTable) {
  // Record 7 takes the name of record 2: IxNaam is unique.
  const std::string dat = FileBytes(Dat());
  // The field's raw bytes, taken from one record and laid over the other. The value is valid in
  // itself, so verify finds no fault in the record and only sees that the indexes no longer agree.
  const std::string name2 = dat.substr(RecordAt(2) + kNaamAt, 22);
  Patch(Dat(), RecordAt(7) + kNaamAt, std::vector<uint8_t>(name2.begin(), name2.end()));
  const TRepairRun verify = Verify(f);
  EXPECT_EQ(verify.lines, TLines{kInvalid});
  // Read after the damage, so record 7 is in it with the copied name. That is the form in which it
  // must turn up in the recovery table.
  std::vector<std::string> beforeRows = Rows(f, "T");
  const TRepairRun repair = Repair(f);
  EXPECT_EQ(repair.lines,
            (TLines{std::string(kInvalid) + ", starting to fix indexes",
                    "Error rebuilding index keys for physical record # 7, error fixed but physical "
                    "record deleted and saved in the table 'T_Recovered'",
                    "Invalid indexes fixed"}));
  EXPECT_FALSE(repair.sound);
  EXPECT_EQ(repair.recordsNotKept, 1) << "the table no longer holds it";
  EXPECT_TRUE(Verify(f).sound);
  EXPECT_TRUE(Verify(f, "T_Recovered").sound);
  // No record is lost: the one that left the table is whole in the recovery
  // table, memo and record ID with it.
  std::vector<std::string> after = Rows(f, "T");
  const std::vector<std::string> saved = Rows(f, "T_Recovered");
  ASSERT_EQ(saved.size(), 1u);
  // The two tables together must hold what the one held before. Both lists are sorted first, as
  // the saved record is added at the end instead of in its old place.
  after.push_back(saved[0]);
  std::sort(after.begin(), after.end());
  std::sort(beforeRows.begin(), beforeRows.end());
  EXPECT_EQ(after, beforeRows);
  // A second collision later goes to a table of its own.
  Patch(Dat(), RecordAt(9) + kNaamAt, std::vector<uint8_t>(name2.begin(), name2.end()));
  // The first line is again the one that starts the index repair, so the collision is the second.
  // The earlier recovery table is still there and is not added to: the new one gets the next
  // number.
  EXPECT_EQ(Repair(f).lines[1],
            "Error rebuilding index keys for physical record # 9, error fixed but physical "
            "record deleted and saved in the table 'T_Recovered2'");
}

TEST_F(KluisRepairRecords, FreeChainsAreCheckedAndRebuiltFromWhatIsInUse) {
  {
    TDataCursor& c = f.Open("T", true);
    TRow r(c);
    c.SetToBegin();
    for (int k = 0; k < 4; ++k) {
      c.GetNextRecord(r.data());
      c.DeleteRecord(r.data());
    }
    f.CloseAll();
  }
  // Four records are gone on purpose, so the eight that are left become the new measure.
  rows = Rows(f, "T");
  ASSERT_TRUE(Verify(f).sound);
  // Both files keep the head of their free chain at offset 9, as a record number in the one and a
  // block number in the other. Zero is an empty chain, and the offsets computed from it below
  // would point before the first record or block.
  const int32_t firstFree = FileI32(Dat(), 9);
  const int32_t firstBlock = FileI32(Blb(), 9);
  ASSERT_GT(firstFree, 0);
  ASSERT_GT(firstBlock, 0);
  struct TCase {
    const char* what;
    std::function<void()> damage;
    TLines verify;
  };
  // A free record links to the next at offset 1 and a free block at offset 4. Writing 0 in the
  // first free record ends the chain there and leaves the other deleted records out. Nothing here
  // touches a live record or a key, so no index lines are expected.
  const TCase cases[] = {
      {"a deleted record left out",
       [&] { Patch(Dat(), RecordAt(firstFree) + 1, I32(0)); },
       {"Free record chain does not match deleted records"}},
      {"a live record in the chain",
       [&] { Patch(Dat(), RecordAt(firstFree) + 1, I32(6)); },
       {"Free record chain does not match deleted records"}},
      {"a free block leaked",
       [&] { Patch(Blb(), 9, I32(0)); },
       {"Free BLOB block chain does not match unused BLOB blocks"}},
      {"a block of a memo free as well",
       [&] { Patch(Blb(), Block(firstBlock) + 4, I32(FirstBlock(LongMemoRecord()))); },
       {"Free BLOB block chain does not match unused BLOB blocks"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sound = FolderBytes(f.folder);
    c.damage();
    TLines repaired;
    for (const std::string& line : c.verify)
      repaired.push_back(line + ", error fixed");
    Expect(c.verify, repaired);
    EXPECT_EQ(Rows(f, "T"), rows);
    WriteFolder(f.folder, sound);
  }
}

TEST_F(KluisRepairRecords, ADeletedIndexGivesItsPagesBack) {
  // A table of its own with 300 records, so that the index to be dropped has pages worth giving
  // back.
  f.Create("U", CustomerTable());
  FillCustomers(f, "U", 300);
  {
    TDataCursor& c = f.Open("U", true);
    TTableMaintenance(c).DeleteIndex("IxStad");
    f.CloseAll();
  }
  EXPECT_TRUE(Verify(f, "U").sound);
  const std::string idx = f.folder / "U.IDX";
  // Measured after the index is dropped and before the new one is added. If the freed pages were
  // not used again the file would grow by the whole new index; one page of 4096 bytes is allowed.
  const size_t size = FileBytes(idx).size();
  {
    TDataCursor& c = f.Open("U", true);
    TTableMaintenance(c).AddSecondaryIndex(MakeIndex("IxBedrag", {5}, false));
    f.CloseAll();
  }
  EXPECT_TRUE(Verify(f, "U").sound);
  // The new index took the pages the old one left.
  EXPECT_LE(FileBytes(idx).size(), size + 4096);
}

}  // namespace

namespace {

TEST_F(KluisRepairRecords, TruncatedFilesAreReportedAndRepairedWithoutReadingPastTheirEnd) {
  struct TCase {
    const char* what;
    std::string file;
    size_t keep;  // bytes left
    size_t rowsAfter;
  };
  // The first case leaves eight whole records and 20 bytes of the ninth. The second leaves the
  // index header's page and 100 bytes. The third leaves 512 + 4 * 64 = 768 bytes. Only the loss in
  // the record file costs rows, 12 - 8 = 4 of them; indexes are rebuilt and a memo without its
  // blocks is emptied or cut.
  const TCase cases[] = {
      {"record file in its ninth record", Dat(), RecordAt(9) + 20, 8},
      {"index file after its header", Idx(), 4096 + 100, 12},
      {"BLOB file after four blocks", Blb(), Block(5), 12},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sound = FolderBytes(f.folder);
    std::filesystem::resize_file(c.file, c.keep);
    const auto damaged = FolderBytes(f.folder);
    // The exact lines are not compared, since one cut gives many faults at once. What counts is
    // that verify sees it, changes nothing and comes to an end.
    EXPECT_FALSE(Verify(f).sound);
    EXPECT_EQ(FolderDifference(damaged, FolderBytes(f.folder)), "");
    const TRepairRun repair = Repair(f);
    EXPECT_FALSE(repair.sound);
    // The records cut off with the record file are the ones it could not keep.
    EXPECT_EQ(size_t(repair.recordsNotKept), 12 - c.rowsAfter);
    const TRepairRun again = Verify(f);
    EXPECT_TRUE(again.sound);
    EXPECT_EQ(again.lines, TLines{});
    const std::vector<std::string> after = Rows(f, "T");
    EXPECT_EQ(after.size(), c.rowsAfter);
    // The memos of the records kept that lost their bytes, emptied or cut,
    // are the ones the repair counts.
    int emptied = 0, cut = 0;
    for (const std::string& row : after) {
      // Rows are matched by the text before the first bar, since after a loss of records their
      // places in the lists need not agree.
      const auto was = std::find_if(rows.begin(), rows.end(), [&](const std::string& r) {
        return r.substr(0, r.find('|')) == row.substr(0, row.find('|'));
      });
      ASSERT_NE(was, rows.end()) << row;
      // Everything from the second bar on, the bar included. A row such as 7|Name|text|x gives
      // |text|x, and with the memo emptied it gives ||x, which is how emptied is told from cut
      // below.
      const std::string memo = row.substr(row.find('|', row.find('|') + 1));
      const std::string wasMemo = was->substr(was->find('|', was->find('|') + 1));
      if (memo != wasMemo) ++(memo.starts_with("||") ? emptied : cut);
    }
    EXPECT_EQ(repair.blobsEmptied, emptied);
    EXPECT_EQ(repair.blobsCut, cut);
    if (c.file == Blb()) {
      // Without this the comparison of the counts would also hold if both sides were 0 and the cut
      // had harmed no memo.
      EXPECT_GT(emptied + cut, 0);
    }
    WriteFolder(f.folder, sound);
  }
}

TEST(KluisRepairTables, EncryptedTablesAreRepairedAlike) {
  TCursorFixture f;
  CreateEncryptedCustomers(f, 12);
  const std::vector<std::string> rows = Rows(f, "T");
  EXPECT_TRUE(Verify(f).sound);
  EXPECT_TRUE(RunRepair(f, "T", {.forceIndexRebuild = true}).sound);
  EXPECT_EQ(Rows(f, "T"), rows);
  // A read-only cursor verifies.
  TDataCursor c(f.db);
  c.SetTableName("T");
  c.SetExclusive(true);
  c.SetReadOnly(true);
  EXPECT_TRUE(TTableMaintenance(c).RepairTable({.verifyOnly = true}));
  // The same cursor may verify but not repair: without verifyOnly the call ends in the engine's
  // error for denied access.
  EXPECT_EQ(EngineCode([&] { TTableMaintenance(c).RepairTable({}); }), KLUIS_OSEACCES);
}

}  // namespace

namespace {

TEST_F(KluisRepairRecords, DamagedTextIndexSettingsAreReplacedByTheDefaults) {
  // The settings live in data pages of the text index's slot: their word
  // count made negative.
  const int32_t page = FileI32(Idx(), TIndexFile::hDescs + 32 * TIndexDesc::kSize + 96);
  // The number is taken from the text index's descriptor. If it were 0 the patch below would land
  // in the first page, which is the index file's header, and damage something else.
  ASSERT_GT(page, 0);
  Patch(Idx(), size_t(page) * 4096 + 13, I32(-5));
  // Verify logs the settings alone. Repair puts in the defaults and then rebuilds the indexes as
  // well, so its list is longer by the two index lines.
  Expect({"Invalid or corrupt text indexing parameters in index"},
         {"Invalid or corrupt text indexing parameters in index, error fixed",
          std::string(kInvalid) + ", starting to fix indexes", "Invalid indexes fixed"});
  EXPECT_EQ(Rows(f, "T"), rows);
}

}  // namespace

namespace {

// Field values outside what their type allows, in a table of every type with
// such rules: verify names the field and the record, and the repair makes the
// value NULL, or mends it where no value is lost (a string ended, a boolean
// made true, a stray null byte set by the bytes it guards).
TEST_F(KluisRepair, FieldValuesOutsideTheirTypesRulesAreFoundAndMended) {
  TTableCreateArgs args;
  args.fields = {MakeField("D", kdtDate),         MakeField("B", kdtBoolean),
                 MakeField("TM", kdtTime),        MakeField("TS", kdtTimeStamp),
                 MakeField("N", kdtBcd, 0, 0, 2), MakeField("S", kdtString, 5),
                 MakeField("I", kdtInteger)};
  f.Create("V", args);
  std::vector<size_t> offsets;
  {
    TDataCursor& c = f.Open("V", true);
    TRow r(c);
    r.Init();
    // One buffer for all values: it is filled for a field and handed over by put before the next
    // value is written into it. Dates are counted in days, times in milliseconds, and a time stamp
    // is the days times 86400000 plus the time.
    uint8_t v[34] = {};
    const auto put = [&](int position) { c.PutField(position, r.data(), v); };
    kluis::PutI32(v, 0, 739000);  // 2024
    put(1);
    kluis::PutU16(v, 0, 1);
    put(2);
    kluis::PutI32(v, 0, 3600000);
    put(3);
    kluis::PutF64(v, 0, 739000.0 * 86400000 + 3600000);
    put(4);
    CurrToFieldBcd(2, v, 123450000);
    put(5);
    r.SetText(6, "abc");
    r.SetInt(7, 42);
    c.AppendRecord(r.data());
    for (int p = 1; p <= 7; ++p) {
      TFieldDesc d;
      c.GetFieldDesc(p, d);
      // The place in the file of the field in record 1: the records begin behind the header and
      // seven descriptors, at 127 + 7 * 768 = 5503. Adding a field to the table changes that
      // number and must be followed here.
      offsets.push_back(127 + 7 * 768 + size_t(d.Offset()));
    }
    f.CloseAll();
  }
  const std::string dat = f.folder / "V.DAT";
  const auto f64 = [](double x) {
    std::vector<uint8_t> b(8);
    kluis::PutF64(b.data(), 0, x);
    return b;
  };
  // Puts the null byte before the value, 1 for a value and 0 for NULL, so with(1, {2, 0}) gives
  // the bytes 1, 2, 0.
  const auto with = [](uint8_t nullByte, std::vector<uint8_t> bytes) {
    bytes.insert(bytes.begin(), nullByte);
    return bytes;
  };
  // The values lie just over a limit: a day has 86400000 milliseconds, so 86399999 is the last
  // valid time. The pair 3, 9 claims nine decimals in three digits, and 0xAA holds two halves of
  // 10, which are no decimal digits. Six letters in a string of five overwrite the byte that
  // should end it, and ending it again leaves abcde.
  struct TCase {
    const char* what;
    int field;
    std::vector<uint8_t> bytes;  // from the null byte on
    const char* after;           // the field's value after the repair, "NULL" for none
  } cases[] = {
      {"a date before the first day", 1, with(1, I32(0)), "NULL"},
      {"a date after the last day", 1, with(1, I32(3652060)), "NULL"},
      {"a boolean of 2", 2, with(1, {2, 0}), "1"},
      {"a time of a whole day", 3, with(1, I32(86400000)), "NULL"},
      {"a time stamp that is no number", 4, with(1, f64(std::nan(""))), "NULL"},
      {"a time stamp before the first day", 4, with(1, f64(0)), "NULL"},
      {"decimals beyond the digits", 5, {1, 3, 9}, "NULL"},
      {"a digit that is none", 5, {1, 32, 2, 0xAA}, "NULL"},
      {"a string that does not end", 6, {1, 'a', 'b', 'c', 'd', 'e', 'f'}, "abcde"},
      {"an empty string that is not NULL", 6, {1, 0}, "NULL"},
      {"NULL with bytes", 7, with(0, I32(7)), "NULL"},
      {"a null byte of 2", 7, with(2, I32(42)), "42"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sound = FolderBytes(f.folder);
    Patch(dat, offsets[size_t(c.field - 1)], c.bytes);
    TFieldDesc d;
    {
      // Opening works despite the damage, as the fault is in the record and not in the header. The
      // name is needed for the line, and the table is closed again before verify.
      TDataCursor& v = f.Open("V", true);
      v.GetFieldDesc(c.field, d);
      f.CloseAll();
    }
    const std::string line = "Invalid value in field " + d.Name() + " for physical record # 1";
    const TRepairRun verify = Verify(f, "V");
    EXPECT_FALSE(verify.sound);
    EXPECT_EQ(verify.lines, TLines{line});
    const TRepairRun repair = Repair(f, "V");
    EXPECT_EQ(repair.lines, TLines{line + ", error fixed"});
    EXPECT_TRUE(Verify(f, "V").sound);
    TDataCursor& v = f.Open("V", true);
    TRow r(v);
    v.SetToBegin();
    ASSERT_TRUE(v.GetNextRecord(r.data()));
    std::string value = "NULL";
    // Only the boolean, the string and the integer have cases that end with a value. The other
    // types end as NULL, so reading them as an integer never comes up.
    if (!r.IsNull(c.field)) value = c.field == 6 ? r.Text(6) : std::to_string(r.Int(c.field));
    f.CloseAll();
    EXPECT_EQ(value, c.after);
    WriteFolder(f.folder, sound);
  }
}

}  // namespace
