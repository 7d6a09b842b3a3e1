// Damaged and hostile table files: truncated files, counts too large, chains
// that loop and descriptors out of range raise the engine's errors and never
// read out of bounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dbengine/tableFixture.h"
#include "kluis/kluisBytes.h"

using namespace kluis;

namespace {

// Record: Id at 9 (5 bytes), Naam at 14 (12 bytes), Memo at 26 (9 bytes); 35 bytes.
constexpr size_t kDescs = 127;
// Record 1 starts at 127 + 3 * 768 = 2431, behind the header and a 768-byte descriptor for each of
// the three fields; record n starts at 2431 + 35 * (n - 1).
constexpr size_t kRecords = 127 + 3 * 768;
constexpr size_t kRecordSize = 35;

// Fills T with five records, each with a 100-byte Memo of its own. A 64-byte block holds 46 data
// bytes, so a BLOB takes three blocks (46 + 46 + 8), and the damage cases count on the first chain
// starting in block 1 and going on in block 2. The close at the end leaves the files free to be
// patched on disk.
void MakeTable(TEngineFixture& e) {
  TTableDefinition def =
      MakeDefinition({MakeField("Id", kdtInteger), MakeField("Naam", kdtString, 10),
                      MakeField("Memo", kdtBlob, 0, kstMemo)},
                     true);
  def.blobBlockSize = 64;
  TDataTable* t = e.Create("T", def);
  for (int32_t i = 1; i <= 5; ++i) {
    std::vector<uint8_t> image(kRecordSize, 0);
    image[9] = 1;
    PutI32(image.data(), 10, i);
    const int32_t stamp = t->DataFile().NextBlobStamp();
    std::vector<uint8_t> blob(100, static_cast<uint8_t>(i));
    image[26] = 1;
    // The field keeps the first block at 27 and the stamp at 31. WriteChain gets the same stamp,
    // so that the record and its blocks agree.
    PutI32(image.data(), 27, WriteChain(t->BlobFile(), blob, stamp));
    PutI32(image.data(), 31, stamp);
    AppendRecord(t, image);
  }
  e.Close(t);
}

// Opening for both reading and writing keeps what is in the file; opening for writing alone would
// empty it. A patch inside the file leaves its length as it was.
void Patch(const std::string& name, size_t offset, const std::vector<uint8_t>& bytes) {
  std::fstream f(name, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> I32(int32_t v) {
  std::vector<uint8_t> b(4);
  PutI32(b.data(), 0, v);
  return b;
}
std::vector<uint8_t> U16(uint16_t v) {
  std::vector<uint8_t> b(2);
  PutU16(b.data(), 0, v);
  return b;
}

// Opens T and walks everything in it: every record, and every BLOB chain
// freed link by link.
void UseTable(TEngineFixture& e) {
  TDataTable* t = e.db->OpenTable("T", {.exclusive = true});
  TDataFile& f = t->DataFile();
  for (int32_t n = 1; n <= f.GetPhysicalRecordCount(); ++n) {
    TRecord* rec = nullptr;
    f.GetRecord(nullptr, n, rec, 1, false, true);
    int32_t first = GetI32(rec->GetData(), 27);
    const int32_t stamp = GetI32(rec->GetData(), 31);
    f.ReleaseRecord(rec);
    // The record's stamp goes along, so that a block with another stamp is noticed: one case gives
    // block 2 of the first BLOB stamp 4.
    t->BlobFile().FreeChain(nullptr, first, false, n, stamp);
  }
  // Allocating takes the head of the free chain, so a head that points at live record 2 comes to
  // light here.
  for (int32_t k = 0; k < 3; ++k) {
    TRecord* rec = nullptr;
    f.AllocateRecord(nullptr, rec);
    f.ReleaseRecord(rec);
  }
}

TEST(KluisDamage, DamagedFilesRaiseErrorsInsteadOfCrashing) {
  struct Case {
    const char* what;
    const char* file;
    size_t offset;               // where to patch, or the size to cut the file to
    std::vector<uint8_t> bytes;  // empty: cut the file
    uint16_t code;
  };
  // BLOB block n starts at 512 + 64 * (n - 1), with its link to the next block at 4 and its stamp
  // at 10. So 512 + 64 * 1 + 4 = 580 is the link of block 2, and a 1 there closes a loop.
  const std::vector<Case> cases = {
      {"data header cut short", "T.DAT", 50, {}, KLUIS_HEADERCORRUPT},
      {"descriptors cut short", "T.DAT", kDescs + 700, {}, KLUIS_HEADERCORRUPT},
      {"records cut short", "T.DAT", kRecords + 2 * kRecordSize + 3, {}, KLUIS_READERR},
      {"version 4", "T.DAT", 8, {4}, KLUIS_OLDVERSION},
      {"field count too large", "T.DAT", 23, U16(2000), KLUIS_HEADERCORRUPT},
      {"field count beyond the file", "T.DAT", 23, U16(900), KLUIS_HEADERCORRUPT},
      {"record size too small", "T.DAT", 21, U16(5), KLUIS_HEADERCORRUPT},
      {"record size not the fields' sum", "T.DAT", 21, U16(60), KLUIS_HEADERCORRUPT},
      {"next record number negative", "T.DAT", 13, I32(-4), KLUIS_HEADERCORRUPT},
      {"next record number beyond the limit", "T.DAT", 13, I32(0x7FFFFFFF), KLUIS_HEADERCORRUPT},
      {"next record number beyond the file", "T.DAT", 13, I32(500), KLUIS_READERR},
      {"free-chain head beyond the records", "T.DAT", 9, I32(77), KLUIS_HEADERCORRUPT},
      {"free chain into a live record", "T.DAT", 9, I32(2), KLUIS_FILECORRUPT},
      {"BLOB field count wrong", "T.DAT", 25, U16(3), KLUIS_HEADERCORRUPT},
      {"BLOB block size too small", "T.DAT", 4, I32(10), KLUIS_HEADERCORRUPT},
      {"descriptor type 0", "T.DAT", kDescs + 768 + 84, {0}, KLUIS_HEADERCORRUPT},
      {"descriptor type 16", "T.DAT", kDescs + 768 + 84, {16}, KLUIS_HEADERCORRUPT},
      {"string size 251", "T.DAT", kDescs + 768 + 86, {251, 252}, KLUIS_HEADERCORRUPT},
      {"field offset beyond the record", "T.DAT", kDescs + 90, U16(40), KLUIS_HEADERCORRUPT},
      {"field offset negative", "T.DAT", kDescs + 90, U16(0xFFF0), KLUIS_HEADERCORRUPT},
      {"physical size not the type's", "T.DAT", kDescs + 88, {200}, KLUIS_HEADERCORRUPT},
      {"index header cut short", "T.IDX", 100, {}, KLUIS_HEADERCORRUPT},
      {"index version 9", "T.IDX", 8, {9}, KLUIS_OLDVERSION},
      {"index count too large", "T.IDX", 13, {200}, KLUIS_HEADERCORRUPT},
      {"BLOB header cut short", "T.BLB", 300, {}, KLUIS_HEADERCORRUPT},
      {"BLOB free head beyond the blocks", "T.BLB", 9, I32(999), KLUIS_HEADERCORRUPT},
      {"BLOB block count negative", "T.BLB", 13, I32(-3), KLUIS_HEADERCORRUPT},
      {"BLOB blocks cut short", "T.BLB", 512 + 64 * 4 + 10, {}, KLUIS_READERR},
      {"chain loops to its start", "T.BLB", 512 + 64 * 1 + 4, I32(1), KLUIS_MEMOCORRUPT},
      {"chain loops to itself", "T.BLB", 512 + 4, I32(1), KLUIS_MEMOCORRUPT},
      {"chain link beyond the blocks", "T.BLB", 512 + 4, I32(5000), KLUIS_MEMOCORRUPT},
      {"chain link negative", "T.BLB", 512 + 4, I32(-2), KLUIS_MEMOCORRUPT},
      {"record's first block beyond the blocks", "T.DAT", kRecords + 27, I32(9999),
       KLUIS_MEMOCORRUPT},
      {"block of another BLOB in the chain", "T.BLB", 512 + 64 + 10, I32(4), KLUIS_MEMOCORRUPT},
  };
  for (const Case& c : cases) {
    // A new fixture and table for each case, so that no damage carries over to the next one.
    TEngineFixture e;
    MakeTable(e);
    const std::string name = e.folder / c.file;
    if (c.bytes.empty())
      std::filesystem::resize_file(name, c.offset);
    else
      Patch(name, c.offset, c.bytes);
    EXPECT_EQ(EngineCode([&] { UseTable(e); }), c.code) << c.what;
  }
}

// The control for the cases above: without a patch the walk raises nothing, so the codes expected
// there come from the damage.
TEST(KluisDamage, AnUntouchedTableIsUsableByTheSameWalk) {
  TEngineFixture e;
  MakeTable(e);
  EXPECT_EQ(EngineCode([&] { UseTable(e); }), 0);
}

TEST(KluisDamage, OversizedUsedBytesNeverReadPastTheDataArea) {
  TEngineFixture e;
  MakeTable(e);
  // Block 1's count of used bytes, at offset 8 in the block, now claims far more than its 46 data
  // bytes.
  Patch(e.folder / "T.BLB", 512 + 8, U16(60000));
  TDataTable* t = e.Open("T");
  TBlock* b = nullptr;
  t->BlobFile().GetBlock(nullptr, 1, b, 1, false);
  std::vector<uint8_t> out(46);
  EXPECT_EQ(b->ReadData(0, 46, out.data()), 46);
  // The end of the data area limits the read, not the claimed count: from 40 on, 46 - 40 = 6 bytes
  // are left.
  EXPECT_EQ(b->ReadData(40, 46, out.data()), 6);
  t->BlobFile().ReleaseBlock(b);
}

}  // namespace
