// Glass information, the NEN wind-pressure table and glass-profile lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "All/XStringList.h"
#include "businessRecordsFixture.h"
#include "classes/Glas/glasNenTableU.h"
#include "classes/Glas/glasProfielU.h"
#include "classes/Glas/ruitU.h"
#include "classes/profielU.h"

namespace {

// Each test writes rows or fills objects, calls the data layer through TKluisData, and compares
// the resulting objects with the messages and progress recorded on the way. OpenMetRuiten prepares
// the catalogue for tests that need panes, while NenRij adds wind-pressure rows to zyl1. After
// OpenMetRuiten, ruiten[0] is article 306 and ruiten[1] is article 307; the tests rely on that
// order.
class GlasTest : public TBusinessRecordsTest {
 protected:
  // The insulation classes and the demo's two panes.
  TKluisData& OpenMetRuiten() {
    TKluisData& d = Open();
    // The classes go into the catalogue itself, since later checks compare a pane's class by
    // pointer with what GetIsolatieKlasseById returns.
    d.LoadIsolatieKlassen(catalogus.IsolatieKlassen());
    for (int id : {306, 307})
      ruiten.push_back(NieuweRuit(id));
    return d;
  }
  TRuit* NieuweRuit(int id) {
    // The pane is handed to the catalogue through AddArtikel. The returned pointer is only for
    // further use by the test, which does not delete it.
    auto* r = new TRuit(id, true);
    r->SetName("ruit " + std::to_string(id));
    catalogus.AddArtikel(r, nullptr, true);
    return r;
  }
  // One NEN row (values per column given, the rest 0) and its key.
  void NenRij(int id, const std::map<std::string, std::string>& waarden, int regio, int hoogte) {
    // The id links the two rows: it is the ID in WindDrukGlas and both id and windDrukID in
    // Winddruk. A test therefore needs a different id for each call.
    std::map<std::string, std::string> row = waarden;
    row["ID"] = std::to_string(id);
    row["winddruk"] = std::to_string(id * 100);
    // The table's primary index is on this column: one value per row.
    if (row.count("S24_12_8") == 0) row["S24_12_8"] = std::to_string(id);
    AddRow(zyl1, "WindDrukGlas", row);
    AddRow(zyl1, "Winddruk",
           {{"id", std::to_string(id)},
            {"hoogte", std::to_string(hoogte)},
            {"bebouwd", "True"},
            {"regio", std::to_string(regio)},
            {"windDrukID", std::to_string(id)}});
  }

  std::vector<TRuit*> ruiten;
};

TEST_F(GlasTest, NenColumnsBecomeBuildUpCodesInTheOrderOfTheirNames) {
  TKluisData& d = Open();
  TXStringList codes;
  d.LoadNenGlasCodes(codes);
  // The number after the first S is the index, so 00 to 26 make 27 codes. In the rest of the name
  // an underscore becomes a dash, S a slash and X a point: S01_3S3X1 gives 3/3.1 at index 1.
  ASSERT_EQ(codes.Count(), 27);
  // S00_3X0, S01_3S3X1, S02_4, S03_4_4, ... S24_12_8, S25_12_10, S26_12_12:
  // double glazing is named by its two leaves, without cavity.
  const std::pair<int, std::string> cases[] = {{0, "3.0"},   {1, "3/3.1"}, {2, "4"},   {3, "4-4"},
                                               {4, "4/4.1"}, {19, "10.6"}, {24, "12-8"}, {26, "12-12"}};
  for (const auto& [i, code] : cases)
    EXPECT_EQ(codes[i], code) << i;
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{});
}

TEST(NenGlasCode, TwoLeavesWithoutCavityNameAStandardPane) {
  const struct {
    const char* code;
    bool goed;
    const char* melding;
  } cases[] = {
      {"12-8", true, ""},
      {"4 - 4", true, ""},
      {"3/3.1", true, ""},
      {"4-15-4", true, ""},
      {"4x-4", false, "x is een ongeldig teken"},
      {"4-", false, "Lege code"},
      {"4.-4", false, "De . voor het aantal folies moet gevolgd worden door een getal"},
  };
  // The message string is new for each case, so an accepted code must leave it empty. Spaces
  // around the dash are accepted, but a dash with nothing after it counts as an empty code.
  for (const auto& c : cases) {
    std::string melding;
    EXPECT_EQ(TNENRuit::CheckNENCode(c.code, melding), c.goed) << c.code;
    EXPECT_EQ(melding, c.melding) << c.code;
  }
}

TEST_F(GlasTest, TheNenTableHoldsARowPerWindPressureAndItsKeys) {
  TKluisData& d = Open();
  NenRij(1, {{"S02_4", "1.25"}, {"S24_12_8", "3.123456"}}, 1, 10);
  NenRij(2, {{"S02_4", "0.5"}}, 1, 20);
  TGlasNenTable tabel;
  d.LoadGlasNenTabel(tabel);
  ASSERT_EQ(tabel.AantalNENRuiten(), 27);
  EXPECT_EQ(tabel.GetNENRuit(2)->GetCode(), "4");
  // Column 24 is S24_12_8, so its pane has two leaves. Leaves count from 0, which makes leaf 1 the
  // one with code 8.
  TRuit* dubbel = tabel.GetNENRuit(24);
  EXPECT_EQ(dubbel->GetCode(), "12-8");
  ASSERT_EQ(dubbel->AantalBladen(), 2);
  EXPECT_EQ(dubbel->GetBlad(1)->TGlasBlad::GetCode(), "8");
  // The stored heights for this region are 10 and 20. Height 15 has no row of its own and gets the
  // next higher one, row 2, not the nearer-sounding lower row.
  TGlasNenRow* rij = tabel.FindRij(1, true, 15);
  ASSERT_NE(rij, nullptr);
  EXPECT_EQ(rij->GetID(), 2);
  // GetRij takes the row's id, not its position: 1 gives the row whose S02_4 is 1.25.
  TGlasNenRow* eerste = tabel.GetRij(1);
  ASSERT_NE(eerste, nullptr);
  EXPECT_FLOAT_EQ(eerste->GetMaxOppervlak(2), 1.25f);
  // Read as currency: four decimals.
  EXPECT_FLOAT_EQ(eerste->GetMaxOppervlak(24), 3.1235f);
  // Both keys belong to region 1. Another region gives null rather than a row from a region that
  // does exist.
  EXPECT_EQ(tabel.FindRij(2, true, 10), nullptr);
}

TEST_F(GlasTest, GlassInformationLoadsWithItsMessagesAndProgress) {
  TKluisData& d = OpenMetRuiten();
  // The demo's pane 306 names insulation class 0, which does not exist.
  std::vector<std::pair<std::string, int>> progress;
  d.LoadAllGlasInfo(10, 30, [&](const std::string& t, int p) { progress.emplace_back(t, p); });
  EXPECT_EQ(ruiten[0]->GetCode(), "4");
  // Although the stored class id is 0, the pane ends up with class 1; the message expected below
  // is the only trace of the unknown class.
  EXPECT_EQ(ruiten[0]->GetIsolatieKlasse(), catalogus.GetIsolatieKlasseById(1));
  EXPECT_FLOAT_EQ(ruiten[0]->GetUwaarde(), 5.8f);
  EXPECT_EQ(ruiten[1]->GetCode(), "4-15-4");
  EXPECT_EQ(ruiten[1]->GetIsolatieKlasse(), catalogus.GetIsolatieKlasseById(2));
  // Text() closes every line with a line break, so even a single synonym ends in one.
  EXPECT_EQ(ruiten[1]->GetSynoniemen().Text(), "4/15/4" + std::string(LineBreak));
  EXPECT_FALSE(ruiten[1]->NeedsSaving());
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            std::vector<std::string>{
                "Kan bij glas met ID: 306 en code 4 de isolatieklasse met ID 0 niet laden"});
  // Two panes are too few for a progress report, so the callback is not called at all.
  EXPECT_TRUE(progress.empty());

  // 250 panes report twice; a row of an article that is no pane, and one of
  // no article, are reported and skipped.
  for (int i = 0; i < 248; ++i) {
    // The ids run from 5000 to 5247 and the glasInfo ids from 100 to 347, clear of the 6000 and
    // 900 numbers used below. With the demo's two panes this makes 250.
    const int id = 5000 + i;
    NieuweRuit(id);
    AddRow(zyl1, "glasInfo",
           {{"id", std::to_string(100 + i)},
            {"artikelID", std::to_string(id)},
            {"code", "4"},
            {"isolatieklasse", "1"},
            {"Uwaarde", "5"}});
  }
  catalogus.AddArtikel(new TArtikel(6000, true), nullptr, true);
  AddRow(zyl1, "glasInfo", {{"id", "900"}, {"artikelID", "6000"}, {"code", "4"}});
  AddRow(zyl1, "glasInfo", {{"id", "901"}, {"artikelID", "6001"}, {"code", "4"}});
  ui.calls.clear();
  progress.clear();
  // The whole table is read again, so the message about pane 306 returns, ahead of those for the
  // two added rows.
  d.LoadAllGlasInfo(10, 30, [&](const std::string& t, int p) { progress.emplace_back(t, p); });
  EXPECT_EQ(progress,
            (std::vector<std::pair<std::string, int>>{{"Initialiseren glasinformatie", 10},
                                                      {"Initialiseren glasinformatie", 11}}));
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            (std::vector<std::string>{
                "Kan bij glas met ID: 306 en code 4 de isolatieklasse met ID 0 niet laden",
                "Glasinfo met ID: 900 verwijst naar artikel(6000) dat geen glas is",
                "kan artikel met id: 6001 niet vinden bij glasinfo met id: 901"}));
}

TEST_F(GlasTest, UpdatedGlassInformationReadsBack) {
  TKluisData& d = OpenMetRuiten();
  TRuit& ruit = *ruiten[1];
  d.LoadGlasInfo(ruit);
  ruit.SetCode("4-16-4");
  ruit.SetIsolatieKlasse(catalogus.GetIsolatieKlasseById(1));
  ruit.SetUwaarde(1.25f);
  TXStringList synoniemen;
  synoniemen.SetText("HR 4-16-4\nDubbel");
  ruit.SetSynoniemen(synoniemen);
  d.UpdateGlasInfo(ruit);

  // This pane has the same id but is a separate object outside the catalogue, so what it holds can
  // only come from the stored row.
  TRuit back(307, true);
  d.LoadGlasInfo(back);
  EXPECT_EQ(back.GetCode(), "4-16-4");
  EXPECT_EQ(back.GetIsolatieKlasse(), catalogus.GetIsolatieKlasseById(1));
  EXPECT_FLOAT_EQ(back.GetUwaarde(), 1.25f);
  EXPECT_EQ(back.GetSynoniemen().Count(), 2);

  // An article without a glasInfo row leads to a message, not to an exception.
  TRuit zonder(999, true);
  d.LoadGlasInfo(zonder);
  EXPECT_EQ(ui.CallsOf("ShowMessage").back(), "kan glasinfo van artikel met ID: 999 niet laden");
}

TEST_F(GlasTest, GlassProfileLinesAfterAnUnknownWindPressureStillLoad) {
  TKluisData& d = OpenMetRuiten();
  NenRij(1, {}, 1, 10);
  NenRij(2, {}, 1, 20);
  // The lines refer to rows of the catalogue's own wind-pressure table, so it must be filled
  // before GetRij is used below.
  catalogus.GetGlasNenTable()->Laad();
  ui.calls.clear();
  Tprofiel profiel(1, true);
  TGlasProfiel& glas = *profiel.GetGlasProfiel();
  TGlasNenTable& tabel = *catalogus.GetGlasNenTable();
  struct Case {
    int winddruk;
    TRuit* ruit;
  } cases[] = {{1, ruiten[0]}, {2, ruiten[1]}, {2, ruiten[0]}};
  std::vector<int> ids;
  for (const Case& c : cases) {
    TGlasProfielregel regel(-1, true);
    regel.SetGlasProfiel(&glas);
    regel.SetRuit(c.ruit);
    regel.SetWinddruk(tabel.GetRij(c.winddruk));
    regel.SetNormglasCode("4");
    d.SaveNewGlasProfielRegel(regel);
    EXPECT_FALSE(regel.NeedsSaving());
    ids.push_back(regel.GetID());
    // Room for a line between the first and the second.
    if (ids.size() == 1) next = 1010;
    // The third line is changed after it was first saved; reading back 4-4 at index 2 proves the
    // update reached its row.
    if (ids.size() == 3) {
      regel.SetNormglasCode("4-4");
      d.UpdateGlasProfielRegel(regel);
    }
  }
  // A line between them names a wind pressure the table does not have.
  AddRow(zyl2, "glasProfielRegel",
         {{"id", "1005"},
          {"profiel", "1"},
          {"winddrukID", "9"},
          {"normglascode", "4"},
          {"Ruit", "306"}});

  // A new profile object with the same id has no lines in memory, so LaadRegels must fetch them.
  // Row 1005 is skipped with a message and the lines after it still load.
  Tprofiel gelezen(1, true);
  gelezen.GetGlasProfiel()->LaadRegels();
  ASSERT_EQ(gelezen.GetGlasProfiel()->AantalRegels(), 3);
  EXPECT_EQ(gelezen.GetGlasProfiel()->GetRegel(2)->GetNormglasCode(), "4-4");
  EXPECT_EQ(
      ui.CallsOf("ShowMessage"),
      std::vector<std::string>{
          "Onbekende winddruk met id 9 bij het lezen van het glasprofiel (regel met id 1005)"});

  // Deleting works on the stored rows, not on the loaded lines: the count is 4 because row 1005
  // goes too, although it never became a line.
  EXPECT_EQ(d.DeleteGlasProfielRegelsVan(glas), 4);
  EXPECT_EQ(RowCount(zyl2, "glasProfielRegel"), 0);
}

TEST_F(GlasTest, InsulationClassesComeFromTheProgramCatalogue) {
  TKluisData& d = Open();
  TIsolatieKlasseListO klassen;
  d.LoadIsolatieKlassen(klassen);
  ASSERT_EQ(klassen.Count(), 2);
  EXPECT_EQ(klassen.Get(1)->GetName(), "HR++");
}

}  // namespace
