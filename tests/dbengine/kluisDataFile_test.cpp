// The record file byte for byte, its free chain, record IDs, and the record
// cache under small budgets.
#include "dbengine/kluisDataFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "dbengine/kluisScramble.h"
#include "dbengine/tableFixture.h"
#include "kluis/kluisBytes.h"

using namespace kluis;

namespace {

// Reads what is on disk, so a test first flushes or closes the table whose changes it wants to
// see.
std::vector<uint8_t> FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The number is a raw marker at offset 9, where the first field begins with its flag byte. Tests
// read it back at the same offset, so no decoding of the field takes part.
std::vector<uint8_t> Image(TDataTable* t, int32_t value) {
  std::vector<uint8_t> image(t->DataFile().GetRecordSize(), 0);
  PutI32(image.data(), 9, value);
  return image;
}

TEST(KluisDataFile, LayoutsOfHeaderDescriptorsAndRecords) {
  TEngineFixture e;
  TDataTable* t =
      e.Create("Orders",
               MakeDefinition({MakeField("Naam", kdtString, 10), MakeField("Aantal", kdtInteger)}));
  // The first 9 bytes of a record belong to the engine, so the fields take 26 - 9 = 17 bytes.
  std::vector<uint8_t> fields(26 - 9, 0);
  fields[0] = 1;  // Naam has a value
  std::memcpy(fields.data() + 1, "abc", 3);
  std::vector<uint8_t> image(26, 0);
  std::copy(fields.begin(), fields.end(), image.begin() + 9);
  // Aantal's flag byte comes after Naam's 1 + 11 bytes: 9 + 12 = 21, with the number itself at 22.
  image[21] = 1;
  PutI32(image.data(), 22, -7);
  AppendRecord(t, image);
  t->FlushBuffers({.announceData = true});
  e.Close(t);

  const std::vector<uint8_t> f = FileBytes(e.folder / "Orders.DAT");
  ASSERT_EQ(f.size(), 127u + 2 * 768 + 26);
  struct Field {
    size_t offset;
    int width;
    int64_t value;
  };
  const Field header[] = {
      {0, 4, 2},        // two header writes: create, then the append
      {4, 4, 512},      // BLOB block size as given
      {8, 1, 5},        // version
      {9, 4, 0},        // no deleted records
      {13, 4, 2},       // next record number
      {17, 4, 1},       // last record ID
      {21, 2, 26},      // 9 + 11 + 1 + 4 + 1
      {23, 2, 2},       // fields
      {25, 2, 0},       // BLOB fields
      {86, 1, 0},       // not encrypted
      {87, 1, 0},       // no password
      {116, 4, 32400},  // engine version
      // The index file's seal (no BLOB file): the files belong together.
      {120, 4, GetI32(FileBytes(e.folder / "Orders.IDX").data(), 4)},
  };
  for (const Field& h : header) {
    // Widths 1 and 2 are read unsigned and width 4 signed; all end up in an int64_t so that one
    // comparison serves the whole list.
    int64_t v = h.width == 1   ? f[h.offset]
                : h.width == 2 ? GetU16(f.data(), h.offset)
                               : GetI32(f.data(), h.offset);
    EXPECT_EQ(v, h.value) << "header offset " << h.offset;
  }
  // Descriptor 2 (INTEGER) at 127 + 768.
  const uint8_t* d2 = f.data() + 127 + 768;
  EXPECT_EQ(GetI16(d2, 0), 2);
  EXPECT_EQ(GetShortString(d2, 2, 30), "Aantal");
  EXPECT_EQ(d2[84], kdtInteger);
  EXPECT_EQ(d2[88], 4);
  EXPECT_EQ(GetI16(d2, 90), 21);
  EXPECT_EQ(GetI16(f.data() + 127, 90), 9);
  EXPECT_EQ(f[127 + 88], 11);
  // The record at 127 + 2 * 768 = 1663.
  const uint8_t* r = f.data() + 1663;
  // Byte 0 is 0 in a live record. A freed one has 1 there and the number of the next free record
  // in bytes 1 to 4, as the free-chain test checks.
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(GetI32(r, 1), 1);
  EXPECT_EQ(GetI32(r, 5), 1);
  EXPECT_EQ(r[9], 1);
  // Four bytes are compared, so that the zero after the text counts too.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 10), 4), std::string("abc\0", 4));
  EXPECT_EQ(r[21], 1);
  EXPECT_EQ(GetI32(r, 22), -7);
}

TEST(KluisDataFile, RecordSizesOfTheFieldTypes) {
  struct Case {
    std::vector<TFieldDesc> fields;
    int size;
    std::vector<int> offsets;
  };
  // A field takes a flag byte plus its data, as in 1 + 250 + 1 = 252 for the longest string here.
  // The autoinc Id is the exception: it lies at 5, inside the first 9 bytes, and adds nothing, so
  // that record is 9 + 1 + 2 = 12 bytes.
  const Case cases[] = {
      {{MakeField("Id", kdtInteger, 0, kstAutoInc), MakeField("N", kdtSmallInt)}, 12, {5, 9}},
      {{MakeField("Tekst", kdtString, 250)}, 9 + 252, {9}},
      {{MakeField("Bedrag", kdtBcd, 0, 0, 2)}, 9 + 35, {9}},
      {{MakeField("Memo", kdtBlob, 0, kstMemo), MakeField("D", kdtDate)}, 9 + 9 + 5, {9, 18}},
  };
  for (const Case& c : cases) {
    // LayoutRecord writes the offsets into the descriptors it is given, so it works on a copy of
    // the constant case.
    std::vector<TFieldDesc> fields = c.fields;
    EXPECT_EQ(LayoutRecord(fields), c.size);
    for (size_t i = 0; i < fields.size(); ++i)
      EXPECT_EQ(fields[i].Offset(), c.offsets[i]);
  }
  std::vector<TFieldDesc> bcd{MakeField("Bedrag", kdtBcd, 0, 0, 2)};
  LayoutRecord(bcd);
  // For a BCD field the number of decimals goes into byte 87 as the scale, and the declared size
  // stays 0.
  EXPECT_EQ(bcd[0].DeclaredSize(), 0);
  EXPECT_EQ(bcd[0].Bytes()[87], 2);
  EXPECT_EQ(bcd[0].Scale(), 2);
}

TEST(KluisDataFile, CreationLimits) {
  TEngineFixture e;
  std::vector<TFieldDesc> big;
  for (int i = 0; i < 300; ++i)
    big.push_back(MakeField("F" + std::to_string(i), kdtString, 250));
  // 300 fields of 252 bytes would make a record of 75609 bytes, more than the header's two-byte
  // record size can hold.
  EXPECT_EQ(EngineCode([&] { e.db->CreateTable("Big", MakeDefinition(big)); }), KLUIS_RECTOOBIG);
  std::vector<TFieldDesc> blobs;
  // 129 BLOB fields come to only 9 + 129 * 9 = 1170 bytes, so it is their number that is refused
  // and not the record size.
  for (int i = 0; i < 129; ++i)
    blobs.push_back(MakeField("B" + std::to_string(i), kdtBlob));
  EXPECT_EQ(EngineCode([&] { e.db->CreateTable("Blobs", MakeDefinition(blobs)); }),
            KLUIS_BLOBLIMIT);
  EXPECT_EQ(e.db->OpenTableCount(), 0u) << "a failed create leaves no table behind";
}

// The free chain is last in, first out: freeing 3 and then 7 makes 7 the head, linked to 3, and 3
// ends the chain with 0. Allocation hands out 7, then 3, and only then a new record at the end.
TEST(KluisDataFile, FreeChainWithAUserPrimaryKeyReusesSlots) {
  TEngineFixture e;
  TTableDefinition def = MakeDefinition({MakeField("K", kdtInteger)}, true);
  TDataTable* t = e.Create("Keyed", def);
  TDataFile& f = t->DataFile();
  for (int i = 1; i <= 8; ++i)
    AppendRecord(t, Image(t, i));
  for (int n : {3, 7}) {
    TRecord* r = nullptr;
    f.GetRecord(nullptr, n, r, 1, false, false);
    f.FreeRecord(r);
    f.ReleaseRecord(r);
  }
  t->FlushBuffers({.announceData = true});
  const std::vector<uint8_t> bytes = FileBytes(e.folder / "Keyed.DAT");
  const size_t start = 127 + 768;
  const size_t size = f.GetRecordSize();
  EXPECT_EQ(GetI32(bytes.data(), 9), 7);
  // Record 7 starts six record sizes after the first one; its deleted mark is set and its link
  // points to record 3.
  EXPECT_EQ(bytes[start + 6 * size], 1);
  EXPECT_EQ(GetI32(bytes.data(), start + 6 * size + 1), 3);
  EXPECT_EQ(GetI32(bytes.data(), start + 2 * size + 1), 0);
  TRecord* r = nullptr;
  f.AllocateRecord(nullptr, r);
  EXPECT_EQ(r->RecordNumber, 7);
  f.ReleaseRecord(r);
  f.AllocateRecord(nullptr, r);
  EXPECT_EQ(r->RecordNumber, 3);
  f.ReleaseRecord(r);
  EXPECT_EQ(f.GetFirstFree(), 0);
  f.AllocateRecord(nullptr, r);
  EXPECT_EQ(r->RecordNumber, 9);
  f.ReleaseRecord(r);
}

// Differs from the keyed table in what allocation does with a freed slot: record 2 does join the
// chain, but the next record still becomes number 5.
TEST(KluisDataFile, WithoutAPrimaryKeyNewRecordsAlwaysGoToTheEnd) {
  TEngineFixture e;
  TDataTable* t = e.Create("Plain", MakeDefinition({MakeField("K", kdtInteger)}));
  TDataFile& f = t->DataFile();
  for (int i = 1; i <= 4; ++i)
    AppendRecord(t, Image(t, i));
  TRecord* r = nullptr;
  f.GetRecord(nullptr, 2, r, 1, false, false);
  f.FreeRecord(r);
  EXPECT_EQ(f.GetFirstFree(), 2);
  EXPECT_EQ(r->GetNextFree(), 0);
  f.ReleaseRecord(r);
  f.AllocateRecord(nullptr, r);
  EXPECT_EQ(r->RecordNumber, 5);
  f.ReleaseRecord(r);
  // The allocation also emptied the chain, so slot 2 is no longer on offer to later ones.
  EXPECT_EQ(f.GetFirstFree(), 0);
}

TEST(KluisDataFile, RecordIdsAndBlobStampsStopAtTheLargestValue) {
  TEngineFixture e;
  TDataTable* t = e.Create("Ids", MakeDefinition({MakeField("K", kdtInteger)}));
  TDataFile& f = t->DataFile();
  // One below the largest 32-bit value, so the next ID is the last one that can be given out.
  f.SetLastRecordID(2147483646);
  EXPECT_EQ(f.NextRecordID(), 2147483647);
  EXPECT_EQ(EngineCode([&] { f.NextRecordID(); }), KLUIS_TABLEFULL);
  // The refused call left the counter where it was; it did not wrap round to a negative number.
  EXPECT_EQ(f.GetLastRecordID(), 2147483647);
  for (int i = 0; i < 3; ++i)
    f.NextBlobStamp();
  EXPECT_EQ(f.GetLastBlobStamp(), 3);
  // Sets the stamp directly in the header image in memory, which saves two billion calls to get to
  // the limit.
  kluis::PutI32(const_cast<uint8_t*>(f.HeaderImage()), TDataFile::hLastBlobStamp, 2147483647);
  EXPECT_EQ(EngineCode([&] { f.NextBlobStamp(); }), KLUIS_TABLEFULL);
}

TEST(KluisDataFile, CacheSizesFollowTheBudget) {
  struct Case {
    uint8_t size;
    int fields;
    int32_t readAhead;
    size_t capacity;
  };
  // Record sizes 100 (9 + 1 + 90) and 20000 (9 + 79 * 252 + 83).
  const Case cases[] = {{89, 1, 81, 163}, {250, 79, 1, 0}};
  for (const Case& c : cases) {
    TEngineFixture e;
    std::vector<TFieldDesc> fields;
    for (int i = 0; i < c.fields; ++i)
      fields.push_back(MakeField("F" + std::to_string(i), kdtString, c.size));
    if (c.fields == 79) fields.push_back(MakeField("Pad", kdtBytes, 82));
    TDataTable* t = e.Create("Sized", MakeDefinition(fields));
    TDataFile& f = t->DataFile();
    ASSERT_EQ(f.GetRecordSize(), c.fields == 1 ? 100 : 20000);
    EXPECT_EQ(f.ReadAheadCount(), c.readAhead);
    EXPECT_EQ(f.CacheCapacity(), c.capacity);
    AppendRecord(t, std::vector<uint8_t>(f.GetRecordSize(), 0));
    // With the first record added, a capacity of 0 has become 64, so large records are cached as
    // well; a capacity that was already above 0 stays the same.
    EXPECT_EQ(f.CacheCapacity(), c.capacity == 0 ? 64u : c.capacity);
  }
}

TEST(KluisDataFile, TinyCacheEvictsCleanRecordsAndKeepsDirtyOnesInUse) {
  TEngineFixture e;
  // Set before the table is created, so that its cache starts out with this budget.
  e.session->RecordBufferMemory = 3 * 14;  // three records of 14 bytes
  TDataTable* t = e.Create("Tiny", MakeDefinition({MakeField("K", kdtInteger)}));
  TDataFile& f = t->DataFile();
  ASSERT_EQ(f.CacheCapacity(), 3u);
  for (int i = 1; i <= 20; ++i)
    AppendRecord(t, Image(t, i * 10));
  EXPECT_LE(f.CachedCount(), 3u);
  // Record 1 dirty and in use: neither a flush nor eviction touches it.
  TRecord* held = nullptr;
  f.GetRecord(nullptr, 1, held, 1, false, false);
  std::vector<uint8_t> changed = Image(t, 999);
  // SetData marks the record dirty. As it is not released yet, the flush below has to leave it
  // unwritten.
  held->SetData(changed.data());
  t->FlushBuffers({.trim = true, .announceData = true});
  // Reading 19 other records through a cache of three forces evictions while record 1 is held.
  for (int i = 2; i <= 20; ++i)
    EXPECT_EQ(GetI32(ReadRecord(t, i).data(), 9), i * 10);
  EXPECT_TRUE(held->Dirty);
  EXPECT_EQ(held->RecordNumber, 1);
  f.ReleaseRecord(held);
  t->FlushBuffers({.trim = true, .announceData = true});
  // Emptying the cache makes the next read come from the file, which proves that the flush after
  // the release wrote 999.
  f.DropRecords();
  EXPECT_EQ(GetI32(ReadRecord(t, 1).data(), 9), 999);
  // One read brings record 5 and its followers; the tiny cache keeps record 5
  // and the last of them.
  f.DropRecords();
  const uint32_t before = f.ReadOps();
  EXPECT_EQ(GetI32(ReadRecord(t, 5).data(), 9), 50);
  EXPECT_EQ(GetI32(ReadRecord(t, 20).data(), 9), 200);
  EXPECT_EQ(GetI32(ReadRecord(t, 5).data(), 9), 50);
  // One read operation covers all three calls: record 5 came from the file, and 20 and then 5
  // again from the cache.
  EXPECT_EQ(f.ReadOps(), before + 1);
  f.TrimCache();
  EXPECT_LE(f.CachedCount(), 3u);
}

// A closed table's cached records leave their blocks to the session, no more
// bytes of them than the record budget; the next open of a table with
// records of that size takes them and reads right, another size frees them.
TEST(KluisDataFile, ClosedTablesLeaveTheirRecordBlocksToTheNextOpen) {
  TEngineFixture e;
  TRecordBlocks& kept = e.session->RecordBlocks();
  TDataTable* t = e.Create("Kept", MakeDefinition({MakeField("K", kdtInteger)}));
  for (int i = 1; i <= 40; ++i)
    AppendRecord(t, Image(t, i * 10));
  t->FlushBuffers({.announceData = true});
  // All 40 records must be cached under the normal budget first; lowering it afterwards makes the
  // close choose how many blocks to keep.
  ASSERT_EQ(t->DataFile().CachedCount(), 40u);
  // Room for five blocks of 14-byte records (a cache of more records).
  e.session->RecordBufferMemory = int32_t(5 * TRecord::BlockBytes(14));
  e.db->CloseTable(t, {});
  EXPECT_EQ(kept.Count(), 5u);

  t = e.Open("Kept");
  for (int i : {7, 33, 2})
    EXPECT_EQ(GetI32(ReadRecord(t, i).data(), 9), i * 10);
  // The reads took blocks from the session instead of allocating new ones; the close below fills
  // the store up to five again.
  EXPECT_LT(kept.Count(), 5u);
  e.db->CloseTable(t, {});
  EXPECT_EQ(kept.Count(), 5u);

  TDataTable* other = e.Create("Other", MakeDefinition({MakeField("Naam", kdtString, 30)}));
  AppendRecord(other, std::vector<uint8_t>(other->DataFile().GetRecordSize(), 0));
  // Records of Other are 9 + 1 + 31 = 41 bytes, so blocks for 14-byte records are of no use to it
  // and are freed.
  EXPECT_EQ(kept.Count(), 0u);
  t = e.Open("Kept");
  EXPECT_EQ(GetI32(ReadRecord(t, 40).data(), 9), 400);
}

TEST(KluisDataFile, EmptyCutsTheFileBackToItsDescriptors) {
  TEngineFixture e;
  TDataTable* t =
      e.Create("Leeg", MakeDefinition({MakeField("A", kdtInteger), MakeField("B", kdtString, 20)}));
  for (int i = 0; i < 10; ++i)
    AppendRecord(t, Image(t, i));
  // Puts the ten records on disk first, so that emptying has something to cut off.
  t->FlushBuffers({.announceData = true});
  t->EmptyFiles();
  t->FlushBuffers({.announceData = true});
  EXPECT_EQ(FileBytes(e.folder / "Leeg.DAT").size(), 127u + 2 * 768);
  EXPECT_EQ(t->DataFile().GetNextRecordNumber(), 1);
  EXPECT_EQ(t->DataFile().GetChangeCount(), 1) << "reset to 0, then one header write";
  EXPECT_EQ(t->DataFile().GetLastRecordID(), 0);
}

// Two tables that differ only in encryption and password get the same record, so their files can
// be compared byte by byte to find what is scrambled.
TEST(KluisDataFile, EncryptedTablesScrambleOnlyWhatTheLayoutSays) {
  TEngineFixture e;
  TTableDefinition plain = MakeDefinition({MakeField("Geheim", kdtString, 20)});
  plain.description = "Klanten";
  TTableDefinition secret = plain;
  secret.encrypted = true;
  secret.password = "wachtwoord";
  TDataTable* a = e.Create("Open", plain);
  TDataTable* b = e.Create("Dicht", secret);
  std::vector<uint8_t> image(a->DataFile().GetRecordSize(), 0);
  image[9] = 1;
  std::memcpy(image.data() + 10, "zichtbaar", 9);
  AppendRecord(a, image);
  AppendRecord(b, image);
  a->FlushBuffers({.announceData = true});
  b->FlushBuffers({.announceData = true});
  EXPECT_EQ(b->DataFile().GetPassword(), "wachtwoord");
  EXPECT_EQ(b->DataFile().GetDescription(), "Klanten");
  e.Close(a);
  e.Close(b);
  const std::vector<uint8_t> fa = FileBytes(e.folder / "Open.DAT");
  const std::vector<uint8_t> fb = FileBytes(e.folder / "Dicht.DAT");
  // Scrambling changes bytes in place and never the length.
  ASSERT_EQ(fa.size(), fb.size());
  for (size_t i = 0; i < 127; ++i) {
    // Excepted are the encryption flag at 86, the seven letters of the description at 36 to 42,
    // and the password's length byte with its ten characters at 87 to 97.
    const bool differs = i == 86 || (i >= 36 && i < 43) || (i >= 87 && i < 98) ||
                         (i >= 27 && i < 35) ||  // write times may differ
                         (i >= 120 && i < 124);  // and so do the files' seals
    if (!differs) {
      EXPECT_EQ(fa[i], fb[i]) << "header byte " << i;
    }
  }
  EXPECT_EQ(fb[35], 7) << "the description's length byte stays plain";
  EXPECT_EQ(fb[87], 10);
  // The field descriptor is scrambled as a whole block, unlike the header, where single parts are.
  EXPECT_NE(std::memcmp(fa.data() + 127, fb.data() + 127, 768), 0);
  std::vector<uint8_t> rec(fb.begin() + 127 + 768, fb.end());
  // The one record is scrambled from its first byte on, its 9 leading bytes included, so undoing
  // it has to give exactly the record of the plain file.
  UnscrambleBuffer(rec.data(), rec.size(), kDataKey);
  EXPECT_EQ(std::memcmp(rec.data(), fa.data() + 127 + 768, rec.size()), 0);
  TDataTable* again = e.Open("Dicht");
  // Reading through the engine gives the plain text back, so callers do not unscramble anything
  // themselves.
  EXPECT_EQ(std::memcmp(ReadRecord(again, 1).data() + 10, "zichtbaar", 9), 0);
}

}  // namespace
