// Table creation with every limit of a definition checked before a file is
// written, and the table-level operations: adding a unique index over equal
// keys, deleting an index, emptying, renaming and deleting a table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "dbengine/cursorFixture.h"
#include "kluis/kluisTableMaintenance.h"

namespace {

TTableCreateArgs Simple() {
  TTableCreateArgs a;
  a.fields = {MakeField("Id", kdtInteger), MakeField("Name", kdtString, 20)};
  a.indexes = {MakeIndex("", {1})};
  return a;
}

struct TLimitCase {
  const char* what;
  std::function<void(TTableCreateArgs&)> change;
  uint16_t code;
};

TEST(KluisTableCreate, EveryLimitOfADefinitionHasItsCode) {
  const std::vector<TLimitCase> cases = {
      {"1025 fields",
       [](TTableCreateArgs& a) {
         a.fields.clear();
         for (int i = 0; i < 1025; ++i)
           a.fields.push_back(MakeField("F" + std::to_string(i), kdtInteger));
       },
       KLUIS_FLDLIMIT},
      {"31 secondary indexes",
       [](TTableCreateArgs& a) {
         for (int i = 0; i < 31; ++i)
           a.indexes.push_back(MakeIndex("I" + std::to_string(i), {2}, false));
       },
       KLUIS_INDEXLIMIT},
      {"names that differ in case only",
       [](TTableCreateArgs& a) { a.fields.push_back(MakeField("NAME", kdtInteger)); },
       KLUIS_INVALIDFIELDNAME},
      {"a name starting with a digit",
       [](TTableCreateArgs& a) { a.fields.push_back(MakeField("9lives", kdtInteger)); },
       KLUIS_INVALIDFIELDNAME},
      {"a string of 251", [](TTableCreateArgs& a) { a.fields[1].SetDeclaredSize(251); },
       KLUIS_INVALIDFLDTYPE},
      {"type 0", [](TTableCreateArgs& a) { a.fields.push_back(MakeField("Odd", 0)); },
       KLUIS_INVALIDFLDTYPE},
      {"a default that is no integer",
       [](TTableCreateArgs& a) { a.fields[0].SetDefaultValue("abc"); }, KLUIS_INVALIDVCHKSTRUCT},
      {"a key of 523 bytes",
       [](TTableCreateArgs& a) {
         a.fields = {MakeField("A", kdtString, 250), MakeField("B", kdtString, 250),
                     MakeField("C", kdtString, 17)};
         a.indexes = {MakeIndex("", {1, 2, 3})};
       },
       KLUIS_INVALIDKEY},
      {"a memo key field",
       [](TTableCreateArgs& a) {
         a.fields.push_back(MakeField("Memo", kdtBlob, 0, kstMemo));
         a.indexes.push_back(MakeIndex("ByMemo", {3}));
       },
       KLUIS_SEARCHCOLREQD},
      {"an index name starting with a digit",
       [](TTableCreateArgs& a) { a.indexes.push_back(MakeIndex("1st", {2})); },
       KLUIS_INVALIDINDEXNAME},
      {"two indexes of one name",
       [](TTableCreateArgs& a) {
         a.indexes.push_back(MakeIndex("ByName", {2}));
         a.indexes.push_back(MakeIndex("byname", {1}));
       },
       KLUIS_INDEXEXISTS},
      {"a key field that is not there",
       [](TTableCreateArgs& a) { a.indexes.push_back(MakeIndex("ByNine", {9})); },
       KLUIS_INVALIDIDXDESC},
      {"a text index over a number",
       [](TTableCreateArgs& a) { a.textIndex.SetKeyFieldNumber(0, 1); }, KLUIS_SEARCHCOLREQD},
      {"a text index field that is not there",
       [](TTableCreateArgs& a) { a.textIndex.SetKeyFieldNumber(0, 9); }, KLUIS_INVALIDIDXDESC},
      {"a password of 16 characters",
       [](TTableCreateArgs& a) {
         a.encrypted = true;
         a.password = std::string(16, 'p');
       },
       KLUIS_INVALIDPASSWORD},
      {"a BLOB block size of 63", [](TTableCreateArgs& a) { a.blobBlockSize = 63; },
       KLUIS_BLOBLIMIT},
      {"129 BLOB fields",
       [](TTableCreateArgs& a) {
         for (int i = 0; i < 129; ++i)
           a.fields.push_back(MakeField("M" + std::to_string(i), kdtBlob, 0, kstMemo));
       },
       KLUIS_BLOBLIMIT},
      {"records above 65535 bytes",
       [](TTableCreateArgs& a) {
         for (int i = 0; i < 300; ++i)
           a.fields.push_back(MakeField("S" + std::to_string(i), kdtString, 250));
       },
       KLUIS_RECTOOBIG},
      {"a language that is not there", [](TTableCreateArgs& a) { a.languageId = 0x3FF; },
       KLUIS_CANNOTLOADLDDRV},
      {"an empty primary index where none is allowed",
       [](TTableCreateArgs& a) {
         a.indexes[0] = TIndexDesc();
         a.allowEmptyPrimary = false;
       },
       KLUIS_INVALIDKEY},
  };
  for (const TLimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    TCursorFixture f;
    TTableCreateArgs a = Simple();
    c.change(a);
    TDataCursor cursor(f.db);
    cursor.SetTableName("Limits");
    cursor.SetExclusive(true);
    EXPECT_EQ(EngineCode([&] { TTableMaintenance(cursor).CreateTable(a); }), c.code);
    // Nothing was written: the definition is checked first.
    EXPECT_FALSE(f.db->TableExists("Limits", false));
  }
}

TEST(KluisTableCreate, DefinitionsAreCompletedAndExistingTablesKept) {
  TCursorFixture f;
  TTableCreateArgs a = Simple();
  a.fields.push_back(MakeField(std::string(31, 'x'), kdtInteger));
  a.fields.push_back(MakeField("Wide1", kdtString, 198));
  a.fields.push_back(MakeField("Wide2", kdtString, 198));
  a.indexes.push_back(MakeIndex("ByWide", {4, 5}, false));
  f.Create("Made", a);
  {
    TDataCursor& c = f.Open("Made");
    TFieldDesc d;
    c.GetFieldDesc(3, d);
    EXPECT_EQ(d.Name(), std::string(30, 'x'));
    EXPECT_EQ(c.GetIndexDesc(1).KeySize(), 404);
    EXPECT_FALSE(c.HasNoPrimaryKey());
    TRow r(c);
    r.Init();
    r.SetInt(1, 1);
    c.AppendRecord(r.data());
    f.CloseAll();
  }
  TDataCursor again(f.db);
  again.SetTableName("made.dat");
  again.SetExclusive(true);
  EXPECT_EQ(again.TableName(), "made");
  EXPECT_EQ(EngineCode([&] { TTableMaintenance(again).CreateTable(Simple()); }), KLUIS_TABLEEXISTS);
  EXPECT_EQ(f.Open("Made").GetTableRecordCount(), 1);
  f.CloseAll();
  // An empty primary index, allowed: the table reads in record order.
  TTableCreateArgs plain = Simple();
  plain.indexes = {TIndexDesc()};
  f.Create("Plain", plain);
  EXPECT_TRUE(f.Open("Plain").HasNoPrimaryKey());
}

// A link planted under a table file's name, or its journal's, is neither
// written through nor read through: creating or opening the table fails with
// access denied, the remark and the cause naming the link, and what the link
// points at stays as it was.
TEST(KluisTableCreate, APlantedLinkIsNeitherCreatedNorOpenedThrough) {
  TCursorFixture f;
  TTempFolder outside;
  const std::string victim = outside.WriteFile("victim", "keep");
  f.Create("T7", Simple());
  f.Create("T8", Simple());
  std::filesystem::copy_file(f.folder / "T7.IDX", outside / "T7.IDX");
  struct Case {
    const char* file;    // the link, in the database folder
    std::string target;  // what it points at
    bool create;         // create the table, else open it
  } cases[] = {
      {"T3.IDX", victim, true},
      {"T4.IDX", outside / "new.IDX", true},  // points nowhere yet
      {"T6.DAT", outside / "new.DAT", true},
      {"T7.IDX", outside / "T7.IDX", false},
      {"T8.JNL", victim, false},
  };
  std::filesystem::remove(f.folder / "T7.IDX");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::create_symlink(c.target, f.folder / c.file);
    const std::string table = std::string(c.file).substr(0, 2);
    try {
      if (c.create)
        f.Create(table, Simple());
      else
        f.Open(table);
      ADD_FAILURE() << "no error";
    } catch (const EKluisEngineError& e) {
      EXPECT_EQ(e.ErrorCode, KLUIS_OSEACCES);
      EXPECT_NE(e.ErrorText.find(f.folder / c.file), std::string::npos) << e.ErrorText;
      EXPECT_EQ(e.Cause().path, f.folder / c.file);
    }
    f.CloseAll();
  }
  EXPECT_EQ(ReadWholeFile(victim), "keep");
  EXPECT_FALSE(std::filesystem::exists(outside / "new.IDX"));
  EXPECT_FALSE(std::filesystem::exists(outside / "new.DAT"));
}

// A cursor's descriptors carry the field's position in memory; a table made
// from them (as a copy of another table is made) must not get it on disk,
// nor anything else in the reserved bytes.
TEST(KluisTableCreate, DescriptorsFromAnOpenCursorReachTheDiskWithZeroReservedBytes) {
  TCursorFixture f;
  f.Create("Source", Simple());
  TTableCreateArgs copy = Simple();
  {
    TDataCursor& c = f.Open("Source");
    for (int p = 1; p <= 2; ++p)
      c.GetFieldDesc(p, copy.fields[size_t(p - 1)]);
    copy.fields[1].Bytes()[700] = 0x5A;  // whatever a caller left there
    f.CloseAll();
  }
  ASSERT_NE(copy.fields[1].Position(), 0) << "the fixture needs a descriptor with a position";
  f.Create("Copy", copy);
  std::ifstream file(f.folder / "Copy.DAT", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
  ASSERT_GE(bytes.size(), 127u + 2 * TFieldDesc::kSize);
  for (size_t field = 0; field < 2; ++field) {
    const size_t start = 127 + field * TFieldDesc::kSize;
    for (size_t i = TFieldDesc::kReserved; i < TFieldDesc::kSize; ++i)
      ASSERT_EQ(bytes[start + i], 0) << "field " << field + 1 << ", byte " << i;
  }
  TDataCursor& c = f.Open("Copy");
  TFieldDesc d;
  c.GetFieldDesc(2, d);
  EXPECT_EQ(d.Position(), 2) << "in memory the position is still known";
}

TEST(KluisTableCreate, AUniqueIndexOverEqualKeysLeavesTheTableAsItWas) {
  TCursorFixture f;
  f.Create("Dups", Simple());
  TDataCursor& c = f.Open("Dups", true);
  for (int i = 1; i <= 300; ++i) {
    TRow r(c);
    r.Init();
    r.SetInt(1, i);
    r.SetText(2, i == 250 ? "name 7" : "name " + std::to_string(i));
    c.AppendRecord(r.data());
  }
  const int32_t pagesBefore = c.Table()->IndexFile().GetNextPage();
  EXPECT_EQ(EngineCode([&] { TTableMaintenance(c).AddSecondaryIndex(MakeIndex("ByName", {2})); }),
            KLUIS_KEYVIOL);
  EXPECT_EQ(c.GetIndexCount(), 0);
  EXPECT_FALSE(c.IndexExists("ByName"));
  EXPECT_EQ(c.Table()->IndexFile().GetNextPage(), pagesBefore);
  EXPECT_EQ(c.GetRecordCount(), 300);
  // Without the duplicate the index is built over every record.
  TRow r(c);
  r.SetInt(1, 250);
  ASSERT_TRUE(c.FindKey(r.data(), r.data(), {.fieldCount = 1}));
  ASSERT_TRUE(c.GetCurrentRecord(r.data(), true));
  r.SetText(2, "name 250");
  c.ModifyRecord(r.data());
  std::vector<int> progress;
  TTableMaintenance(c).SetIndexProgressHandler(
      [&](TDataCursor&, int percent) { progress.push_back(percent); });
  TTableMaintenance(c).AddSecondaryIndex(MakeIndex("ByName", {2}));
  EXPECT_EQ(progress.back(), 100);
  c.SetIndexName("ByName");
  EXPECT_EQ(c.GetRecordCount(), 300);
  r.SetText(2, "name 7");
  EXPECT_TRUE(c.FindKey(r.data(), r.data(), {.fieldCount = 2}));
  EXPECT_EQ(r.Int(1), 7);
  // Deleting it selects the primary index before the first record.
  TTableMaintenance(c).DeleteIndex("byname");
  EXPECT_EQ(c.ActiveIndex(), 0);
  EXPECT_TRUE(c.Bof());
  EXPECT_EQ(EngineCode([&] { TTableMaintenance(c).DeleteIndex("ByName"); }),
            KLUIS_INVALIDINDEXNAME);
  // Emptying leaves no record and a working table.
  TTableMaintenance(c).EmptyTable();
  EXPECT_EQ(c.GetRecordCount(), 0);
  EXPECT_EQ(c.GetTableRecordCount(), 0);
  TRow fresh(c);
  fresh.Init();
  fresh.SetInt(1, 5);
  c.AppendRecord(fresh.data());
  EXPECT_EQ(c.GetRecordCount(), 1);
}

// The largest key a definition may have (522 bytes of fields) in an index
// that is not unique, so 4 bytes of record ID follow it: every key buffer of
// the engine holds the whole key, whether the index is built with the table,
// added later, or kept up by appends, changes and deletes.
TEST(KluisTableCreate, TheLargestKeyWithItsRecordIdIsUsable) {
  TCursorFixture f;
  TTableCreateArgs a;
  a.fields = {MakeField("Id", kdtInteger), MakeField("A", kdtString, 250),
              MakeField("B", kdtString, 250), MakeField("C", kdtString, 16)};
  a.indexes = {MakeIndex("", {1}), MakeIndex("Wide", {2, 3, 4}, false)};
  f.Create("Wide", a);
  TDataCursor& c = f.Open("Wide", true);
  EXPECT_EQ(c.GetIndexDesc(1).KeySize(), 522 + 4);
  for (int i = 1; i <= 20; ++i) {
    TRow r(c);
    r.Init();
    r.SetInt(1, i);
    r.SetText(2, std::string(250, char('a' + i % 3)));
    r.SetText(3, std::string(250, 'b'));
    r.SetText(4, "c" + std::to_string(i));
    c.AppendRecord(r.data());
  }
  TTableMaintenance(c).AddSecondaryIndex(MakeIndex("Wider", {4, 3, 2}, false));
  c.SetIndexName("Wide");
  TRow r(c), found(c);
  c.SetToEnd();
  ASSERT_TRUE(c.GetPriorRecord(r.data()));
  c.SetRange(true, r.data(), 3, r.data(), 3);
  EXPECT_EQ(c.GetRecordCount(), 1);
  c.ResetRange();
  ASSERT_TRUE(c.FindKey(r.data(), found.data()));
  ASSERT_TRUE(c.GetCurrentRecord(found.data(), true));
  found.SetText(4, "changed");
  c.ModifyRecord(found.data());
  c.SetIndexName("Wider");
  ASSERT_TRUE(c.FindKey(found.data(), r.data()));
  EXPECT_EQ(r.Int(1), found.Int(1));
  c.DeleteRecord(r.data());
  EXPECT_EQ(c.GetRecordCount(), 19);
  c.SetIndexName("Wide");
  EXPECT_EQ(c.GetRecordCount(), 19);
}

TEST(KluisTableCreate, RenameAndDeleteWantAClosedTable) {
  TCursorFixture f;
  f.Create("Old", Simple());
  TDataCursor c(f.db);
  c.SetTableName("Old");
  TTableMaintenance(c).RenameTable("New");
  EXPECT_FALSE(f.db->TableExists("Old", false));
  EXPECT_TRUE(f.db->TableExists("New", false));
  TDataCursor& open = f.Open("New");
  TDataCursor d(f.db);
  d.SetTableName("New");
  EXPECT_NE(EngineCode([&] { TTableMaintenance(d).DeleteTable(); }), 0);
  EXPECT_EQ(EngineCode([&] { open.SetNaturalOrder(true); }), KLUIS_TABLEOPEN);
  f.CloseAll();
  TTableMaintenance(d).DeleteTable();
  EXPECT_FALSE(f.db->TableExists("New", false));
}

}  // namespace
