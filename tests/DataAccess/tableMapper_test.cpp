// Every table mapper's table and columns exist in the databases as the
// program lays them out, and a mapper's rows keep its columns and values in
// step.
#include <gtest/gtest.h>

#include <set>

#include "All/zylText.h"
#include "DataAccess/tableMapper.h"
#include "DataAccess/zylSchema.h"
#include "dataAccessFixture.h"

namespace {

// Adds nothing to TDataAccessTest; it only gives these tests a suite name of their own.
class TableMapperTest : public TDataAccessTest {};

TEST_F(TableMapperTest, EveryMappedColumnExistsInTheTablesTheProgramLaysOut) {
  // Checks both directions: each registered mapper against the databases, then a fixed list of
  // table names against the registered mappers. Names are lower-cased on both sides, so a
  // difference in case alone does not count as a missing table or column.
  const std::vector<const TMapperKolommen*>& mappers = AlleTableMappers();
  std::set<std::string> tabellen;
  for (const TMapperKolommen* mapper : mappers) {
    SCOPED_TRACE(mapper->tabel);
    tabellen.insert(LowerCaseText(mapper->tabel));
    // The data layer writes these tables in the user's database; the
    // catalogue items, the glass information and the wood weights also (or
    // only) in the program's, whose norm table is another one than the
    // user's.
    const bool programma =
        std::set<std::string>{"producent", "systeem",    "bewerkingenvoorsystemen",
                              "artikel",   "artprijs",   "rtftekst",
                              "glasinfo",  "houtzwaarte"}
            .count(LowerCaseText(mapper->tabel)) == 1;
    // Counts the databases in which this table was really looked up. Without it, a mapper whose
    // table is in neither schema would skip both rounds and pass unnoticed.
    int catalogi = 0;
    for (int catalogus : {kZyl1, kZyl2}) {
      if (FindSchemaTable(catalogus, mapper->tabel) == nullptr) continue;
      if (catalogus == kZyl1 && !programma) continue;
      ++catalogi;
      auto t = Table(catalogus == kZyl1 ? zyl1 : zyl2, mapper->tabel);
      // A table that cannot be opened ends the whole test here, so the mappers after it are not
      // checked; a missing column is only reported and the loop goes on.
      ASSERT_NO_THROW(t->Open());
      std::set<std::string> velden;
      for (size_t i = 0; i < t->Fields().Count(); ++i)
        velden.insert(LowerCaseText(t->Fields()[i].FieldName()));
      t->Close();
      for (const std::string& kolom : mapper->kolommen)
        EXPECT_EQ(velden.count(LowerCaseText(kolom)), 1u) << kolom << " in catalogus " << catalogus;
    }
    EXPECT_GT(catalogi, 0);
  }
  // The loop above sees only mappers that are registered, so one that drops out of
  // AlleTableMappers is noticed here. The names must be in lower case, as tabellen holds them that
  // way. A mapper that is not in this list still passes.
  for (const char* tabel : {"project",
                            "werkmateriaal",
                            "hoofdprojectdeel",
                            "projectdeel",
                            "projectdeelregel",
                            "prjdeelrglbouwdeel",
                            "prjdeelrglbewerkingen",
                            "prjdeelrgllossebewerkingen",
                            "concrartikel",
                            "sdprojectdeelregel",
                            "profiel",
                            "profielregel",
                            "norm",
                            "offertetoeslag",
                            "gebruikertoeslag",
                            "producent",
                            "systeem",
                            "bewerkingenvoorsystemen",
                            "artikel",
                            "artprijs",
                            "klant",
                            "personeel",
                            "btw",
                            "glasinfo",
                            "glasprofielregel",
                            "verbruikalgemeen",
                            "verbruikartikel",
                            "verbruikpersoneel",
                            "factuur",
                            "foto",
                            "rtftekst"})
    EXPECT_EQ(tabellen.count(tabel), 1u) << tabel;
}

// Row type for the mapper below; the sign of maat decides which extra column a row gets.
struct TDing {
  std::string naam;
  int maat = 0;
};

TEST_F(TableMapperTest, AnUpdateLeavesInsertOnlyColumnsAndExtraColumnsFollowTheFixedOnes) {
  const TTableMapper<TDing> mapper(
      "ding",
      {
          {"naam", [](TDing& d) -> TDbValue { return d.naam; }},
          {"toon", [](TDing&) -> TDbValue { return true; }, TKolomBij::invoegen},
      },
      [](TDing& d, TKolomBij, TDbRij& rij) {
        // The name and the value are added as a pair, since the two vectors are matched by index.
        // With maat 3 the row gets lengte, with 0 no extra column, and with -1 breedte, which is
        // missing from the mapper's list of extra columns.
        if (d.maat == 0) return;
        rij.names.push_back(d.maat > 0 ? "lengte" : "breedte");
        rij.values.push_back(d.maat);
      },
      {"lengte"});
  TDing ding{"kozijn", 3};
  // On insert both fixed columns come first, in the order declared, and the extra column lands at
  // index 2.
  TDbRij nieuw = mapper.Rij(ding, TKolomBij::invoegen);
  EXPECT_EQ(nieuw.names, (std::vector<std::string>{"naam", "toon", "lengte"}));
  ASSERT_EQ(nieuw.values.size(), 3u);
  EXPECT_EQ(std::get<std::string>(nieuw.values[0]), "kozijn");
  EXPECT_EQ(std::get<int>(nieuw.values[2]), 3);
  // Without the insert-only column toon, lengte moves up to index 1.
  EXPECT_EQ(mapper.Rij(ding, TKolomBij::altijd).names,
            (std::vector<std::string>{"naam", "lengte"}));
  // An extra column the mapper does not list is refused.
  ding.maat = -1;
  EXPECT_THROW(mapper.Rij(ding, TKolomBij::altijd), EZylAssertion);
}

}  // namespace
