// Articles and prices of both catalogues: loading with the merge of user
// copies, copy-on-write saving, rereading, and rows with unknown references.
#include <filesystem>

#include "DataAccess/catalogusLoaderU.h"
#include "catalogusFixture.h"
#include "catalogusRijen.h"
#include "classes/dutchCollation.h"
#include "classes/progressInfoU.h"

namespace {

class ArtikelLoaderTest : public TCatalogusTest {
 protected:
  // Every list read into the session given, which becomes the global one.
  void LaadCatalogus(TTestSessionCatalogus& c) {
    // The roles are global, so the session loaded last is the one in force. A test that loads a
    // second, local session has to set them back before that session is destroyed.
    gSessionRoles = SessionRolesOf(c);
    // As a settings file that has been saved once holds it.
    c.SetStandaardLengteEenheidId(2);
    // The data layer is opened at the first call only. A second session in the same test therefore
    // reads the same tables, including what the first one saved.
    LoadCatalogusLijsten(data ? *data : Open(), c);
  }
  // Puts a row in the table without going through the saving code. Tests call it before
  // LaadCatalogus, so that the row is there when the lists are read.
  void Rij(const std::string& folderPath, const std::string& table, const TRijVelden& row) {
    AppendCatalogusRij(session->SessionName(), folderPath, table, {row});
  }
  // The fields of the single row with that id.
  TRijWaarde Veld(const std::string& folderPath, const std::string& table, int id,
                  const std::string& field) {
    auto t = Table(folderPath, table);
    t->Open();
    // Keeps its default value when no row has the id, so a comparison with a real value then
    // fails. Should two rows share the id, the last one read wins.
    TRijWaarde answer;
    for (t->First(); !t->Eof(); t->Next())
      if (t->FieldByName("id").AsInteger() == id) {
        TField& f = t->FieldByName(field);
        // The column type decides which kind of value comes back, and the expected value has to be
        // of the same kind: 15.0 for inkoop, but 302 without a decimal point for progID. Types
        // other than float and integer are read as text.
        if (f.DataType() == ftFloat)
          answer = f.AsFloat();
        else if (f.DataType() == ftInteger)
          answer = f.AsInteger();
        else
          answer = f.AsString();
      }
    t->Close();
    return answer;
  }
  // Messages pile up over all loads in a test, until ui.calls is cleared.
  std::vector<std::string> Meldingen() const { return ui.CallsOf("ShowMessage"); }
};

TEST_F(ArtikelLoaderTest, TheDemoArticlesLoadWithTheirPricesSuppliersAndPackaging) {
  LaadCatalogus(catalogus);
  EXPECT_EQ(Meldingen(), std::vector<std::string>{});
  ASSERT_EQ(catalogus.ArtikelCount(), 7);
  EXPECT_TRUE(catalogus.ArtikelIndexValid());
  EXPECT_EQ(catalogus.ArtikelPrijzen().Count(), 7);
  TArtikel* lak = catalogus.GetArtikelById(302);
  ASSERT_NE(lak, nullptr);
  EXPECT_TRUE(lak->IsProgramItem());
  // Filling the fields during loading must not mark the article as changed, or the next save would
  // write a user copy of an untouched program article.
  EXPECT_FALSE(lak->NeedsSaving());
  EXPECT_EQ(lak->GetCode(), "LAK-HG");
  EXPECT_EQ(lak->GetArtikelGroep(), catalogus.GetArtikelGroepById(122));
  EXPECT_EQ(lak->GetGlans(), catalogus.GetGlansById(1));
  EXPECT_EQ(lak->GetProducent(), catalogus.GetProducentById(1));
  TArtikelPrijs* prijs = lak->GetPrijs();
  // The price reached through the article and the one found by id must be the same object, not two
  // equal ones; otherwise a change through one would not be seen through the other.
  ASSERT_EQ(prijs, catalogus.GetArtikelPrijsById(502));
  EXPECT_EQ(prijs->GetOwner(), lak);
  // Amounts are integers scaled by MoneyScale: the stored 14.5 becomes 145000, so the scale is
  // 10000.
  EXPECT_EQ(prijs->GetPrijs(PrijsInkoop), 145000);
  EXPECT_EQ(prijs->GetPercVerkoop(), 35 * MoneyScale);
  EXPECT_EQ(DateToYMDText(prijs->GetPrijsDatum()), "20260101");
  ASSERT_TRUE(lak->HeeftVerpakking());
  EXPECT_EQ(lak->GetVerpakking()->GetGrootte(), 0.75);
  EXPECT_EQ(lak->GetVerpakking()->GetSoort(), catalogus.GetVerpakkingSoortById(1));
  // rfind with start position 0 can match only at the beginning, so this tests how the description
  // starts.
  EXPECT_EQ(lak->GetOmschrijving().rfind("Lakverf, hoogglans.", 0), 0u);
  // Kind 0 is no packaging; group 190's main group 9 makes panes.
  EXPECT_FALSE(catalogus.GetArtikelById(304)->HeeftVerpakking());
  EXPECT_TRUE(catalogus.GetArtikelById(306)->InheritsFrom(TRuit::StaticClass()));
  // Sorted by name, the list and each group's own.
  for (int i = 1; i < catalogus.ArtikelCount(); ++i)
    EXPECT_LE(
        CompareNamesNl(catalogus.GetArtikel(i - 1)->GetName(), catalogus.GetArtikel(i)->GetName()),
        0);
  EXPECT_EQ(catalogus.GetArtikelGroepById(122)->AantalArtikelen(), 1);
}

TEST_F(ArtikelLoaderTest, AChangedProgramArticleAndPriceBecomeOneUserRowEachMergedBackAtLoad) {
  LaadCatalogus(catalogus);
  TArtikel* lak = catalogus.GetArtikelById(302);
  ASSERT_NE(lak, nullptr);
  const std::string omschrijving = lak->GetOmschrijving();
  // Saved twice: the first save makes the user rows, the second updates them.
  lak->SetName("Kwast lak eigen");
  lak->GetPrijs()->SetPrijs(PrijsInkoop, 15 * MoneyScale);
  // One update of the article also saves its price, which is why both tables are checked below
  // after calls on the article alone.
  lak->update();
  lak->SetKleur("creme");
  lak->GetPrijs()->SetPercVerkoop(40 * MoneyScale);
  lak->update();

  // In memory the article keeps the program's id 302 although its values now live in a user row.
  // GetUserId gives the id of that row, and progID in the row points back to 302.
  EXPECT_EQ(lak->GetID(), 302);
  EXPECT_TRUE(lak->IsChangedProgramItem());
  TArtikelPrijs* prijs = lak->GetPrijs();
  EXPECT_EQ(prijs->GetID(), 502);
  EXPECT_TRUE(prijs->IsChangedProgramItem());
  // One row after two saves shows that the second updated the copy. A second row with progID 302
  // would leave it open which of them counts at loading.
  ASSERT_EQ(RowCount(zyl2, "artikel"), 1);
  ASSERT_EQ(RowCount(zyl2, "artPrijs"), 1);
  const int rij = lak->GetUserId();
  EXPECT_EQ(Veld(zyl2, "artikel", rij, "progID"), TRijWaarde(302));
  EXPECT_EQ(Veld(zyl2, "artikel", rij, "NAAM"), TRijWaarde(std::string("Kwast lak eigen")));
  EXPECT_EQ(Veld(zyl2, "artikel", rij, "kleur"), TRijWaarde(std::string("creme")));
  // The copy refers to the price by the program's id 502, not by the id of the user's price row,
  // so the reference still holds if the price copy is removed.
  EXPECT_EQ(Veld(zyl2, "artikel", rij, "prijs"), TRijWaarde(502));
  // The program's description goes with the copy.
  EXPECT_EQ(Veld(zyl2, "artikel", rij, "omschrijving"), TRijWaarde(omschrijving));
  const int prijsRij = prijs->GetUserId();
  EXPECT_EQ(Veld(zyl2, "artPrijs", prijsRij, "progID"), TRijWaarde(502));
  // The table holds the plain amount 15.0, while the object holds 15 * MoneyScale. Scaling happens
  // on the way in and out.
  EXPECT_EQ(Veld(zyl2, "artPrijs", prijsRij, "inkoop"), TRijWaarde(15.0));
  EXPECT_EQ(Veld(zyl2, "artPrijs", prijsRij, "percVerkoop"), TRijWaarde(40.0));
  // The program catalogue keeps its own name and price; the later reset depends on finding them
  // here.
  EXPECT_EQ(Veld(zyl1, "artikel", 302, "NAAM"), TRijWaarde(std::string("Kwast lak hoogglans wit")));
  EXPECT_EQ(Veld(zyl1, "artPrijs", 502, "inkoop"), TRijWaarde(14.5));

  // A fresh session has nothing in memory, so whatever it shows of the changes must come from the
  // merge of the two catalogues.
  TTestSessionCatalogus tweede;
  LaadCatalogus(tweede);
  EXPECT_EQ(Meldingen(), std::vector<std::string>{});
  // Still seven of each: a copy takes the place of its program row and is not added beside it.
  EXPECT_EQ(tweede.ArtikelCount(), 7);
  EXPECT_EQ(tweede.ArtikelPrijzen().Count(), 7);
  TArtikel* merged = tweede.GetArtikelById(302);
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(merged->IsChangedProgramItem());
  EXPECT_EQ(merged->GetUserId(), rij);
  EXPECT_EQ(merged->GetName(), "Kwast lak eigen");
  EXPECT_EQ(merged->GetKleur(), "creme");
  EXPECT_EQ(merged->GetOmschrijving(), omschrijving);
  EXPECT_EQ(merged->GetVerpakking()->GetGrootte(), 0.75);
  EXPECT_FALSE(merged->NeedsSaving());
  TArtikelPrijs* mergedPrijs = merged->GetPrijs();
  ASSERT_EQ(mergedPrijs, tweede.GetArtikelPrijsById(502));
  EXPECT_EQ(mergedPrijs->GetOwner(), merged);
  EXPECT_TRUE(mergedPrijs->IsChangedProgramItem());
  EXPECT_EQ(mergedPrijs->GetUserId(), prijsRij);
  EXPECT_EQ(mergedPrijs->GetPrijs(PrijsInkoop), 15 * MoneyScale);
  EXPECT_EQ(mergedPrijs->GetPercVerkoop(), 40 * MoneyScale);

  // A third save of the merged objects still writes the same rows.
  merged->SetName("Kwast lak eigen 2");
  merged->update();
  EXPECT_EQ(RowCount(zyl2, "artikel"), 1);
  EXPECT_EQ(Veld(zyl2, "artikel", rij, "progID"), TRijWaarde(302));

  // Back to the program's version: the copies go and the program's values return.
  data->ResetToProgramVersion(*mergedPrijs);
  data->ResetToProgramVersion(*merged);
  EXPECT_EQ(RowCount(zyl2, "artikel"), 0);
  EXPECT_EQ(RowCount(zyl2, "artPrijs"), 0);
  EXPECT_FALSE(merged->IsChangedProgramItem());
  EXPECT_EQ(merged->GetID(), 302);
  EXPECT_EQ(merged->GetName(), "Kwast lak hoogglans wit");
  // The same 14.5, written in whole numbers: 145 * 10000 / 10 = 145000.
  EXPECT_EQ(mergedPrijs->GetPrijs(PrijsInkoop), 145 * MoneyScale / 10);
  // The second session is local to this test and ends with it, so the global roles must go back to
  // the fixture's session first.
  gSessionRoles = SessionRolesOf(catalogus);
}

TEST_F(ArtikelLoaderTest, UserRowsLoadAboveTheOffsetAndACopyMayMoveItsArticleToAnotherGroup) {
  // A progID of -1 marks a row as the user's own, with no program row behind it. In memory its id
  // is the row id plus 600000, so row 12 becomes price 600012. The article below refers to it by
  // that number, not by 12.
  Rij(zyl2, "artPrijs",
      {{"id", 12},
       {"inkoop", 2.5},
       {"percVerkoop", 20.0},
       {"Prijsdatum", std::string("20260315")},
       {"progID", -1},
       {"toon", true}});
  Rij(zyl2, "artikel",
      {{"id", 17},
       {"NAAM", std::string("Eigen schuurspons")},
       {"ArtikelGroepID", 130},
       {"PRODUCENTID", 1},
       {"prijs", 600012},
       {"progID", -1},
       {"toon", true},
       {"verpSoort", -1}});
  // The user's copy of 301 in another group, hidden.
  Rij(zyl2, "artikel",
      {{"id", 20},
       {"NAAM", std::string("Grondverf als muurverf")},
       {"ArtikelGroepID", 123},
       {"GlansID", 3},
       {"PRODUCENTID", 1},
       {"prijs", 501},
       {"progID", 301},
       {"toon", false},
       {"verpSoort", 2},
       {"verpEenh", 6},
       {"verpSize", 5.0}});
  LaadCatalogus(catalogus);
  EXPECT_EQ(Meldingen(), std::vector<std::string>{});
  // The seven demo articles and row 17 make eight. Row 20 has progID 301 and is merged into that
  // article, so it adds none.
  ASSERT_EQ(catalogus.ArtikelCount(), 8);

  TArtikelPrijs* eigenPrijs = catalogus.GetArtikelPrijsById(600012);
  ASSERT_NE(eigenPrijs, nullptr);
  EXPECT_TRUE(eigenPrijs->IsUserItem());
  EXPECT_EQ(eigenPrijs->GetUserId(), 12);
  TArtikel* eigen = catalogus.GetArtikelById(600017);
  ASSERT_NE(eigen, nullptr);
  EXPECT_TRUE(eigen->IsUserItem());
  EXPECT_EQ(eigen->GetUserId(), 17);
  EXPECT_EQ(eigen->GetPrijs(), eigenPrijs);
  EXPECT_EQ(eigenPrijs->GetOwner(), eigen);
  // A packaging kind of -1 means no packaging, just as 0 does for the program's article 304.
  EXPECT_FALSE(eigen->HeeftVerpakking());

  TArtikel* kopie = catalogus.GetArtikelById(301);
  ASSERT_NE(kopie, nullptr);
  // A copy cannot be found under its own row id plus the offset; only 301 leads to it.
  EXPECT_EQ(catalogus.GetArtikelById(600020), nullptr);
  EXPECT_TRUE(kopie->IsChangedProgramItem());
  EXPECT_EQ(kopie->GetUserId(), 20);
  EXPECT_EQ(kopie->GetName(), "Grondverf als muurverf");
  EXPECT_FALSE(kopie->IsVisible());
  EXPECT_EQ(kopie->GetVerpakking()->GetGrootte(), 5.0);
  EXPECT_EQ(kopie->GetPrijs()->GetOwner(), kopie);
  // The group's lists follow the move.
  EXPECT_EQ(kopie->GetArtikelGroep(), catalogus.GetArtikelGroepById(123));
  // The article must leave the old group as well as join the new one: 120 loses its only article
  // and 123 goes from one to two.
  EXPECT_EQ(catalogus.GetArtikelGroepById(120)->AantalArtikelen(), 0);
  EXPECT_EQ(catalogus.GetArtikelGroepById(123)->AantalArtikelen(), 2);
}

TEST_F(ArtikelLoaderTest, RowsWithUnknownReferencesAreReportedAndAMissingGroupSkipsTheRow) {
  // Unknown group; price; supplier; gloss of a group whose articles have one.
  AppendCatalogusRij(session->SessionName(), zyl1, "artikel",
                     {{{"id", 901}, {"ArtikelGroepID", 999}, {"prijs", 501}},
                      {{"id", 902},
                       {"NAAM", std::string("Zonder prijs")},
                       {"ArtikelGroepID", 130},
                       {"PRODUCENTID", 1},
                       {"prijs", 9999}},
                      {{"id", 1903},
                       {"NAAM", std::string("Zonder leverancier")},
                       {"ArtikelGroepID", 130},
                       {"PRODUCENTID", 1077},
                       {"prijs", 504}},
                      {{"id", 904},
                       {"NAAM", std::string("Zonder glans")},
                       {"ArtikelGroepID", 122},
                       {"GlansID", 55},
                       {"PRODUCENTID", 1},
                       {"prijs", 502}}});
  LaadCatalogus(catalogus);
  // Without a group an article has no place in the catalogue, so the row is skipped. A missing
  // price, supplier or gloss leaves the article loaded, with a null price or supplier that callers
  // have to reckon with.
  EXPECT_EQ(catalogus.GetArtikelById(901), nullptr);
  TArtikel* zonderPrijs = catalogus.GetArtikelById(902);
  TArtikel* zonderLeverancier = catalogus.GetArtikelById(1903);
  ASSERT_NE(zonderPrijs, nullptr);
  ASSERT_NE(zonderLeverancier, nullptr);
  ASSERT_NE(catalogus.GetArtikelById(904), nullptr);
  EXPECT_EQ(zonderPrijs->GetPrijs(), nullptr);
  EXPECT_EQ(zonderLeverancier->GetProducent(), nullptr);
  // The messages follow the order in which the rows were added, with 1903 before 904, and the
  // comparison is exact, so an extra message fails too. Two of the texts print ids with a dot for
  // thousands, 1.077 and 1.903, while the price message prints 9999 plainly.
  EXPECT_EQ(Meldingen(),
            (std::vector<std::string>{
                "Kan artikelgroep met ID 999 niet vinden bij artikel met ID: 901 in zyl1",
                "Kan prijs met id 9999 niet vinden bij artikel " + zonderPrijs->GetPadTekst() +
                    "  met id 902",
                "Kan producent met id: 1.077 van artikel '" + zonderLeverancier->GetPadTekst() +
                    "' niet vinden (artikelId=1.903)",
                "Kan glans met id: 55 van artikel Zonder glans (id=904) niet vinden"}));

  // A single reload whose group went away reports it and leaves the article;
  // a row that went away altogether is reported with its dotted id.
  ui.calls.clear();
  auto t = Table(zyl1, "artikel");
  t->Open();
  // The row is changed underneath the loaded article, which still has group 122 in memory. Only
  // load() can notice the unknown group 998.
  for (t->First(); !t->Eof(); t->Next()) {
    const int id = t->FieldByName("id").AsInteger();
    if (id == 302) {
      t->Edit();
      t->FieldByName("ArtikelGroepID").SetAsInteger(998);
      t->Post();
    }
  }
  t->Close();
  data->DeleteRecord("artikel", kZyl1, 1903);
  TArtikel* lak = catalogus.GetArtikelById(302);
  lak->load();
  zonderLeverancier->load();
  // A failed reload must not leave the article half changed: group and name are still those from
  // before.
  EXPECT_EQ(lak->GetArtikelGroep(), catalogus.GetArtikelGroepById(122));
  EXPECT_EQ(lak->GetName(), "Kwast lak hoogglans wit");
  EXPECT_EQ(Meldingen(), (std::vector<std::string>{
                             "Artikel met ID: 302 heeft een niet bestaande artikelgroep met id 998",
                             "Kan artikel met id 1.903 niet vinden in zyl1"}));
}

TEST_F(ArtikelLoaderTest, ProgressReportsEveryHundredthRowWithinEachCataloguesHalf) {
  // 200 program rows and 100 user rows join the seven demo articles, which gives the 307 below.
  // The ids start at 2000 and 5000; user row 5000 appears in memory as 605000.
  AppendGegenereerdeArtikelen(session->SessionName(), zyl1, 2000, 200, false);
  AppendGegenereerdeArtikelen(session->SessionName(), zyl2, 5000, 100, true);
  LaadCatalogus(catalogus);
  EXPECT_EQ(Meldingen(), std::vector<std::string>{});
  EXPECT_EQ(catalogus.ArtikelCount(), 307);
  EXPECT_EQ(catalogus.GetArtikelById(605000)->GetPrijs(), catalogus.GetArtikelPrijsById(605000));

  // Reread with the session's progress over 0..100: the articles take the
  // first half, split between the catalogues, and 8000 rows fill a quarter:
  // 207 program rows report twice, 100 user rows once.
  std::vector<std::pair<std::string, int>> reports;
  catalogus.SetProgressCallback(
      [&](const std::string& text, int percent) { reports.emplace_back(text, percent); });
  catalogus.ReinitArtikelGroepen(nullptr);
  // The program rows run over 0 to 25 and the user rows over 25 to 50. Row 100 of 8000 is 0.31 of
  // a quarter's 25 per cent and rounds to 0, row 200 is 0.63 and rounds to 1, and row 100 of the
  // user's half gives 25.31, shown as 25.
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, int>>{{"Initialiseren artikelen", 0},
                                                               {"Initialiseren artikelen", 1},
                                                               {"Initialiseren artikelen", 25}}));
  EXPECT_EQ(catalogus.ArtikelCount(), 307);
  // The 300 generated articles are all in group 120, next to demo article 301. A reread that added
  // to the old list instead of replacing it would show more.
  EXPECT_EQ(catalogus.GetArtikelGroepById(120)->AantalArtikelen(), 301);
  // The price must point back to the reread article, not to an object from before the reread.
  EXPECT_EQ(catalogus.GetArtikelById(2000)->GetPrijs()->GetOwner(), catalogus.GetArtikelById(2000));
}

TEST_F(ArtikelLoaderTest, RereadingDescriptionsSuppliersAndCalculationArticles) {
  Rij(zyl2, "artikel",
      {{"id", 30},
       {"NAAM", std::string("Eigen")},
       {"ArtikelGroepID", 130},
       {"prijs", 504},
       {"progID", -1},
       {"omschrijving", std::string("Eigen omschrijving")}});
  // A calculation row that uses article 301 but still carries an outdated description.
  Rij(zyl2, "concrArtikel", {{"id", 1}, {"artikel", 301}, {"Omschrijving", std::string("oud")}});
  LaadCatalogus(catalogus);

  // All descriptions in one pass, over 70 and 30 per cent of the job.
  TBaseProgressInfo progress;
  LoadArtikelOmschrijvingen(*data, catalogus, &progress);
  EXPECT_TRUE(catalogus.GetArtikelById(301)->IsOmschrijvingGeladen());
  EXPECT_EQ(catalogus.GetArtikelById(600030)->GetOmschrijving(), "Eigen omschrijving");
  EXPECT_EQ(progress.Position(), 100);

  TArtikel* grondverf = catalogus.GetArtikelById(301);
  EXPECT_TRUE(data->HasConcrArtikelen(*grondverf));
  EXPECT_TRUE(data->CountConcrArtikelen(*grondverf));
  // Article 302 has no calculation row, so the answer depends on the article and not on whether
  // the table is empty.
  EXPECT_FALSE(data->HasConcrArtikelen(*catalogus.GetArtikelById(302)));
  data->UpdateConcrArtikelOmschrijvingen(*grondverf);
  // The description in the calculation row becomes the article's present name; the old text is
  // overwritten.
  EXPECT_EQ(Veld(zyl2, "concrArtikel", 1, "Omschrijving"), TRijWaarde(grondverf->GetName()));

  Tproducent* kwast = catalogus.GetProducentById(1);
  // Changed in memory only. As update is not called, load has to bring back the stored name.
  kwast->SetName("iets anders");
  kwast->load();
  EXPECT_EQ(kwast->GetName(), "Verfmakerij De Kwast");
  EXPECT_TRUE(kwast->IsOpened());
  data->DeleteRecord("producent", kZyl1, 1);
  // Set back to false so that the true found below can only come from the second load, the one
  // that fails.
  kwast->SetOpened(false);
  ui.calls.clear();
  kwast->load();
  EXPECT_EQ(Meldingen(),
            std::vector<std::string>{
                "Kan gegevens van fabrikant Verfmakerij De Kwast met id 1 niet lezen"});
  // A supplier whose row is gone still counts as opened after the failed attempt, and it keeps the
  // name that the message shows.
  EXPECT_TRUE(kwast->IsOpened());

  EXPECT_EQ(TKluisData::HoofdArtikelGroepVeldNaam(kmGlans), "glans");
  EXPECT_EQ(TKluisData::HoofdArtikelGroepVeldNaam(kmKleur), "kleur");
}

TEST_F(ArtikelLoaderTest, NewUserArticlesAndPricesAreStoredInZyl2AndRemovedFromIt) {
  LaadCatalogus(catalogus);
  auto* artikel = new TArtikel();
  artikel->SetOrigin(OriginGebruiker);
  artikel->SetName("Nieuwe plamuur");
  artikel->SetProducent(catalogus.GetProducentById(1));
  artikel->SetArtikelGroep(catalogus.GetArtikelGroepById(131));
  // The article knows the new price, but the test owns it until it is handed to the catalogue
  // below.
  std::unique_ptr<TArtikelPrijs> prijs = artikel->NieuwePrijs();
  prijs->SetPrijs(PrijsInkoop, 3 * MoneyScale);
  artikel->update();
  // The price is saved before the article, because the article's row needs the price's id. They
  // get 1000 and 1001, so the numbering runs on over both tables.
  EXPECT_EQ(prijs->GetID(), 1000 + kUserIdOffset);
  EXPECT_EQ(artikel->GetID(), 1001 + kUserIdOffset);
  EXPECT_TRUE(artikel->IsUserItem());
  // The column holds the id with the offset, 601000, so that a user's price cannot be confused
  // with a program price of the same number.
  EXPECT_EQ(Veld(zyl2, "artikel", 1001, "prijs"), TRijWaarde(1000 + kUserIdOffset));
  EXPECT_EQ(Veld(zyl2, "artikel", 1001, "progID"), TRijWaarde(-1));
  EXPECT_EQ(Veld(zyl2, "artPrijs", 1000, "inkoop"), TRijWaarde(3.0));
  // release() hands the price over to the catalogue. Passing get() instead would leave two owners
  // and delete it twice.
  catalogus.AddArtikelPrijs(prijs.release());
  catalogus.AddArtikel(artikel, catalogus.GetArtikelGroepById(131), true);

  // A price inserted keeping its id.
  TArtikelPrijs hersteld(600077, true);
  // The id already includes the offset. Saving with true keeps it, and the row gets 600077 -
  // 600000 = 77 instead of a new number.
  hersteld.SetOrigin(OriginGebruiker);
  data->SaveNewArtikelPrijs(hersteld, true);
  EXPECT_EQ(hersteld.GetID(), 600077);
  EXPECT_EQ(hersteld.GetUserId(), 77);
  EXPECT_EQ(RowCount(zyl2, "artPrijs"), 2);
  EXPECT_EQ(Veld(zyl2, "artPrijs", 77, "progID"), TRijWaarde(-1));

  // Deleting the article also takes its price row 1000 out of the table. The one price row left is
  // 77, which belongs to no article.
  EXPECT_EQ(catalogus.DeleteArtikel(artikel, true), 1);
  EXPECT_EQ(RowCount(zyl2, "artikel"), 0);
  EXPECT_EQ(RowCount(zyl2, "artPrijs"), 1);
  EXPECT_EQ(catalogus.GetArtikelById(1001 + kUserIdOffset), nullptr);
}

}  // namespace
