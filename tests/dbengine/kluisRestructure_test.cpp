// Restructure by each of its paths (headers only, indexes in place, a new
// trio swapped in), every cause of lost data with and without a handler, a
// disk step failing anywhere and a crash at any step: the table is either
// restructured whole or left as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/childProcess.h"
#include "dbengine/faultyDisk.h"
#include "dbengine/kluisMaintenance.h"
#include "dbengine/maintenanceFixture.h"
#include "kluis/kluisTableMaintenance.h"

using namespace kluis;
using namespace maint;

namespace {

// The table's structure as AlterTable takes it, unchanged.
TTableAlterArgs StructureOf(TCursorFixture& f, const std::string& table = "T") {
  TDataCursor& c = f.Open(table, true);
  TTableAlterArgs a;
  a.definition = TTableRebuild::DefinitionOf(c);
  // Cleared, so that the stop words and character sets read from the table are not handed back as
  // a change; a test that wants new stop words sets hasStopWords and the list itself.
  a.definition.hasStopWords = false;
  a.definition.spaceChars.reset();
  a.definition.includeChars.reset();
  f.CloseAll();
  return a;
}

// One loss as the handler is told of it. The causes met below are 1 for a repeated unique key, 2
// for a required field left empty, 3 for a dropped field and 4 for a value that does not convert
// whole; context is the name of the index or field.
struct TLoss {
  int cause;
  std::string context;
};

// How a data-lost handler answers: go on, stop, or go on and ask no more.
enum class TAnswer { none, go, stop, stopAsking };

// Restructures; losses receives what the handler was told.
void Alter(TCursorFixture& f, const TTableAlterArgs& args, TAnswer answer = TAnswer::none,
           std::vector<TLoss>* told = nullptr, const std::string& table = "T") {
  std::vector<TLoss> ignored;
  std::vector<TLoss>& losses = told != nullptr ? *told : ignored;
  TDataCursor c(f.db);
  c.SetTableName(table);
  c.SetExclusive(true);
  // The handler is set through one temporary TTableMaintenance and called through another, so it
  // has to stay with the cursor c that both work on. It holds a reference to losses, which lives
  // until AlterTable has returned.
  if (answer != TAnswer::none)
    TTableMaintenance(c).SetDataLostHandler([&, answer](TDataCursor&, int cause, bool& stopAsking,
                                                        bool& go, const std::string& context) {
      losses.push_back({cause, context});
      // stopAsking counts as going on too: it sets both flags to true, and the remaining losses
      // are then taken without a call.
      go = answer != TAnswer::stop;
      stopAsking = answer == TAnswer::stopAsking;
    });
  TTableMaintenance(c).AlterTable(args);
}

// The field at a position of a structure, by its number.
TFieldDesc& Field(TTableAlterArgs& a, int number) {
  // Found by number, not by place in the vector: after Stad and Naam swap places, number 3 is
  // still Stad. The reference points into the vector, so it holds only until fields are added or
  // removed.
  for (TFieldDesc& d : a.definition.fields)
    if (d.FieldNumber() == number) return d;
  throw std::runtime_error("no field " + std::to_string(number));
}

class KluisRestructure : public testing::Test {
 protected:
  void SetUp() override {
    f.Create("T", CustomerTable());
    FillCustomers(f, "T", 12);
    rows = Rows(f, "T");
  }
  std::string RecordArea(const std::string& name) const {
    return FileBytes(f.folder / name).substr(kRecordsAt);
  }
  TFieldDesc FieldAt(int position) {
    TDataCursor& c = f.Open("T", true);
    TFieldDesc d;
    c.GetFieldDesc(position, d);
    f.CloseAll();
    return d;
  }

  TCursorFixture f;
  std::vector<std::string> rows;
};

TEST_F(KluisRestructure, NamesAndDescriptionsOnlyRewriteTheHeaders) {
  const auto names = FolderNames(f.folder);
  const std::string records = RecordArea("T.DAT"), blb = FileBytes(f.folder / "T.BLB");
  TTableAlterArgs a = StructureOf(f);
  Field(a, 3).SetName("Plaats");
  Field(a, 3).SetDescription("woonplaats");
  a.definition.indexes[2].SetName("IxPlaats");
  a.definition.description = "klanten";
  a.lastAutoIncValue = 40;
  Alter(f, a);
  EXPECT_EQ(FolderNames(f.folder), names) << "no copy, no backups";
  EXPECT_EQ(RecordArea("T.DAT"), records);
  EXPECT_EQ(FileBytes(f.folder / "T.BLB"), blb);
  EXPECT_EQ(FieldAt(3).Name(), "Plaats");
  EXPECT_EQ(FieldAt(3).Description(), "woonplaats");
  EXPECT_EQ(Rows(f, "T", "IxPlaats").size(), rows.size());
  TDataCursor& c = f.Open("T", true);
  EXPECT_EQ(c.GetDescription(), "klanten");
  EXPECT_EQ(c.GetLastAutoIncValue(), 40);
  f.CloseAll();
  EXPECT_EQ(Rows(f, "T"), rows);
  EXPECT_TRUE(Verify(f).sound);
}

TEST_F(KluisRestructure, ChangedIndexesAreRebuiltInPlaceOverACopyOfTheIndexFile) {
  for (bool suppress : {false, true}) {
    SCOPED_TRACE(suppress);
    const std::string records = RecordArea("T.DAT");
    TTableAlterArgs a = StructureOf(f);
    // Flipped rather than set, as the second round starts from the first round's order. The
    // reference is used before push_back, which may move the descriptors.
    uint8_t& descending = a.definition.indexes[2].Bytes()[TIndexDesc::kDescending];
    descending = descending ? 0 : 1;
    a.definition.indexes.push_back(MakeIndex("IxBedrag", {5}, false));
    a.definition.indexes.erase(a.definition.indexes.begin() + 1);  // IxNaam goes
    a.definition.hasStopWords = true;
    a.definition.stopWords = {"notitie", "met"};
    a.suppressBackups = suppress;
    Alter(f, a);
    std::vector<std::string> expected = {"T.BLB", "T.DAT", "T.IDX"};
    // The names are compared in sorted order, and T.IBK falls between T.DAT and T.IDX. Only the
    // index file has a backup, since the record and memo files are not replaced.
    if (!suppress) expected.insert(expected.begin() + 2, "T.IBK");
    EXPECT_EQ(FolderNames(f.folder), expected);
    EXPECT_EQ(RecordArea("T.DAT"), records);
    EXPECT_EQ(Rows(f, "T"), rows);
    EXPECT_EQ(Rows(f, "T", "IxBedrag").size(), rows.size());
    EXPECT_TRUE(Verify(f).sound);
    TDataCursor& c = f.Open("T", true);
    EXPECT_FALSE(c.IndexExists("IxNaam"));
    EXPECT_EQ(c.GetStopWords(), (std::vector<std::string>{"met", "notitie"}));
    f.CloseAll();
    // The backup goes by hand, or the second round, which expects none, would find this one.
    std::filesystem::remove(f.folder / "T.IBK");
    // Back again for the second round.
    a = StructureOf(f);
    // Puts IxNaam back in its old place and drops IxBedrag from the end, so the edits above meet
    // the same order of indexes again.
    a.definition.indexes.insert(a.definition.indexes.begin() + 1, MakeIndex("IxNaam", {2}));
    a.definition.indexes.pop_back();
    a.suppressBackups = true;
    Alter(f, a);
  }
}

TEST_F(KluisRestructure, ChangedFieldsCopyTheRecordsIntoANewTrio) {
  for (bool suppress : {false, true}) {
    SCOPED_TRACE(suppress);
    TTableAlterArgs a = StructureOf(f);
    // 30 in the first round and 20 in the second, so the second changes the size the first one
    // left. The names fit in both, so Alter needs no handler.
    Field(a, 2).SetDeclaredSize(uint8_t(suppress ? 20 : 30));
    a.suppressBackups = suppress;
    Alter(f, a);
    std::vector<std::string> expected = {"T.BLB", "T.DAT", "T.IDX"};
    // The second round expects the plain trio although nothing here removes the first round's
    // three backups: a restructure without backups has to leave no older ones either.
    if (!suppress) expected = {"T.BBK", "T.BLB", "T.DAT", "T.DBK", "T.IBK", "T.IDX"};
    EXPECT_EQ(FolderNames(f.folder), expected);
    EXPECT_EQ(Rows(f, "T"), rows);
    EXPECT_EQ(FieldAt(2).DeclaredSize(), suppress ? 20 : 30);
    TDataCursor& c = f.Open("T", true);
    EXPECT_EQ(c.GetLastAutoIncValue(), 12) << "-1 keeps the value";
    f.CloseAll();
    EXPECT_TRUE(Verify(f).sound);
  }
}

TEST(KluisRestructureEncrypted, ANewPasswordServesTheCopyAndIsForgottenAfter) {
  TCursorFixture f;
  CreateEncryptedCustomers(f, 6);
  const std::vector<std::string> rows = Rows(f, "T");
  TTableAlterArgs a = StructureOf(f);
  a.definition.password = "nieuw";
  Field(a, 2).SetDeclaredSize(25);
  Alter(f, a);
  // The session must not keep the password AlterTable was given: the next open is refused until
  // the test adds it itself.
  EXPECT_FALSE(f.session->FindPassword("nieuw"));
  EXPECT_EQ(EngineCode([&] { f.Open("T", true); }), KLUIS_NOTSUFFTABLERIGHTS);
  f.CloseAll();
  f.session->AddPassword("nieuw");
  EXPECT_EQ(Rows(f, "T"), rows);
  EXPECT_EQ(FileBytes(f.folder / "T.DAT").find("Klant"), std::string::npos)
      << "the copied records are scrambled";
}

TEST_F(KluisRestructure, FieldsMoveAndNewFieldsStartWithTheirDefault) {
  TTableAlterArgs a = StructureOf(f);
  std::swap(a.definition.fields[1], a.definition.fields[2]);  // Stad before Naam
  TFieldDesc land = MakeField("Land", kdtString, 10);
  // No field of the old table has number 99, so this one has no values to take over and starts
  // with its default; Bedrag keeps number 5 and with it its values.
  land.SetFieldNumber(99);
  land.SetDefaultValue("NL");
  a.definition.fields.push_back(land);
  Field(a, 5).SetType(kdtLargeInt);
  Field(a, 5).SetDefaultValue("7");
  {
    // A NULL keeps the new field's default.
    TDataCursor& c = f.Open("T", true);
    TRow r(c);
    c.SetToBegin();
    c.GetNextRecord(r.data());
    c.GetCurrentRecord(r.data(), true);
    // The first record loses its Bedrag here, so it must read 7 below, while the second keeps its
    // own 80.
    r.SetNull(5);
    c.ModifyRecord(r.data());
    f.CloseAll();
  }
  Alter(f, a);
  TDataCursor& c = f.Open("T", true);
  TRow r(c);
  std::vector<int64_t> amounts;
  c.SetToBegin();
  while (c.GetNextRecord(r.data())) {
    EXPECT_EQ(r.Text(6), "NL");
    // Position 2 holds the city now that Stad comes before Naam; positions follow the order of the
    // definition, not the field numbers.
    EXPECT_TRUE(r.Text(2) == "Utrecht" || r.Text(2) == "Zwolle" || r.Text(2) == "Breda" ||
                r.Text(2) == "Assen");
    uint8_t v[8];
    c.GetField(5, r.data(), v);
    amounts.push_back(GetI64(v, 0));
  }
  f.CloseAll();
  ASSERT_EQ(amounts.size(), 12u);
  EXPECT_EQ(amounts[0], 7);
  EXPECT_EQ(amounts[1], 80);
  EXPECT_TRUE(Verify(f).sound);
}

TEST_F(KluisRestructure, ANewAutoIncrementFieldTakesOverAnIntegerFieldsValues) {
  TTableAlterArgs a = StructureOf(f);
  // No handler is given, so dropping Id must pass without counting as lost data, unlike the
  // dropped Bedrag in the loss cases.
  a.definition.fields.erase(a.definition.fields.begin());  // Id goes
  Field(a, 5).SetSubType(kstAutoInc);
  // The unnamed index is set on Bedrag by its number: only four fields are left, so 5 is no
  // position. When read below, the same field is at position 4.
  a.definition.indexes[0] = MakeIndex("", {5});
  Alter(f, a);
  TDataCursor& c = f.Open("T", true);
  TRow r(c);
  c.SetToBegin();
  int rowsSeen = 0;
  while (c.GetNextRecord(r.data())) {
    EXPECT_EQ(TDataCursor::GetRecordAutoInc(r.data()), r.Int(4));
    ++rowsSeen;
  }
  EXPECT_EQ(rowsSeen, 12);
  // The next record gets an ID past every one taken over.
  EXPECT_EQ(c.GetLastAutoIncValue(), 120);
  f.CloseAll();
  EXPECT_TRUE(Verify(f).sound);
}

TEST_F(KluisRestructure, DefinitionsAreCheckedBeforeAnythingChanges) {
  // One snapshot serves all the refusals: it is compared once at the end, so none of them may
  // leave a trace in any file.
  const auto before = FolderBytes(f.folder);
  TTableAlterArgs a = StructureOf(f);
  a.definition.indexes.push_back(MakeIndex("IxNergens", {42}));
  EXPECT_EQ(EngineCode([&] { Alter(f, a); }), KLUIS_OUTOFRANGE);
  a = StructureOf(f);
  // -1 keeps the present value, so -2 is the first value below the range.
  a.lastAutoIncValue = -2;
  EXPECT_EQ(EngineCode([&] { Alter(f, a); }), KLUIS_FLDLIMIT);
  a = StructureOf(f);
  Field(a, 3).SetName("Naam");
  EXPECT_EQ(EngineCode([&] { Alter(f, a); }), KLUIS_INVALIDFIELDNAME);
  // One cursor goes through the three refusals about the cursor itself: not exclusive, read only,
  // already open. Each setting is put right before the next one is tried.
  TDataCursor shared(f.db);
  shared.SetTableName("T");
  EXPECT_EQ(EngineCode([&] { TTableMaintenance(shared).AlterTable(StructureOf(f)); }),
            KLUIS_NEEDEXCLACCESS);
  shared.SetExclusive(true);
  shared.SetReadOnly(true);
  EXPECT_EQ(EngineCode([&] { TTableMaintenance(shared).AlterTable(StructureOf(f)); }),
            KLUIS_OSEACCES);
  shared.SetReadOnly(false);
  shared.Open();
  // The arguments still hold the doubled name Naam, so this error also shows that an open cursor
  // is refused before the definition is checked. StructureOf is not called here, as shared has the
  // table open exclusively.
  EXPECT_EQ(EngineCode([&] { TTableMaintenance(shared).AlterTable(a); }), KLUIS_TABLEOPEN);
  shared.Close();
  EXPECT_EQ(FolderDifference(before, FolderBytes(f.folder)), "");
}

// ---- lost data ---------------------------------------------------------------------------------

struct TLossCase {
  const char* what;
  std::function<void(TTableAlterArgs&)> change;
  TLoss loss;
  // Cutting Naam to 5 turns all 12 names into Klant, which makes 12 cuts and then 11 repeated
  // keys: 23 losses with one record left.
  int count;  // losses a handler that goes on is told of
  // Run after both answers that go on, so the table must end the same whether the handler was
  // asked once or for each loss.
  std::function<void(TCursorFixture&)> after;
};

TEST(KluisRestructureLoss, LostDataIsRefusedUnlessAHandlerTakesIt) {
  // The distinct cities of the table in sorted order; the sort comes first because std::unique
  // removes only equal neighbours.
  auto stad = [](TCursorFixture& f) {
    std::vector<std::string> cities;
    TDataCursor& c = f.Open("T", true);
    TRow r(c);
    c.SetToBegin();
    while (c.GetNextRecord(r.data()))
      cities.push_back(r.IsNull(3) ? "NULL" : r.Text(3));
    f.CloseAll();
    std::sort(cities.begin(), cities.end());
    cities.erase(std::unique(cities.begin(), cities.end()), cities.end());
    return cities;
  };
  const TLossCase cases[] = {
      {"text that is no number",
       [](TTableAlterArgs& a) { Field(a, 3).SetType(kdtInteger); },
       {4, "Stad"},
       12,
       [&](TCursorFixture& f) { EXPECT_EQ(stad(f), std::vector<std::string>{"NULL"}); }},
      {"text cut by a narrower field",
       [](TTableAlterArgs& a) { Field(a, 3).SetDeclaredSize(4); },
       {4, "Stad"},
       12,
       [&](TCursorFixture& f) {
         EXPECT_EQ(stad(f), (std::vector<std::string>{"Asse", "Bred", "Utre", "Zwol"}));
       }},
      {"a memo into a string",
       [](TTableAlterArgs& a) {
         // Nine losses and not 12, because three customers have no memo, the same three that go
         // when Memo is made required.
         Field(a, 4).SetType(kdtString);
         Field(a, 4).SetSubType(0);
         Field(a, 4).SetDeclaredSize(10);
         a.definition.textIndex = TIndexDesc();
       },
       {4, "Memo"},
       9,
       [](TCursorFixture& f) { EXPECT_EQ(RecordCount(f), 12); }},
      {"a dropped field",
       [](TTableAlterArgs& a) { a.definition.fields.pop_back(); },
       {3, "Bedrag"},
       12,
       [](TCursorFixture& f) { EXPECT_EQ(RecordCount(f), 12); }},
      {"a repeated key of an index made unique",
       [](TTableAlterArgs& a) { a.definition.indexes[2].Bytes()[TIndexDesc::kUnique] = 1; },
       {1, "IxStad"},
       8,
       [&](TCursorFixture& f) {
         // The 12 customers share four cities: one record per city stays and the other eight are
         // the losses told.
         EXPECT_EQ(Rows(f, "T").size(), 4u);
         EXPECT_EQ(stad(f).size(), 4u);
       }},
      {"names cut to one key of a unique index",
       [](TTableAlterArgs& a) { Field(a, 2).SetDeclaredSize(5); },
       {4, "Naam"},
       12 + 11,
       [](TCursorFixture& f) { EXPECT_EQ(RecordCount(f), 1); }},
      {"a field made required",
       [](TTableAlterArgs& a) { Field(a, 4).SetRequired(true); },
       {2, "Memo"},
       3,
       [](TCursorFixture& f) { EXPECT_EQ(Rows(f, "T").size(), 9u); }},
  };
  for (const TLossCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (TAnswer answer : {TAnswer::none, TAnswer::stop, TAnswer::go, TAnswer::stopAsking}) {
      SCOPED_TRACE(int(answer));
      TCursorFixture f;
      f.Create("T", CustomerTable());
      FillCustomers(f, "T", 12);
      TTableAlterArgs a = StructureOf(f);
      c.change(a);
      const auto before = FolderBytes(f.folder);
      std::vector<TLoss> losses;
      const uint16_t code = EngineCode([&] { Alter(f, a, answer, &losses); });
      if (answer == TAnswer::none || answer == TAnswer::stop) {
        // Refused: the table is as it was, byte for byte.
        EXPECT_EQ(code, KLUIS_RESTRUCTURELOSS);
        EXPECT_EQ(FolderDifference(before, FolderBytes(f.folder)), "");
        EXPECT_EQ(losses.size(), answer == TAnswer::stop ? 1u : 0u);
        continue;
      }
      EXPECT_EQ(code, 0);
      ASSERT_FALSE(losses.empty());
      EXPECT_EQ(losses[0].cause, c.loss.cause);
      EXPECT_EQ(losses[0].context, c.loss.context);
      EXPECT_EQ(int(losses.size()), answer == TAnswer::go ? c.count : 1);
      c.after(f);
      EXPECT_TRUE(Verify(f).sound);
    }
  }
}

TEST(KluisRestructureLoss, TheRefusalNamesTheTableAndWhatWouldBeLost) {
  TCursorFixture f;
  f.Create("T", CustomerTable());
  FillCustomers(f, "T", 3);
  TTableAlterArgs a = StructureOf(f);
  a.definition.fields.pop_back();
  try {
    Alter(f, a);
    FAIL() << "no refusal";
  } catch (const EKluisEngineError& e) {
    EXPECT_EQ(e.ErrorCode, KLUIS_RESTRUCTURELOSS);
    EXPECT_NE(std::string(e.what()).find("Restructuring the table 'T' would lose data: the values "
                                         "of the dropped field 'Bedrag'"),
              std::string::npos)
        << e.what();
  }
}

// ---- failures and crashes
// ------------------------------------------------------------------------

struct TPath {
  const char* what;
  std::function<void(TTableAlterArgs&)> change;
  TAnswer answer;
};

// The crash test picks its paths by place, entries 4, 1 and 2, so a new path belongs at the end.
const TPath kPaths[] = {
    {"headers only", [](TTableAlterArgs& a) { Field(a, 3).SetName("Plaats"); }, TAnswer::none},
    {"indexes",
     [](TTableAlterArgs& a) { a.definition.indexes[2].Bytes()[TIndexDesc::kDescending] = 1; },
     TAnswer::none},
    {"indexes taking records out",
     [](TTableAlterArgs& a) { a.definition.indexes[2].Bytes()[TIndexDesc::kUnique] = 1; },
     TAnswer::go},
    {"indexes without backups",
     [](TTableAlterArgs& a) {
       a.definition.indexes[2].Bytes()[TIndexDesc::kUnique] = 1;
       a.suppressBackups = true;
     },
     TAnswer::go},
    {"new trio", [](TTableAlterArgs& a) { Field(a, 2).SetDeclaredSize(30); }, TAnswer::none},
    {"new trio without backups",
     [](TTableAlterArgs& a) {
       Field(a, 2).SetDeclaredSize(30);
       a.suppressBackups = true;
     },
     TAnswer::none},
};

TEST(KluisRestructureFailure, AStepFailingAnywhereLeavesTheTableAsItWas) {
  for (const TPath& path : kPaths) {
    SCOPED_TRACE(path.what);
    TCursorFixture f;
    f.Create("T", CustomerTable());
    FillCustomers(f, "T", 12);
    TTableAlterArgs a = StructureOf(f);
    path.change(a);
    EXPECT_GT(FailEachStep(f.folder, [&] { Alter(f, a, path.answer); }), 3);
    EXPECT_TRUE(Verify(f).sound);
  }
}

TEST(KluisRestructureFailure, AfterACrashAtAnyStepTheNextOpenFindsOneWholeTable) {
  // A new trio, indexes rebuilt in place, and indexes rebuilt in place
  // taking records out; the old files kept as backups by each.
  for (const TPath* path : {&kPaths[4], &kPaths[1], &kPaths[2]}) {
    SCOPED_TRACE(path->what);
    // Both index paths rebuild in place; this flag marks only the one that also takes records out,
    // and indexOnly the one that keeps them all.
    const bool inPlace = path == &kPaths[2];
    const bool indexOnly = path == &kPaths[1];
    TCursorFixture f;
    f.Create("T", CustomerTable());
    FillCustomers(f, "T", 6);  // four cities: two records go in place
    TTableAlterArgs a = StructureOf(f);
    path->change(a);
    const auto before = FolderBytes(f.folder);
    const std::vector<std::string> oldRows = Rows(f, "T");
    int crashed = 0, finished = 0;
    // Each round crashes one step later, until the child gets through the whole restructure and
    // ends the loop. The limit only stops a run that never finishes, which the count of finished
    // then reports.
    for (int step = 1; step < 3000; ++step) {
      TChildProcess child([&](TChildChannel&) {
        // Made before the session and so destroyed after it, which keeps the disk in place while
        // the session closes its files.
        TFaultyDisk disk;
        disk.crashStep = step;
        TDataSession session;
        TDataDirectory* db = session.OpenDatabase("", f.folder.Dir());
        TDataCursor c(db);
        c.SetTableName("T");
        c.SetExclusive(true);
        TTableMaintenance(c).SetDataLostHandler(
            [](TDataCursor&, int, bool&, bool&, const std::string&) {});
        TTableMaintenance(c).AlterTable(a);
        return 0;
      });
      const int code = child.Wait();
      ASSERT_TRUE(code == 0 || code == TFaultyDisk::kCrashExit) << "step " << step;
      // The next open finishes or undoes what the crash cut off.
      const std::vector<std::string> now = Rows(f, "T");
      TDataCursor& c = f.Open("T", true);
      TFieldDesc naam;
      c.GetFieldDesc(2, naam);
      const bool descending = c.GetIndexDesc(2).Bytes()[TIndexDesc::kDescending] != 0;
      f.CloseAll();
      // Whether the change took hold is read from the table itself: four rows of six when a city
      // may occur once, the reversed index, or the wider Naam.
      const bool changed = inPlace     ? now.size() == 4
                           : indexOnly ? descending
                                       : naam.DeclaredSize() == 30;
      if (changed) {
        const std::vector<std::string> kept =
            indexOnly
                ? std::vector<std::string>{"T.BLB", "T.DAT", "T.IBK", "T.IDX"}
                : std::vector<std::string>{"T.BBK", "T.BLB", "T.DAT", "T.DBK", "T.IBK", "T.IDX"};
        EXPECT_EQ(FolderNames(f.folder), kept) << "step " << step;
        if (!inPlace) {
          EXPECT_EQ(now, oldRows) << "step " << step;
        }
      } else if (indexOnly) {
        // The record file's header may have been written for the change (its
        // counter, time and seal): everything else is as before.
        auto after = FolderBytes(f.folder);
        // The first 127 bytes are left out here; T.DAT is then made equal in the copy so the
        // comparison after it judges the other files alone.
        EXPECT_EQ(after["T.DAT"].substr(127), before.at("T.DAT").substr(127)) << "step " << step;
        after["T.DAT"] = before.at("T.DAT");
        EXPECT_EQ(FolderDifference(before, after), "") << "step " << step;
        EXPECT_EQ(now, oldRows) << "step " << step;
      } else {
        EXPECT_EQ(FolderDifference(before, FolderBytes(f.folder)), "") << "step " << step;
      }
      EXPECT_TRUE(Verify(f).sound) << "step " << step;
      // A child that finished must show the change, whereas one that crashed may show either
      // table, as long as it is whole.
      if (code == 0) {
        EXPECT_TRUE(changed);
        ++finished;
        break;
      }
      ++crashed;
      // Back to the table as it was for the next step.
      WriteFolder(f.folder, before);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_GT(crashed, 10);
  }
}

}  // namespace

namespace {

TEST(KluisRestructureMemory, InMemoryTablesAreRestructuredOptimizedAndRepairedInMemory) {
  TCursorFixture f;
  TDataDirectory* memory = f.session->OpenDatabase("Memory", "");
  // Each call makes a new exclusive cursor. Used as a temporary it is gone at the end of its
  // statement, which frees the table for the next exclusive cursor; AlterTable needs one that is
  // not open.
  auto cursor = [&](bool open) {
    auto c = std::make_unique<TDataCursor>(memory);
    c->SetTableName("M");
    c->SetExclusive(true);
    c->SetInMemory(true);
    if (open) c->Open();
    return c;
  };
  TTableMaintenance(*cursor(false)).CreateTable(CustomerTable());
  {
    auto c = cursor(true);
    TRow r(*c);
    for (int i = 1; i <= 12; ++i) {
      r.Init();
      r.SetText(2, "Klant" + std::to_string(i));
      r.SetText(3, StadOf(i));
      c->AppendRecord(r.data());
    }
  }
  auto count = [&] { return cursor(true)->GetRecordCount(); };
  TTableAlterArgs a;
  {
    auto c = cursor(true);
    a.definition = TTableRebuild::DefinitionOf(*c);
  }
  a.definition.hasStopWords = false;
  a.definition.spaceChars.reset();
  a.definition.includeChars.reset();
  // A new trio: the old one goes, no backups in memory.
  Field(a, 2).SetDeclaredSize(30);
  TTableMaintenance(*cursor(false)).AlterTable(a);
  EXPECT_EQ(count(), 12);
  // In place, records taken out.
  a.definition.indexes[2].Bytes()[TIndexDesc::kUnique] = 1;
  // The arguments still ask for size 30, which the table now has, so the unique flag on IxStad is
  // the only change left.
  auto c = cursor(false);
  int told = 0;
  TTableMaintenance(*c).SetDataLostHandler(
      [&](TDataCursor&, int, bool&, bool&, const std::string&) { ++told; });
  TTableMaintenance(*c).AlterTable(a);
  // Twelve records in four cities leave eight repeated keys, each of them told, as the handler
  // leaves its flags alone.
  EXPECT_EQ(told, 8);
  EXPECT_EQ(count(), 4);
  TTableMaintenance(*cursor(false)).OptimizeTable("IxStad", false);
  EXPECT_EQ(count(), 4);
  EXPECT_TRUE(TTableMaintenance(*cursor(false)).RepairTable({.verifyOnly = true}));
  EXPECT_EQ(FolderNames(f.folder), std::vector<std::string>{}) << "nothing on disk";
}

}  // namespace
