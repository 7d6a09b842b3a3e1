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
  TDefsFixture() {
    table = engine.Create(
        "Defs", MakeDefinition({MakeField("Id", kdtInteger), MakeField("Name", kdtString, 200),
                                MakeField("Notes", kdtBlob, 0, kstMemo)}));
    cache = &table->IndexFile().Pages();
  }
  TIndexFile& File() { return table->IndexFile(); }
  TDataFile& Data() { return table->DataFile(); }

  TEngineFixture engine;
  TDataTable* table;
  TIndexPageCache* cache = nullptr;
};

TIndexDesc Secondary(const std::string& name, std::initializer_list<int16_t> fields,
                     bool unique = false) {
  TIndexDesc d;
  d.SetName(name);
  int i = 0;
  for (int16_t f : fields)
    SetKeyFieldNumber(d, i++, f);
  d.Bytes()[TIndexDesc::kKeyFieldCount] = static_cast<uint8_t>(fields.size());
  d.Bytes()[TIndexDesc::kUnique] = unique ? 1 : 0;
  return d;
}

TEST(KluisIndexDefs, AddAndDeleteSecondaryIndexes) {
  TDefsFixture f;
  for (int i = 1; i <= 30; ++i) {
    TIndexDesc d = Secondary("Idx" + std::to_string(i), {1});
    d.SetKeySize(9);
    AddIndex(f.File(), f.Data(), *f.cache, d);
  }
  EXPECT_EQ(f.File().GetIndexCount(), 30);
  EXPECT_EQ(EngineCode([&] { AddIndex(f.File(), f.Data(), *f.cache, Secondary("More", {1})); }),
            KLUIS_INDEXLIMIT);
  const TIndexDesc third = f.File().GetIndexDesc(3);
  DeleteIndex(f.File(), *f.cache, 3, true);
  EXPECT_EQ(f.File().GetIndexCount(), 29);
  EXPECT_EQ(f.File().GetIndexDesc(3).Name(), "Idx4");
  EXPECT_EQ(f.File().GetIndexDesc(29).Name(), "Idx30");
  EXPECT_EQ(f.File().GetIndexDesc(30), third);  // parked after the last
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
    TDefsFixture f;
    AddIndex(f.File(), f.Data(), *f.cache, Secondary("ByName", {2}));
    EXPECT_EQ(EngineCode([&] { AddIndex(f.File(), f.Data(), *f.cache, c.desc); }), c.code);
    EXPECT_EQ(f.File().GetIndexCount(), 1);
  }
  TDefsFixture f;
  try {
    AddIndex(f.File(), f.Data(), *f.cache, Secondary("ByNotes", {3}));
  } catch (const EKluisEngineError& e) {
    EXPECT_EQ(e.ErrorFieldName, "Notes");
    EXPECT_EQ(e.ErrorIndexName, "ByNotes");
  }
  TIndexDesc primary = Secondary("", {1, 2});
  primary.SetKeySize(27);
  DefinePrimaryIndex(f.File(), f.Data(), primary);
  EXPECT_FALSE(f.File().GetInternalPrimary());
  EXPECT_EQ(f.File().GetIndexDesc(0).Bytes()[TIndexDesc::kUnique], 1);
  EXPECT_EQ(EngineCode([&] { DefinePrimaryIndex(f.File(), f.Data(), primary); }),
            KLUIS_PRIMARYKEYREDEFINE);
  DeleteIndex(f.File(), *f.cache, 0, true);
  EXPECT_TRUE(f.File().GetInternalPrimary());
  EXPECT_EQ(f.File().GetIndexDesc(0).KeySize(), 0);
}

TEST(KluisIndexDefs, TemporaryIndexesLiveInTheirOwnFile) {
  TDefsFixture f;
  AddIndex(f.File(), f.Data(), *f.cache, Secondary("Kept", {1}));
  TIndexDesc temp = Secondary("Scratch", {2});
  temp.Bytes()[TIndexDesc::kTemporary] = 1;
  AddIndex(f.File(), f.Data(), *f.cache, temp);
  EXPECT_TRUE(f.cache->HasTemporaryFile());
  EXPECT_TRUE(f.cache->IsTemporarySlot(2));
  RemoveTemporaryIndexes(f.File(), *f.cache);
  EXPECT_FALSE(f.cache->HasTemporaryFile());
  EXPECT_EQ(f.File().GetIndexCount(), 1);
  EXPECT_EQ(f.File().GetIndexDesc(2), TIndexDesc());
}

// A header made of definitions whose sizes and fields agree.
void AddSound(TDefsFixture& f) {
  TIndexDesc byName = Secondary("ByName", {2}, true);
  byName.SetKeySize(202);
  AddIndex(f.File(), f.Data(), *f.cache, byName);
  InitSystemIndexDescs(f.File());
}

TEST(KluisIndexDefs, VerifyRefusesDescriptorsThatDoNotFitTheTable) {
  struct TDamage {
    const char* what;
    void (*apply)(TIndexDesc&);
  };
  const std::vector<TDamage> damages = {
      {"name starting with a digit", [](TIndexDesc& d) { d.SetName("1st"); }},
      {"field that is not there", [](TIndexDesc& d) { SetKeyFieldNumber(d, 0, 9); }},
      {"memo key field", [](TIndexDesc& d) { SetKeyFieldNumber(d, 0, 3); }},
      {"key size not the fields'", [](TIndexDesc& d) { d.SetKeySize(400); }},
      {"root page beyond the file", [](TIndexDesc& d) { d.SetRootPage(5); }},
      {"gap in the key fields",
       [](TIndexDesc& d) {
         SetKeyFieldNumber(d, 1, 0);
         SetKeyFieldNumber(d, 2, 1);
       }},
  };
  {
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
    f.File().StoreIndexDesc(1, d);
    EXPECT_EQ(EngineCode([&] { VerifyHeader(f.File(), f.Data()); }), KLUIS_HEADERCORRUPT);
  }
}

TEST(KluisIndexDefs, RepairReportsAndFixesEachFinding) {
  TDefsFixture f;
  AddSound(f);
  TIndexDesc d = f.File().GetIndexDesc(1);
  d.SetName("1st");
  SetKeyFieldNumber(d, 0, 0);
  SetKeyFieldNumber(d, 1, 2);
  f.File().StoreIndexDesc(1, d);
  std::vector<std::string> lines;
  auto log = [&](const std::string& s) { lines.push_back(s); };
  EXPECT_FALSE(RepairHeader(f.File(), f.Data(), *f.cache, log, true));
  EXPECT_EQ(lines, (std::vector<std::string>{"Invalid index name for index 1st",
                                             "Invalid field number 0 in index 1st"}));
  EXPECT_EQ(f.File().GetIndexDesc(1), d);  // verifying changes nothing
  lines.clear();
  EXPECT_FALSE(RepairHeader(f.File(), f.Data(), *f.cache, log, false));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Invalid index name for index 1st, error fixed",
                       "Invalid field number 0 in index _1st, error fixed and field removed "
                       "from index"}));
  const TIndexDesc fixed = f.File().GetIndexDesc(1);
  EXPECT_EQ(fixed.Name(), "_1st");
  EXPECT_EQ(KeyFieldNumber(fixed, 0), 2);
  VerifyHeader(f.File(), f.Data());
  lines.clear();
  EXPECT_TRUE(RepairHeader(f.File(), f.Data(), *f.cache, log, true));
  EXPECT_TRUE(lines.empty());
  // A key longer than 522 bytes has its index removed.
  TIndexDesc wide = f.File().GetIndexDesc(1);
  for (int i = 0; i < 3; ++i)
    SetKeyFieldNumber(wide, i, 2);
  wide.Bytes()[TIndexDesc::kKeyFieldCount] = 3;
  f.File().StoreIndexDesc(1, wide);
  EXPECT_FALSE(RepairHeader(f.File(), f.Data(), *f.cache, log, false));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Invalid key size of 606 for index _1st, error fixed and index removed"}));
  EXPECT_EQ(f.File().GetIndexCount(), 0);
  VerifyHeader(f.File(), f.Data());
}

}  // namespace
