// Creating, deleting and emptying tables, and the restructure definitions.
#include <gtest/gtest.h>

#include "dataSetFixture.h"
#include "dbengine/kluisCursor.h"

namespace {

class TableMaintenanceTest : public TDataSetTest {
 protected:
  // The index descriptors of a table, by slot, as the engine holds them.
  std::vector<TIndexDesc> Slots(const std::string& name) {
    TDataSession engine;
    TDataCursor c(engine.OpenDatabase("", folder.Dir()));
    c.SetTableName(name);
    c.Open();
    std::vector<TIndexDesc> out;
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
  t.IndexDefs().Add("idxB", "B", ixPrimary | ixUnique);
  t.CreateTable();
  EXPECT_EQ(t.IndexDefs().Items(0).Name, "idxB");
  const std::vector<TIndexDesc> slots = Slots("orders");
  ASSERT_EQ(slots.size(), 2u);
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
  t.SetExclusive(true);
  t.Open();
  t.EmptyTable();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_EQ(t.RecordCount(), 0);
  Fill(t, {{3, "C", "Z"}});
  t.Close();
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
  indexes.Delete(1);
  EXPECT_FALSE(indexes.Updated());
  indexes.Add("ByNaam2", "Naam;Stad", ixCaseInsensitive, 1);
  EXPECT_EQ(indexes.Count(), 3u);
  // Sizes are checked by type.
  for (auto [type, size] : std::vector<std::pair<TFieldType, uint16_t>>{
           {ftString, 0}, {ftString, 251}, {ftInteger, 4}, {ftBCD, 33}})
    EXPECT_EQ(DataSetError([&] { fields.Add(99, false, 0, "X", type, size, false); }),
              "Invalid field size");
  fields.Add(99, true, 0, "Eerste", ftString, 5, false);
  EXPECT_EQ(fields.Items(0).Name, "Eerste");
  // A change of the table's properties makes both lists read again.
  t.SetExclusive(true);
  t.SetTableName("people2");
  EXPECT_FALSE(fields.Updated());
  EXPECT_FALSE(indexes.Updated());
}

}  // namespace
