// Creating, deleting, emptying, repairing, optimising and restructuring
// tables, and the restructure definitions.
#include <gtest/gtest.h>

#include <filesystem>

#include "dataSetFixture.h"
#include "kluis/kluisCursor.h"

namespace {

// Checks the operations that change a table as a whole and not its records. The definition lists
// describe fields and indexes: creating a table writes them out, and the restructure lists are
// read from an existing table, altered in memory and then applied by AlterTable. Slots looks past
// the dataset at what the engine stored, so a definition can be compared with its result. Most
// operations want the table closed, which is why the tests close and reopen it between steps.
class TableMaintenanceTest : public TDataSetTest {
 protected:
  // The index descriptors of a table, by slot, as the engine holds them.
  std::vector<TIndexDesc> Slots(const std::string& name) {
    // A separate engine session, so the descriptors come from the table's files and not from what
    // the dataset remembers.
    TDataSession engine;
    TDataCursor c(engine.OpenDatabase("", folder.Dir()));
    c.SetTableName(name);
    c.Open();
    std::vector<TIndexDesc> out;
    // The loop includes the count itself, because GetIndexCount leaves out slot 0: one secondary
    // index gives two descriptors.
    for (int n = 0; n <= c.GetIndexCount(); ++n)
      out.push_back(c.GetIndexDesc(n));
    return out;
  }
};

TEST_F(TableMaintenanceTest, ThePrimaryIndexDefinitionGoesToSlotZero) {
  TKluisTable& t = Table("orders");
  t.FieldDefs().Add("A", ftInteger);
  t.FieldDefs().Add("B", ftString, 10);
  t.IndexDefs().Add("idxA", "A", 0);
  // Added second but marked primary, so creation moves it to the front of the list and idxA
  // follows in slot 1.
  t.IndexDefs().Add("idxB", "B", ixPrimary | ixUnique);
  t.CreateTable();
  EXPECT_EQ(t.IndexDefs().Items(0).Name, "idxB");
  const std::vector<TIndexDesc> slots = Slots("orders");
  ASSERT_EQ(slots.size(), 2u);
  // Field numbers in a key start at 1, so 2 is field B.
  EXPECT_EQ(slots[0].KeyFieldNumber(0), 2);
  EXPECT_EQ(slots[1].Name(), "idxA");
  t.IndexDefs().SetUpdated(false);
  t.IndexDefs().Update();
  EXPECT_EQ(t.IndexDefs().Items(0).Fields, "B");
  EXPECT_EQ(t.IndexDefs().Items(0).Options & ixPrimary, ixPrimary);

  // Without a primary definition slot 0 stays empty: record order.
  TKluisTable& plain = Table("plain");
  plain.FieldDefs().Add("A", ftInteger);
  plain.IndexDefs().Add("idxA", "A", ixDescending);
  plain.CreateTable();
  const std::vector<TIndexDesc> plainSlots = Slots("plain");
  EXPECT_EQ(plainSlots[0].KeyFieldCount(), 0);
  EXPECT_EQ(plainSlots[1].Bytes()[TIndexDesc::kDescending], 1);
  plain.Open();
  // Without a primary key the bookmark is 4 bytes and holds no key value. The empty slot 0 isn't
  // listed as a definition either, so the count is 1.
  EXPECT_EQ(plain.BookmarkSize(), 4);
  EXPECT_EQ(plain.IndexDefs().Count(), 1u);
}

TEST_F(TableMaintenanceTest, DeleteEmptyAndTheirStates) {
  TKluisTable& t = MakePeople();
  Fill(t, {{1, "A", "X"}, {2, "B", "Y"}});
  EXPECT_EQ(DataSetError([&] { t.DeleteTable(); }),
            "Cannot perform this operation on an open dataset");
  // An open table empties only when it is open exclusively.
  EXPECT_EQ(DataSetEngineCode([&] { t.EmptyTable(); }), KLUIS_NEEDEXCLACCESS);
  t.Close();
  // Exclusive is set while the table is closed and applies from the next Open.
  t.SetExclusive(true);
  t.Open();
  t.EmptyTable();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_EQ(t.RecordCount(), 0);
  Fill(t, {{3, "C", "Z"}});
  t.Close();
  // Emptying also works on a closed table, with no Open needed first.
  t.EmptyTable();
  t.Open();
  EXPECT_TRUE(t.IsEmpty());
  t.Close();
  t.DeleteTable();
  EXPECT_FALSE(t.Exists());
}

TEST_F(TableMaintenanceTest, RestructureDefinitionsFromTheTable) {
  TKluisTable& t = MakePeople();
  TRestructureFieldDefs& fields = t.RestructureFieldDefs();
  fields.Update();
  ASSERT_EQ(fields.Count(), 7u);
  // Names are found regardless of case, and -1 means there is no such field. List positions count
  // from 0 but FieldNo from 1, so Naam is at position 1 with number 2.
  EXPECT_EQ(fields.IndexOf("NAAM"), 1);
  EXPECT_EQ(fields.IndexOf("geen"), -1);
  EXPECT_EQ(fields.Items(1).Size, 20);
  EXPECT_EQ(fields.Items(1).FieldNo, 2);
  EXPECT_EQ(fields.Items(3).DataType, ftBCD);
  EXPECT_EQ(fields.Items(3).Size, 4);
  EXPECT_TRUE(fields.Items(0).Required);
  EXPECT_EQ(DataSetError([&] { fields.FieldByName("geen"); }), "Field 'geen' not found");
  TRestructureIndexDefs& indexes = t.RestructureIndexDefs();
  indexes.Update();
  ASSERT_EQ(indexes.Count(), 3u);
  EXPECT_EQ(indexes.Items(0).Options, ixPrimary | ixUnique);
  EXPECT_EQ(indexes.Items(2).Fields, "Stad;Naam");
  EXPECT_EQ(DataSetError([&] { indexes.Add("BYNAAM", "Naam", 0, 0); }),
            "Duplicate index name 'BYNAAM'");
  // Changing the list clears its updated mark, which shows that it no longer mirrors the table.
  indexes.Delete(1);
  EXPECT_FALSE(indexes.Updated());
  indexes.Add("ByNaam2", "Naam;Stad", ixCaseInsensitive, 1);
  EXPECT_EQ(indexes.Count(), 3u);
  // Sizes are checked by type.
  for (const auto& c : std::vector<std::pair<TFieldType, uint16_t>>{
           {ftString, 0}, {ftString, 251}, {ftInteger, 4}, {ftBCD, 33}})
    EXPECT_EQ(DataSetError([&] { fields.Add(99, false, 0, "X", c.first, c.second, false); }),
              "Invalid field size");
  // With true as its second argument the new field comes first in the list and is not put at the
  // end.
  fields.Add(99, true, 0, "Eerste", ftString, 5, false);
  EXPECT_EQ(fields.Items(0).Name, "Eerste");
  // A change of the table's properties makes both lists read again.
  t.SetExclusive(true);
  t.SetTableName("people2");
  EXPECT_FALSE(fields.Updated());
  EXPECT_FALSE(indexes.Updated());
}

}  // namespace

namespace {

bool HasBackups(const std::string& folder) {
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::string ext = e.path().extension().string();
    // Extensions are compared in capitals, so their case on disk doesn't matter. The cast is
    // needed because toupper is undefined for negative char values.
    for (char& ch : ext)
      ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (ext == ".DBK" || ext == ".IBK" || ext == ".BBK") return true;
  }
  return false;
}

TEST_F(TableMaintenanceTest, RepairAndOptimize) {
  TKluisTable& t = MakePeople();
  Fill(t, {{3, "C", "Z"}, {1, "A", "X"}, {2, "B", "Y"}});
  t.Close();
  std::vector<std::string> steps, log;
  t.OnRepairProgress = [&](TKluisTable&, const std::string& step, uint16_t) {
    steps.push_back(step);
  };
  t.OnRepairLog = [&](TKluisTable&, const std::string& line) { log.push_back(line); };
  EXPECT_TRUE(t.RepairTable(true));
  EXPECT_FALSE(steps.empty());
  // Starts at -1, so a handler that is never called can't pass for progress.
  int progress = -1;
  t.OnOptimizeProgress = [&](TKluisTable&, uint16_t percent) { progress = percent; };
  // With true as second argument no backup files remain; the later call with false leaves them.
  // The check between the two has to come first, since those backups would spoil it.
  t.OptimizeTable("", true);
  EXPECT_FALSE(HasBackups(folder.Path()));
  EXPECT_EQ(progress, 100);
  t.OptimizeTable("ByNaam", false);
  EXPECT_TRUE(HasBackups(folder.Path()));
  t.Open();
  EXPECT_EQ(Column(t, "Naam"), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(DataSetError([&] { t.RepairTable(false); }),
            "Cannot perform this operation on an open dataset");
}

TEST_F(TableMaintenanceTest, AlterTableWidensAFieldAndReplacesTheIndexes) {
  TKluisTable& t = MakePeople();
  Fill(t, {{1, "Jansen", "Breda"}, {2, "Smit", "Delft"}});
  t.Close();
  // Widen Naam, encrypt with the test's own password.
  TRestructureFieldDefs& fields = t.RestructureFieldDefs();
  fields.Update();
  // Only the definition in memory changes here; AlterTable applies it to the table.
  fields.Items(size_t(fields.IndexOf("Naam"))).Size = 40;
  TRestructureIndexDefs& indexes = t.RestructureIndexDefs();
  indexes.Update();
  int restructured = -1;
  t.OnRestructureProgress = [&](TKluisTable&, uint16_t percent) { restructured = percent; };
  t.AlterTable(0, 0, 0, 0, true, "proef-sleutel", "", 512, -1, "", nullptr, "", "", false);
  EXPECT_EQ(restructured, 100);
  // The table is now encrypted and the session has no password for it yet, so it won't open.
  EXPECT_EQ(DataSetEngineCode([&] { t.Open(); }), KLUIS_NOTSUFFTABLERIGHTS);
  session->AddPassword("proef-sleutel");
  t.Open();
  t.Edit();
  // Forty characters fit only in the widened field; at the old size of 20 the text would have been
  // cut.
  t.FieldByName("Naam").SetAsString(std::string(40, 'n'));
  t.Post();
  EXPECT_EQ(t.FieldByName("Naam").AsString(), std::string(40, 'n'));
  EXPECT_EQ(t.FieldByName("Naam").Size(), 40);
  t.Close();
  // Replace the secondary indexes, not encrypted any more.
  indexes.Update();
  // Runs from the end, so a deletion doesn't shift entries still to be visited. The test and
  // decrement in one expression keep the unsigned index from going below zero inside the loop.
  for (size_t i = indexes.Count(); i-- > 0;)
    if ((indexes.Items(i).Options & ixPrimary) == 0) indexes.Delete(i);
  indexes.Add("ByStadNaam", "Stad;Naam", ixCaseInsensitive, 0);
  t.AlterTable(0, 0, 0, 0, false, "", "", 512, -1, "", nullptr, "", "", true);
  t.IndexDefs().Update();
  ASSERT_EQ(t.IndexDefs().Count(), 2u);
  EXPECT_EQ(t.IndexDefs().Items(1).Name, "ByStadNaam");
  // With no passwords left, the open below succeeds only because the table is no longer encrypted.
  session->RemoveAllPasswords();
  t.SetIndexName("ByStadNaam");
  t.Open();
  EXPECT_EQ(Column(t, "Nr"), (std::vector<std::string>{"1", "2"}));
  t.Close();
  // A dropped field loses data: refused without OnDataLost, asked with it.
  fields.Update();
  fields.Delete(size_t(fields.IndexOf("Stad")));
  indexes.Update();
  // This index is built on Stad, so it goes together with the field.
  indexes.Delete(size_t(indexes.IndexOf("ByStadNaam")));
  EXPECT_NE(DataSetEngineCode([&] {
              t.AlterTable(0, 0, 0, 0, false, "", "", 512, -1, "", nullptr, "", "", true);
            }),
            0);
  std::vector<TDataLossCause> causes;
  // Setting go allows the loss, and stopAsking prevents further questions. The call is the same
  // one that was refused above, and the recorded list shows that the handler was asked once.
  t.OnDataLost = [&](TKluisTable&, TDataLossCause cause, const std::string& context, bool& go,
                     bool& stopAsking) {
    causes.push_back(cause);
    EXPECT_EQ(context, "Stad");
    go = true;
    stopAsking = true;
  };
  t.AlterTable(0, 0, 0, 0, false, "", "", 512, -1, "", nullptr, "", "", true);
  EXPECT_EQ(causes, std::vector<TDataLossCause>{dlFieldDeleted});
  // The index still selected here was dropped with the field, so the name is cleared before
  // opening.
  t.SetIndexName("");
  t.Open();
  EXPECT_EQ(t.FindField("Stad"), nullptr);
  EXPECT_EQ(t.RecordCount(), 2);
}

}  // namespace
