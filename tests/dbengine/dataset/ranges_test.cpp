// Key ranges and master/detail links of the table dataset.
#include <gtest/gtest.h>

#include "dataSetFixture.h"
#include "dbengine/dataset/dataLinks.h"

namespace {

using Strings = std::vector<std::string>;

// Limits a table to part of an index and checks which records remain. The range test sets limits
// directly, as whole keys or field by field. The master/detail tests let a second table set them:
// its current record supplies the key, and each step of the master moves the range of the detail.
// Expected lists follow the order of the active index, not the order in which the records were
// added.
class RangesTest : public TDataSetTest {
 protected:
  TKluisTable& People() {
    TKluisTable& t = MakePeople();
    Fill(t, {{1, "An", "Breda"},
             {2, "Bo", "Assen"},
             {3, "Cas", "Delft"},
             {4, "Dirk", "Breda"},
             {5, "Eva", "Delft"},
             {6, "Fay", "Zwolle"}});
    return t;
  }
};

TEST_F(RangesTest, RangesLimitTheRecordsOfTheIndex) {
  TKluisTable& t = People();
  t.SetIndexName("ByStad");
  t.SetRange({std::string("Breda")}, {std::string("Delft")});
  // ByStad sorts on Stad, then Naam: An and Dirk in Breda come before Cas and Eva in Delft.
  EXPECT_EQ(Column(t, "Nr"), (Strings{"1", "4", "3", "5"}));
  EXPECT_EQ(t.RecordCount(), 4);
  // Field by field, both key fields.
  t.SetRangeStart();
  t.FieldByName("Stad").SetAsString("Breda");
  t.FieldByName("Naam").SetAsString("B");
  t.SetRangeEnd();
  t.FieldByName("Stad").SetAsString("Delft");
  t.FieldByName("Naam").SetAsString("D");
  t.ApplyRange();
  // The range runs from Breda/B to Delft/D. An sorts before B and Eva after D, so Dirk and Cas
  // remain.
  EXPECT_EQ(Column(t, "Nr"), (Strings{"4", "3"}));
  // An open side.
  t.SetRange({std::string("Delft")}, {});
  EXPECT_EQ(Column(t, "Nr"), (Strings{"3", "5", "6"}));
  // A key edit that is cancelled leaves the range as it was.
  t.SetRangeStart();
  t.FieldByName("Stad").SetAsString("Zwolle");
  t.Cancel();
  t.ApplyRange();
  EXPECT_EQ(Column(t, "Nr"), (Strings{"3", "5", "6"}));
  t.CancelRange();
  EXPECT_EQ(t.RecordCount(), 6);
  // Changing the index lifts the range.
  t.SetRange({std::string("Zwolle")}, {std::string("Zwolle")});
  EXPECT_EQ(t.RecordCount(), 1);
  t.SetIndexName("");
  EXPECT_EQ(t.RecordCount(), 6);
  // The primary index, now active, has one field, so a second key value has no field to go to.
  EXPECT_EQ(DataSetError([&] {
              t.SetRange({int64_t(1), int64_t(2)}, {});
            }),
            "Field index out of range.");
}

class MasterDetailTest : public RangesTest {
 protected:
  // Cities as a master with a non-unique column of their own order.
  TKluisTable& Cities() {
    TKluisTable& c = Table("cities");
    c.FieldDefs().Add("Id", ftInteger, 0, true);
    c.FieldDefs().Add("Stad", ftString, 20);
    c.IndexDefs().Add("", "Id", ixPrimary | ixUnique);
    c.CreateTable();
    c.Open();
    int id = 0;
    // Breda comes twice, so that one step of the master keeps the same key.
    for (const char* s : {"Assen", "Breda", "Breda", "Delft", "Emmen"}) {
      c.Append();
      c.FieldByName("Id").SetAsInteger(++id);
      c.FieldByName("Stad").SetAsString(s);
      c.Post();
    }
    c.First();
    return c;
  }
  // Destroyed before the tables, because members of a derived class go before those of its base.
  TDataSource source;
};

TEST_F(MasterDetailTest, TheDetailFollowsItsMaster) {
  TKluisTable& detail = People();
  TKluisTable& master = Cities();
  source.SetDataSet(&master);
  detail.SetIndexName("ByStad");
  detail.SetMasterSource(&source);
  // Stad is linked to the leading field of ByStad.
  detail.SetMasterFields("Stad");
  EXPECT_EQ(Column(detail, "Nr"), (Strings{"2"}));
  master.Next();
  EXPECT_EQ(Column(detail, "Nr"), (Strings{"1", "4"}));
  // The same key again: the range stays and the detail does not move.
  detail.Last();
  // Set up after the move to the last record, so that move is not counted.
  int scrolls = 0;
  detail.AfterScroll = [&](TDataSet&) { ++scrolls; };
  master.Next();
  EXPECT_EQ(scrolls, 0);
  EXPECT_EQ(detail.FieldByName("Nr").AsInteger(), 4);
  detail.AfterScroll = nullptr;
  master.Next();
  EXPECT_EQ(Column(detail, "Nr"), (Strings{"3", "5"}));
  // A new detail record takes the master's values.
  detail.Append();
  EXPECT_EQ(detail.FieldByName("Stad").AsString(), "Delft");
  detail.FieldByName("Nr").SetAsInteger(7);
  detail.FieldByName("Naam").SetAsString("Gijs");
  detail.Post();
  // Gijs sorts after Cas and Eva within Delft.
  EXPECT_EQ(Column(detail, "Nr"), (Strings{"3", "5", "7"}));
  master.Next();
  EXPECT_TRUE(detail.IsEmpty());
  std::vector<TField*> masterFields, detailFields;
  detail.GetDetailLinkFields(masterFields, detailFields);
  ASSERT_EQ(masterFields.size(), 1u);
  EXPECT_EQ(masterFields[0]->FieldName(), "Stad");
  // The detail side lists both fields of ByStad, though the master links only one.
  ASSERT_EQ(detailFields.size(), 2u);
  EXPECT_EQ(detailFields[1]->FieldName(), "Naam");
  // Without the master the range goes.
  master.Close();
  // The six people plus Gijs.
  EXPECT_EQ(detail.RecordCount(), 7);
}

TEST_F(MasterDetailTest, LinksWithoutFieldsOrInACircleAreRefusedOrIgnored) {
  TKluisTable& detail = People();
  TKluisTable& master = Cities();
  source.SetDataSet(&master);
  detail.SetIndexName("ByStad");
  detail.SetMasterSource(&source);
  EXPECT_EQ(detail.RecordCount(), 6);  // no master fields: no range
  TDataSource detailSource;
  detailSource.SetDataSet(&detail);
  // The detail already follows master, so this link would close the circle.
  EXPECT_EQ(DataSetError([&] { master.SetMasterSource(&detailSource); }),
            "Circular data links are not allowed.");
  EXPECT_EQ(DataSetError([&] { detail.SetMasterSource(&detailSource); }),
            "Circular data links are not allowed.");
  detail.SetMasterSource(nullptr);
}

}  // namespace
