// Filters, FindRecord, Locate and Lookup: the same records through an index
// (the active one or a cloned cursor on another) and through a temporary
// filter.
#include <gtest/gtest.h>

#include "dataSetFixture.h"

namespace {

using Strings = std::vector<std::string>;

// Runs the same searches and filters over one fixed set of six records and expects the same
// answers whichever way the engine reaches them. Make builds those records with or without
// indexes. The first test runs a list of searches over both kinds of table, switching the active
// index in between. The others set filter texts, options and handlers and read the visible records
// back through Column. Expected values are the Nr values of the rows in Make, so changing a row
// there shifts them.
class LocateTest : public TDataSetTest {
 protected:
  // The same records in a table with indexes and in one without.
  TKluisTable& Make(const std::string& name, bool indexed) {
    // Without the indexes the table has no primary key either, so Locate finds no index to search
    // by.
    TKluisTable& t = Table(name);
    t.FieldDefs().Add("Nr", ftInteger, 0, true);
    t.FieldDefs().Add("Naam", ftString, 20);
    t.FieldDefs().Add("Stad", ftString, 20);
    t.FieldDefs().Add("Bedrag", ftBCD, 2);
    t.FieldDefs().Add("Datum", ftDate);
    if (indexed) {
      t.IndexDefs().Add("", "Nr", ixPrimary | ixUnique);
      t.IndexDefs().Add("ByNaam", "Naam", ixCaseInsensitive);
      t.IndexDefs().Add("ByStad", "Stad;Naam", 0);
    }
    t.CreateTable();
    t.Open();
    struct TRow {
      int nr;
      const char* naam;
      const char* stad;
      double bedrag;
      const char* datum;
    };
    // The rows carry the edge cases: Smit and smitse share a prefix but differ in case, 2 and 4
    // share Delft, 6 has an empty Stad, and 3, 5 and 6 have no Datum. Their order counts, as a
    // search gives the first match.
    for (const TRow& r : std::vector<TRow>{{1, "Jansen", "Breda", 10, "2024-01-02"},
                                           {2, "Smit", "Delft", 12.5, "2024-03-04"},
                                           {3, "smitse", "Assen", 0, ""},
                                           {4, "Kok", "Delft", 7.25, "2023-12-31"},
                                           {5, "Cas", "Emmen", 1, ""},
                                           {6, "Anna", "", 3, ""}}) {
      t.Append();
      t.FieldByName("Nr").SetAsInteger(r.nr);
      t.FieldByName("Naam").SetAsString(r.naam);
      t.FieldByName("Stad").SetAsString(r.stad);
      t.FieldByName("Bedrag").SetAsFloat(r.bedrag);
      t.FieldByName("Datum").SetAsString(r.datum);
      t.Post();
    }
    t.First();
    return t;
  }
};

TEST_F(LocateTest, BothPathsFindTheSameRecords) {
  TKluisTable& plain = Make("plain", false);
  TKluisTable& indexed = Make("indexed", true);
  struct TCase {
    const char* fields;
    std::vector<TFieldValue> values;
    uint8_t options;
    int nr;             // 0: not found
    const char* index;  // the active index that fits, or none
  };
  // With loPartialKey "Smi*" finds Smit (2) and "smi*" finds smitse (3), because case still
  // counts. "SMITS" matches the start of smitse without a star once case is ignored. Without
  // loPartialKey the star is an ordinary character, so "Smi*" finds nothing. A monostate searches
  // for null: on Stad it gives 6, on Datum 3, the first row without a date.
  const std::vector<TCase> cases = {
      {"Naam", {std::string("Smit")}, 0, 2, "Naam"},
      {"Naam", {std::string("SMIT")}, 0, 0, "Naam"},
      {"Naam", {std::string("smit")}, loCaseInsensitive, 2, "Naam"},
      {"Naam", {std::string("Smi*")}, loPartialKey, 2, "Naam"},
      {"Naam", {std::string("smi*")}, loPartialKey, 3, "Naam"},
      {"Naam", {std::string("SMITS")}, loPartialKey | loCaseInsensitive, 3, "Naam"},
      {"Naam", {std::string("sm")}, loPartialKey | loCaseInsensitive, 2, "Naam"},
      {"Naam", {std::string("Smi*")}, 0, 0, "Naam"},
      {"Naam", {std::string("Smi")}, 0, 0, "Naam"},
      {"Stad", {std::string("Emmen")}, 0, 5, "Stad;Naam"},
      {"Stad", {std::string("emmen")}, 0, 0, "Stad;Naam"},
      {"Stad", {std::string("emmen")}, loCaseInsensitive, 5, "Stad;Naam"},
      {"Stad;Naam", {std::string("Delft"), std::string("Kok")}, 0, 4, "Stad;Naam"},
      {"Stad;Naam", {std::string("Delft"), std::string("Sm*")}, loPartialKey, 2, "Stad;Naam"},
      {"Stad;Naam", {std::string("Delft"), std::string("S")}, 0, 0, "Stad;Naam"},
      {"Stad", {std::monostate{}}, 0, 6, "Stad;Naam"},
      {"Nr", {int64_t(4)}, 0, 4, "Nr"},
      {"Nr", {std::string("5")}, 0, 5, "Nr"},
      {"Nr", {int64_t(9)}, 0, 0, "Nr"},
      {"Bedrag", {7.25}, 0, 4, ""},
      {"Datum", {45293.0}, 0, 1, ""},  // 2024-01-02
      {"Datum", {std::monostate{}}, 0, 3, ""},
  };
  // Starts from the first record, so that a search does not depend on where the previous one
  // ended, and turns a miss into 0 to compare with the case's nr.
  auto run = [](TKluisTable& t, const TCase& c) {
    t.First();
    const bool found = t.Locate(c.fields, c.values, c.options);
    const int nr = found ? t.FieldByName("Nr").AsInteger() : 0;
    // Lookup is called without options, so only cases without options can be compared with it.
    // Element 0 is the Nr asked for in "Nr;Naam"; an empty result means not found.
    if (c.options == 0) {
      const std::vector<TFieldValue> looked = t.Lookup(c.fields, c.values, "Nr;Naam");
      EXPECT_EQ(looked.empty() ? 0 : int(std::get<int64_t>(looked.at(0))), nr) << c.fields;
    }
    return nr;
  };
  for (const TCase& c : cases) {
    const std::string what = std::string(c.fields) + " options " + std::to_string(c.options);
    // Through a temporary filter.
    EXPECT_EQ(run(plain, c), c.nr) << what << " (filter)";
    // Through a cloned cursor on another index (or the filter when none fits).
    indexed.SetIndexName(std::string(c.fields) == "Nr" ? "ByNaam" : "");
    // The empty index name selects the primary index on Nr. A search on Nr gets ByNaam instead, so
    // the active index does not fit the search here.
    EXPECT_EQ(run(indexed, c), c.nr) << what << " (other index)";
    // Through the active index.
    if (*c.index != 0) {
      // The case holds field names, not an index name. A search on Stad alone can still use
      // Stad;Naam, because Stad is its leading field.
      indexed.SetIndexFieldNames(c.index);
      EXPECT_EQ(run(indexed, c), c.nr) << what << " (active index)";
    }
    indexed.SetIndexFieldNames("");
  }
}

TEST_F(LocateTest, FiltersNarrowAndFindRecordSearchesThroughThem) {
  TKluisTable& t = Make("people", true);
  t.SetFilter("Stad = 'Delft'");
  EXPECT_EQ(Column(t, "Nr"), (Strings{"1", "2", "3", "4", "5", "6"}));  // not filtered yet
  t.SetFiltered(true);
  EXPECT_EQ(Column(t, "Nr"), (Strings{"2", "4"}));
  EXPECT_EQ(t.RecordCount(), 2);
  // A wrong text raises and leaves the filter as it was.
  EXPECT_EQ(DataSetEngineCode([&] { t.SetFilter("Stad = "); }), KLUIS_INVALIDFILTER);
  EXPECT_EQ(t.Filter(), "Stad = 'Delft'");
  EXPECT_EQ(t.RecordCount(), 2);
  // Filtered again moves to the first record.
  t.Last();
  t.SetFiltered(true);
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 2);
  // A Locate through a temporary filter keeps the dataset's own.
  EXPECT_TRUE(t.Locate("Naam", std::string("Kok"), 0));
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 4);
  EXPECT_FALSE(t.Locate("Naam", std::string("Jansen"), 0));
  EXPECT_FALSE(t.Locate("Nr", int64_t(1), 0));  // the primary index, but filtered out
  EXPECT_EQ(t.RecordCount(), 2);
  // Options of the filter text.
  t.SetFilter("Naam = 'SMIT*'");
  // The star compares by prefix, but case counts until foCaseInsensitive is set; then Smit and
  // smitse both match. With foNoPartialCompare the star is taken literally and matches no name.
  EXPECT_EQ(t.RecordCount(), 0);
  t.SetFilterOptions(foCaseInsensitive);
  EXPECT_EQ(Column(t, "Nr"), (Strings{"2", "3"}));
  t.SetFilterOptions(foCaseInsensitive | foNoPartialCompare);
  EXPECT_EQ(t.RecordCount(), 0);
  // A handler filter, after the text's.
  t.SetFilter("");
  t.SetOnFilterRecord(
      [](TDataSet& ds, bool& accept) { accept = ds.FieldByName("Nr").AsInteger() % 2 == 0; });
  EXPECT_EQ(Column(t, "Nr"), (Strings{"2", "4", "6"}));
  // A record must pass both filters: the text leaves 2 and 4, the handler accepts both, and 6
  // drops out for its empty Stad.
  t.SetFilter("Stad = 'Delft'");
  EXPECT_EQ(Column(t, "Nr"), (Strings{"2", "4"}));
  // Without Filtered, FindFirst and FindNext search through the filters.
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), 6);
  EXPECT_TRUE(t.FindFirst());
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 2);
  EXPECT_TRUE(t.FindNext());
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 4);
  // 4 is the last match. The failed search leaves the table on it.
  EXPECT_FALSE(t.FindNext());
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 4);
  EXPECT_TRUE(t.FindLast());
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 4);
  EXPECT_TRUE(t.FindPrior());
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 2);
  EXPECT_EQ(t.RecordCount(), 6);
}

TEST_F(LocateTest, AFilterHandlersExceptionGoesToTheHookAndFilteringGoesOn) {
  TKluisTable& t = Make("people", false);
  int reported = 0;
  SetApplicationExceptionHook([&](std::exception_ptr) { ++reported; });
  // For row 3 the throw comes before accept is assigned, so the row keeps the value accept came in
  // with and stays visible. Rows 1 and 2 fail the comparison.
  t.SetOnFilterRecord([](TDataSet& ds, bool& accept) {
    if (ds.FieldByName("Nr").AsInteger() == 3) throw EDatabaseError("kapot");
    accept = ds.FieldByName("Nr").AsInteger() > 2;
  });
  t.SetFiltered(true);
  EXPECT_EQ(Column(t, "Nr"), (Strings{"3", "4", "5", "6"}));
  // The hook refers to the local counter and is not tied to the table, so it is taken off before
  // the test ends.
  SetApplicationExceptionHook(nullptr);
  EXPECT_GE(reported, 1);
}

}  // namespace
