// The fixed catalogue lists read from the demo databases into the session,
// and rows with unknown references reported and skipped.
#include "DataAccess/catalogusLoaderU.h"

#include "DataAccess/zylSessionCatalogusU.h"
#include "dataAccessFixture.h"

namespace {

class CatalogusLoaderTest : public TDataAccessTest {
 protected:
  CatalogusLoaderTest() : TDataAccessTest(true), oldSession_(gSessionData) {
    gSessionData = &catalogus;
  }
  ~CatalogusLoaderTest() override { gSessionData = oldSession_; }

  TZylSessionCatalogus catalogus;

 private:
  TBaseSessionData* oldSession_;
};

TEST_F(CatalogusLoaderTest, TheDemoCatalogueLoadsEveryListWithoutAMessage) {
  TKluisData& data = Open();
  LoadCatalogusLijsten(data, catalogus);
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{});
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
  TKluisData& data = Open();
  int id = 0;
  data.InsertRecord(kZyl1, "subtypesVoorBouwdeelsoort",
                    {"BouwdeelSoortID", "BouwdeelSoortSubtypeID", "ondergrondID", "hernoembreedte"},
                    {77, -1, 1, false}, id);
  const int zonderSubtype = [&] {
    int i = 0;
    data.InsertRecord(kZyl1, "subtypesVoorBouwdeelsoort",
                      {"BouwdeelSoortID", "BouwdeelSoortSubtypeID", "ondergrondID",
                       "hernoembreedte"},
                      {1, -1, 2, false}, i);
    return i;
  }();
  data.InsertRecord(kZyl1, "SubtypesVoorBewerking",
                    {"bewerkingID", "ondergrondID", "bewerkingsubtypeID", "toon"},
                    {1, 99, 0, true}, id);
  const int bewerkingRij = id;
  data.InsertRecord(kZyl1, "formule", {"formule", "Dimensie", "defaultHA", "defaultBA", "toon"},
                    {std::string("A"), 4, 0, 0, true}, id);
  const int formuleRij = id;
  LoadCatalogusLijsten(data, catalogus);
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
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
