// Index definitions in the index file's header: adding and removing
// secondary indexes with their limits, the primary index, temporary indexes,
// and verification and repair of damaged descriptors.
#include "dbengine/kluisIndexDefs.h"

#include <gtest/gtest.h>

#include "dbengine/indexTreeFixture.h"

using namespace kluis;

namespace {

// A table with an integer, a string and a memo field and no indexes.
struct TDefsFixture {
  // Builds the table all tests start from. Its fields count from 1: Id is field 1, Name field 2
  // and Notes, the memo, field 3; the key field numbers in the tests refer to these.
  TDefsFixture() {
    table = engine.Create(
        "Defs", MakeDefinition({MakeField("Id", kdtInteger), MakeField("Name", kdtString, 200),
                                MakeField("Notes", kdtBlob, 0, kstMemo)}));
    // The page cache belongs to the table's index file; the fixture only keeps a pointer to it for
    // the calls that take one.
    cache = &table->IndexFile().Pages();
    // The slots 31 and 32 as a table created through a cursor has them.
    InitSystemIndexDescs(File());
  }
  TIndexFile& File() { return table->IndexFile(); }
  TDataFile& Data() { return table->DataFile(); }

  TEngineFixture engine;
  TDataTable* table;
  TIndexPageCache* cache = nullptr;
};

// Makes a descriptor in memory only; nothing reaches the table until AddIndex, DefinePrimaryIndex
// or StoreIndexDesc gets it. The key size is not set here, so a test that depends on it sets it
// afterwards.
TIndexDesc Secondary(const std::string& name, std::initializer_list<int16_t> fields,
                     bool unique = false) {
  TIndexDesc d;
  d.SetName(name);
  int i = 0;
  // Positions in the key count from 0 while field numbers count from 1, so {1, 2} puts field 1 at
  // position 0 and field 2 at position 1.
  for (int16_t f : fields)
    d.SetKeyFieldNumber(i++, f);
  // The number of key fields is a byte of its own, not derived from the field numbers, so it has
  // to be written along with them.
  d.Bytes()[TIndexDesc::kKeyFieldCount] = static_cast<uint8_t>(fields.size());
  d.Bytes()[TIndexDesc::kUnique] = unique ? 1 : 0;
  return d;
}

TEST(KluisIndexDefs, AddAndDeleteSecondaryIndexes) {
  TDefsFixture f;
  // Thirty secondary indexes are the limit. They may share a key field as long as their names
  // differ; the next one is refused whatever its definition.
  for (int i = 1; i <= 30; ++i) {
    TIndexDesc d = Secondary("Idx" + std::to_string(i), {1});
    d.SetKeySize(9);
    AddIndex(f.File(), f.Data(), *f.cache, d);
  }
  EXPECT_EQ(f.File().GetIndexCount(), 30);
  EXPECT_EQ(EngineCode([&] { AddIndex(f.File(), f.Data(), *f.cache, Secondary("More", {1})); }),
            KLUIS_INDEXLIMIT);
  // Copied before the delete, because slot 3 is then taken by the index after it.
  const TIndexDesc third = f.File().GetIndexDesc(3);
  DeleteIndex(f.File(), *f.cache, 3, true);
  // The slots above the deleted one move down by one: Idx4 goes from 4 to 3 and Idx30 from 30 to
  // 29. That leaves slot 30, now beyond the count, for the deleted descriptor.
  EXPECT_EQ(f.File().GetIndexCount(), 29);
  EXPECT_EQ(f.File().GetIndexDesc(3).Name(), "Idx4");
  EXPECT_EQ(f.File().GetIndexDesc(29).Name(), "Idx30");
  EXPECT_EQ(f.File().GetIndexDesc(30), third);  // parked after the last
  // The lookup ignores case and surrounding blanks, so " idx30 " finds Idx30 in its new slot.
  EXPECT_EQ(FindIndexSlot(f.File(), " idx30 "), 29);
  EXPECT_TRUE(IndexNameExists(f.File(), "IDX4"));
  EXPECT_FALSE(IndexNameExists(f.File(), "Idx3"));
}

TEST(KluisIndexDefs, DefinitionErrors) {
  struct TCase {
    const char* what;
    TIndexDesc desc;
    uint16_t code;
  };
  TIndexDesc tooMany = Secondary("Wide", {1});
  // Only the count byte is raised; the descriptor still names a single field. The count alone must
  // be enough to refuse it, with the same code as one index too many.
  tooMany.Bytes()[TIndexDesc::kKeyFieldCount] = 17;
  const std::vector<TCase> cases = {
      {"no name", Secondary("  ", {1}), KLUIS_INDEXNAMEREQUIRED},
      {"name not starting with a letter", Secondary("1st", {1}), KLUIS_INVALIDINDEXNAME},
      {"duplicate name", Secondary(" BYNAME ", {2}), KLUIS_INDEXEXISTS},
      {"memo key field", Secondary("ByNotes", {3}), KLUIS_SEARCHCOLREQD},
      {"17 key fields", tooMany, KLUIS_INDEXLIMIT},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh table for each case, with ByName in slot 1 for the duplicate to collide with. The
    // count must still be 1 afterwards: a refused definition leaves no slot behind.
    TDefsFixture f;
    AddIndex(f.File(), f.Data(), *f.cache, Secondary("ByName", {2}));
    EXPECT_EQ(EngineCode([&] { AddIndex(f.File(), f.Data(), *f.cache, c.desc); }), c.code);
    EXPECT_EQ(f.File().GetIndexCount(), 1);
  }
  TDefsFixture f;
  // The memo case once more, now for the field and index names the exception carries, which the
  // code compared above does not show.
  try {
    AddIndex(f.File(), f.Data(), *f.cache, Secondary("ByNotes", {3}));
  } catch (const EKluisEngineError& e) {
    EXPECT_EQ(e.ErrorFieldName, "Notes");
    EXPECT_EQ(e.ErrorIndexName, "ByNotes");
  }
  // A primary index needs no name, unlike a secondary one. It is passed as not unique, yet slot 0
  // must come back with the unique byte set.
  TIndexDesc primary = Secondary("", {1, 2});
  primary.SetKeySize(27);
  DefinePrimaryIndex(f.File(), f.Data(), primary);
  EXPECT_FALSE(f.File().GetInternalPrimary());
  EXPECT_EQ(f.File().GetIndexDesc(0).Bytes()[TIndexDesc::kUnique], 1);
  EXPECT_EQ(EngineCode([&] { DefinePrimaryIndex(f.File(), f.Data(), primary); }),
            KLUIS_PRIMARYKEYREDEFINE);
  // Deleting slot 0 brings the internal primary index back, with a key size of 0, rather than
  // leaving the table without one.
  DeleteIndex(f.File(), *f.cache, 0, true);
  EXPECT_TRUE(f.File().GetInternalPrimary());
  EXPECT_EQ(f.File().GetIndexDesc(0).KeySize(), 0);
}

TEST(KluisIndexDefs, TemporaryIndexesLiveInTheirOwnFile) {
  TDefsFixture f;
  AddIndex(f.File(), f.Data(), *f.cache, Secondary("Kept", {1}));
  TIndexDesc temp = Secondary("Scratch", {2});
  temp.Bytes()[TIndexDesc::kTemporary] = 1;
  // Kept has slot 1, so the temporary index gets slot 2: both kinds share one numbering, and only
  // the cache tells which file a slot's pages are in.
  AddIndex(f.File(), f.Data(), *f.cache, temp);
  EXPECT_TRUE(f.cache->HasTemporaryFile());
  EXPECT_TRUE(f.cache->IsTemporarySlot(2));
  RemoveTemporaryIndexes(f.File(), *f.cache);
  EXPECT_FALSE(f.cache->HasTemporaryFile());
  EXPECT_EQ(f.File().GetIndexCount(), 1);
  // The slot is reset to an empty descriptor; it does not keep the removed definition as the slot
  // after a DeleteIndex does above.
  EXPECT_EQ(f.File().GetIndexDesc(2), TIndexDesc());
}

// A header made of definitions whose sizes and fields agree.
void AddSound(TDefsFixture& f) {
  TIndexDesc byName = Secondary("ByName", {2}, true);
  // A unique key on the 200-character Name field takes 202 bytes. Verification compares the stored
  // size with the one the fields give, so another number here would make the header unsound.
  byName.SetKeySize(202);
  AddIndex(f.File(), f.Data(), *f.cache, byName);
  InitSystemIndexDescs(f.File());
}

TEST(KluisIndexDefs, VerifyRefusesDescriptorsThatDoNotFitTheTable) {
  struct TDamage {
    const char* what;
    void (*apply)(TIndexDesc&);
  };
  // Each edit spoils the sound ByName descriptor: field 9 in a table of three, the memo field 3,
  // 400 bytes where 202 are due, or a root page the file does not have.
  const std::vector<TDamage> damages = {
      {"name starting with a digit", [](TIndexDesc& d) { d.SetName("1st"); }},
      {"field that is not there", [](TIndexDesc& d) { d.SetKeyFieldNumber(0, 9); }},
      {"memo key field", [](TIndexDesc& d) { d.SetKeyFieldNumber(0, 3); }},
      {"key size not the fields'", [](TIndexDesc& d) { d.SetKeySize(400); }},
      {"root page beyond the file", [](TIndexDesc& d) { d.SetRootPage(5); }},
      {"gap in the key fields",
       [](TIndexDesc& d) {
         // The key fields become 2, 0, 1: a zero ends the list, so a number after it is a gap.
         d.SetKeyFieldNumber(1, 0);
         d.SetKeyFieldNumber(2, 1);
       }},
  };
  {
    // The undamaged header must pass first; otherwise the refusals below would prove nothing about
    // the damage.
    TDefsFixture f;
    AddSound(f);
    VerifyHeader(f.File(), f.Data());
  }
  for (const TDamage& damage : damages) {
    SCOPED_TRACE(damage.what);
    TDefsFixture f;
    AddSound(f);
    TIndexDesc d = f.File().GetIndexDesc(1);
    damage.apply(d);
    // StoreIndexDesc takes the descriptor as it is, which is what lets the damage get into the
    // header.
    f.File().StoreIndexDesc(1, d);
    EXPECT_EQ(EngineCode([&] { VerifyHeader(f.File(), f.Data()); }), KLUIS_HEADERCORRUPT);
  }
}

TEST(KluisIndexDefs, RepairReportsAndFixesEachFinding) {
  TDefsFixture f;
  AddSound(f);
  TIndexDesc d = f.File().GetIndexDesc(1);
  d.SetName("1st");
  // Key fields 0, 2: the empty first position is the finding, and field 2 behind it is the one the
  // repair has to keep.
  d.SetKeyFieldNumber(0, 0);
  d.SetKeyFieldNumber(1, 2);
  f.File().StoreIndexDesc(1, d);
  std::vector<std::string> lines;
  auto log = [&](const std::string& s) { lines.push_back(s); };
  // The last argument true only reports. The result says whether the header was sound, not whether
  // it was repaired, so the repairing run below returns false too.
  EXPECT_FALSE(RepairHeader(f.File(), f.Data(), *f.cache, log, true));
  EXPECT_EQ(lines, (std::vector<std::string>{"Invalid index name for index 1st",
                                             "Invalid field number 0 in index 1st"}));
  EXPECT_EQ(f.File().GetIndexDesc(1), d);  // verifying changes nothing
  lines.clear();
  EXPECT_FALSE(RepairHeader(f.File(), f.Data(), *f.cache, log, false));
  // The name is repaired before the fields, so the second line already calls the index _1st.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Invalid index name for index 1st, error fixed",
                       "Invalid field number 0 in index _1st, error fixed and field removed "
                       "from index"}));
  const TIndexDesc fixed = f.File().GetIndexDesc(1);
  EXPECT_EQ(fixed.Name(), "_1st");
  // Removing the zero moves field 2 up to position 0. The stored size of 202 is again right for
  // that one field, so VerifyHeader accepts the result.
  EXPECT_EQ(fixed.KeyFieldNumber(0), 2);
  VerifyHeader(f.File(), f.Data());
  lines.clear();
  EXPECT_TRUE(RepairHeader(f.File(), f.Data(), *f.cache, log, true));
  EXPECT_TRUE(lines.empty());
  // A key longer than 522 bytes has its index removed.
  TIndexDesc wide = f.File().GetIndexDesc(1);
  for (int i = 0; i < 3; ++i)
    wide.SetKeyFieldNumber(i, 2);
  // Three times the 202-byte field makes 606. The stored size still says 202, so the size in the
  // message is worked out from the fields.
  wide.Bytes()[TIndexDesc::kKeyFieldCount] = 3;
  f.File().StoreIndexDesc(1, wide);
  EXPECT_FALSE(RepairHeader(f.File(), f.Data(), *f.cache, log, false));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Invalid key size of 606 for index _1st, error fixed and index removed"}));
  EXPECT_EQ(f.File().GetIndexCount(), 0);
  VerifyHeader(f.File(), f.Data());
}

}  // namespace

namespace {

// Reads the first page back from the file instead of taking the image in memory, since the two
// differ while there are temporary indexes.
std::vector<uint8_t> FileHeader(TIndexFile& file) {
  std::vector<uint8_t> page(TIndexFile::kPageSize);
  TFileAccess access(file);
  file.Seek(0, 0);
  file.Read(page.data(), page.size(), false);
  return page;
}

TEST(KluisIndexDefs, HeaderPageAsWritten) {
  TDefsFixture f;
  TIndexFile& file = f.File();
  file.WriteHeader(true);
  std::vector<uint8_t> h = FileHeader(file);
  struct TByte {
    size_t at;
    std::vector<uint8_t> bytes;
  };
  // Slot 0 is the primary index and 1 to 30 the secondary ones, so slot n starts n descriptors
  // after hDescs and the two system indexes come last. They are not part of the count at offset
  // 13.
  const size_t s31 = TIndexFile::hDescs + 31 * TIndexDesc::kSize;
  const size_t s32 = TIndexFile::hDescs + 32 * TIndexDesc::kSize;
  // Numbers are stored low byte first, and a name is preceded by its length: 11 for "Sys Deleted",
  // 8 for "Sys Text".
  for (const TByte& b : std::vector<TByte>{
           {8, {5}},           // version
           {9, {1, 0, 0, 0}},  // next page
           {13, {0}},          // secondary indexes
           {s31, {11, 'S', 'y', 's', ' ', 'D', 'e', 'l', 'e', 't', 'e', 'd'}},
           {s31 + 31, {5, 0}},  // key size 5
           {s31 + 36, {0}},     // NONE
           {s32, {8, 'S', 'y', 's', ' ', 'T', 'e', 'x', 't'}},
           {s32 + 31, {68, 0}},   // key size 68
           {s32 + 36, {3}},       // FULL
           {3974, {0, 0, 0, 0}},  // record count
           {3978, {1}},           // no primary key fields
       }) {
    SCOPED_TRACE(b.at);
    EXPECT_EQ(std::vector<uint8_t>(h.begin() + std::ptrdiff_t(b.at),
                                   h.begin() + std::ptrdiff_t(b.at + b.bytes.size())),
              b.bytes);
  }
  // A temporary index stays out of the written header, not out of the image.
  TIndexDesc temp = Secondary("Scratch", {2});
  temp.SetKeySize(26);
  temp.Bytes()[TIndexDesc::kTemporary] = 1;
  AddIndex(file, f.Data(), *f.cache, temp);
  // Taken before the write, because writing a changed header raises the counter by one.
  const int32_t counter = file.GetChangeCounter();
  file.WriteHeader(false);
  h = FileHeader(file);
  EXPECT_EQ(h[13], 0);
  // Slot 1, where the image in memory has Scratch, is all zero in the file, and the count there is
  // 0 while GetIndexCount still says 1.
  EXPECT_TRUE(std::all_of(h.begin() + std::ptrdiff_t(TIndexFile::hDescs + TIndexDesc::kSize),
                          h.begin() + std::ptrdiff_t(TIndexFile::hDescs + 2 * TIndexDesc::kSize),
                          [](uint8_t x) { return x == 0; }));
  EXPECT_EQ(file.GetIndexCount(), 1);
  EXPECT_EQ(kluis::GetI32(h.data(), 0), counter + 1);
  EXPECT_FALSE(file.WriteHeader(false));  // unchanged: not written again
}

}  // namespace
