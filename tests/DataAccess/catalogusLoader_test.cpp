// The fixed catalogue lists read from the demo databases into the session,
// and rows with unknown references reported and skipped.
#include "DataAccess/catalogusLoaderU.h"

#include "dataAccessFixture.h"
#include "testSessionCatalogus.h"

namespace {

class CatalogusLoaderTest : public TDataAccessTest {
 protected:
  CatalogusLoaderTest() : TDataAccessTest(true), oldSession_(gSessionData) {
    gSessionData = &catalogus;
  }
  ~CatalogusLoaderTest() override { gSessionData = oldSession_; }

  TTestSessionCatalogus catalogus;

 private:
  TBaseSessionData* oldSession_;
};

TEST_F(CatalogusLoaderTest, TheDemoCatalogueLoadsEveryListWithoutAMessage) {
  TKluisData& data = Open();
  LoadCatalogusLijsten(data, catalogus);
  // Only the unit handler speaks: the demo's conversion table names units it
  // does not have.
  for (const std::string& m : ui.CallsOf("ShowMessage"))
    EXPECT_TRUE(m.rfind("Kan de eenheid ", 0) == 0 || m.rfind("De standaard lengte", 0) == 0) << m;
  EXPECT_EQ(catalogus.OndergrondCount(), 3);
  EXPECT_EQ(catalogus.GetOndergrondById(2)->GetName(), "Steen");
  EXPECT_EQ(catalogus.GetBewerkingSoortById(3)->GetName(), "Aflakken");
  EXPECT_EQ(catalogus.BewerkingCount(), 6);
  TBewerking* aflakken = catalogus.GetBewerkingById(103);
  ASSERT_NE(aflakken, nullptr);
  EXPECT_EQ(aflakken->GetBewerkingSubtype(), catalogus.GetBewerkingSubtypeById(2));
  EXPECT_EQ(aflakken->GetOndergrond(), catalogus.GetOndergrondById(1));
  EXPECT_GT(catalogus.BouwdeelCount(), 0);
  EXPECT_NE(catalogus.GetBouwdeelById(catalogus.GetBouwdeel(0)->GetID()), nullptr);
  EXPECT_EQ(catalogus.GetFormuleById(3)->GetResultClass(), TOppervlakteAfmeting::StaticClass());
  EXPECT_EQ(catalogus.GetEenheidById(3)->GetName(), "cm");
  EXPECT_EQ(catalogus.FindEenheidByName("CM"), catalogus.GetEenheidById(3));
  EXPECT_EQ(catalogus.GetHoofdArtikelGroepById(9)->GetArtikelKlasse(), TRuit::StaticClass());
  for (TArtikelGroep* g : catalogus.ArtikelGroepen()) {
    EXPECT_NE(g->GetHoofdArtikelGroep(), nullptr) << g->GetID();
    EXPECT_NE(g->GetEenheid(), nullptr) << g->GetID();
  }
  ASSERT_EQ(catalogus.BtwCount(), 3);
  EXPECT_LT(catalogus.GetBtw(0)->GetPercentage(), catalogus.GetBtw(2)->GetPercentage());
  EXPECT_EQ(catalogus.GetBtw(2)->GetPercentage(), 21 * MoneyScale);
}

TEST_F(CatalogusLoaderTest, RowsWithUnknownReferencesGiveTheirMessageAndAreSkipped) {
  // Program rows are written through the test's own engine session: the
  // data layer writes zyl1 only in the data-entry mode.
  auto append = [&](const std::string& table, int id,
                    const std::vector<std::pair<std::string, int>>& ints) {
    auto t = Table(zyl1, table);
    t->Open();
    t->Append();
    t->FieldByName("id").SetAsInteger(id);
    for (const auto& [field, value] : ints)
      t->FieldByName(field).SetAsInteger(value);
    t->Post();
    t->Close();
  };
  append("subtypesVoorBouwdeelsoort", 9001,
         {{"BouwdeelSoortID", 77}, {"BouwdeelSoortSubtypeID", -1}, {"ondergrondID", 1}});
  const int zonderSubtype = 9002;
  append("subtypesVoorBouwdeelsoort", zonderSubtype,
         {{"BouwdeelSoortID", 1}, {"BouwdeelSoortSubtypeID", -1}, {"ondergrondID", 2}});
  const int bewerkingRij = 9003;
  append("SubtypesVoorBewerking", bewerkingRij,
         {{"bewerkingID", 1}, {"ondergrondID", 99}, {"bewerkingsubtypeID", 0}});
  const int formuleRij = 9004;
  append("formule", formuleRij, {{"Dimensie", 4}});
  TKluisData& data = Open();
  LoadCatalogusLijsten(data, catalogus);
  std::vector<std::string> loaderMessages;
  for (const std::string& m : ui.CallsOf("ShowMessage"))
    if (m.rfind("Kan de eenheid ", 0) != 0 && m.rfind("De standaard lengte", 0) != 0)
      loaderMessages.push_back(m);
  EXPECT_EQ(
      loaderMessages,
      (std::vector<std::string>{
          "Verkeerde ID van bouwdeelsoort: 77 in tabel subtypesVoorBouwdeelsoort",
          Format("Kan ondergrond met ID: 99 niet vind in SubtypesVoorBewerking. RecordID: %d.",
                 bewerkingRij),
          Format("Kan soort formule 4 bij formule met id: %d niet vinden", formuleRij)}));
  TBouwdeel* zonder = catalogus.GetBouwdeelById(zonderSubtype);
  ASSERT_NE(zonder, nullptr);
  EXPECT_EQ(zonder->GetBouwdeelSubtype(), nullptr);
  EXPECT_EQ(catalogus.GetFormuleById(formuleRij), nullptr);
  EXPECT_EQ(catalogus.GetBewerkingById(bewerkingRij), nullptr);
}

}  // namespace
