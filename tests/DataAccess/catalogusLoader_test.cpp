// The fixed catalogue lists read from the demo databases into the session,
// and rows with unknown references reported and skipped.
#include "DataAccess/catalogusLoaderU.h"

#include <filesystem>
#include <fstream>

#include "All/invoerU.h"
#include "catalogusFixture.h"

namespace {

using CatalogusLoaderTest = TCatalogusTest;

// Loads the lists once and samples them. References are compared as pointers, so a loaded object
// must point at the very object the session holds, not at an equal copy.
TEST_F(CatalogusLoaderTest, TheDemoCatalogueLoadsEveryListWithoutAMessage) {
  TKluisData& data = Open();
  // As a settings file that has been saved once holds it.
  catalogus.SetStandaardLengteEenheidId(2);
  LoadCatalogusLijsten(data, catalogus);
  // Comparing with an empty list, rather than testing for emptiness, prints the unexpected
  // messages when it fails.
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{});
  EXPECT_EQ(catalogus.GetStandaardLengteEenheid(), catalogus.GetEenheidById(2));
  ASSERT_EQ(catalogus.Producenten().Count(), 1);
  EXPECT_EQ(catalogus.GetProducentById(1)->GetPlaats(), "Verfstad");
  EXPECT_EQ(catalogus.OndergrondCount(), 4);
  EXPECT_EQ(catalogus.GetOndergrondById(2)->GetName(), "Steen");
  EXPECT_EQ(catalogus.GetBewerkingSoortById(3)->GetName(), "Aflakken");
  EXPECT_EQ(catalogus.BewerkingCount(), 9);
  TBewerking* aflakken = catalogus.GetBewerkingById(103);
  ASSERT_NE(aflakken, nullptr);
  EXPECT_EQ(aflakken->GetBewerkingSubtype(), catalogus.GetBewerkingSubtypeById(2));
  EXPECT_EQ(aflakken->GetOndergrond(), catalogus.GetOndergrondById(1));
  EXPECT_GT(catalogus.BouwdeelCount(), 0);
  EXPECT_NE(catalogus.GetBouwdeelById(catalogus.GetBouwdeel(0)->GetID()), nullptr);
  EXPECT_EQ(catalogus.GetFormuleById(3)->GetResultClass(), TOppervlakteAfmeting::StaticClass());
  EXPECT_EQ(catalogus.GetEenheidById(3)->GetName(), "cm");
  // Finding a unit by name ignores case: "CM" gives the unit stored as "cm".
  EXPECT_EQ(catalogus.FindEenheidByName("CM"), catalogus.GetEenheidById(3));
  EXPECT_EQ(catalogus.GetHoofdArtikelGroepById(9)->GetArtikelKlasse(), TRuit::StaticClass());
  for (TArtikelGroep* g : catalogus.ArtikelGroepen()) {
    EXPECT_NE(g->GetHoofdArtikelGroep(), nullptr) << g->GetID();
    EXPECT_NE(g->GetEenheid(), nullptr) << g->GetID();
  }
  ASSERT_EQ(catalogus.BtwCount(), 3);
  EXPECT_LT(catalogus.GetBtw(0)->GetPercentage(), catalogus.GetBtw(2)->GetPercentage());
  // Percentages are kept as scaled integers, like money, so 21 percent is 21 × MoneyScale.
  EXPECT_EQ(catalogus.GetBtw(2)->GetPercentage(), 21 * MoneyScale);
}

// Four rows are added before loading: an unknown building part kind 77, a part with subtype -1, an
// operation on the unknown surface 99 and a formula with dimension 4. The second is legal and must
// load without a subtype; the other three each give a message.
TEST_F(CatalogusLoaderTest, RowsWithUnknownReferencesGiveTheirMessageAndAreSkipped) {
  // Program rows are written through the test's own engine session: the
  // data layer writes zyl1 only in the data-entry mode.
  auto append = [&](const std::string& table, int id,
                    const std::vector<std::pair<std::string, int>>& ints) {
    // The row is stored by Post and the table closed again before the data layer opens the same
    // database, so the loader finds it.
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
  // No standard length unit is set here, unlike in the previous test, so messages about it are
  // left out of the comparison.
  for (const std::string& m : ui.CallsOf("ShowMessage"))
    if (m.rfind("De standaard lengte", 0) != 0) loaderMessages.push_back(m);
  // The vectors are compared in order, so the sequence in which the loader reads building parts,
  // operations and formulas is part of the expectation.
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

// Follows one supplier through two saves, a second load and a reset. Its session id stays the
// program's 1 throughout, while the id of its row in zyl2 is kept apart as the user id.
TEST_F(CatalogusLoaderTest, AChangedProgramSupplierBecomesOneUserRowThatTheNextLoadMergesBack) {
  TKluisData& data = Open();
  LoadCatalogusLijsten(data, catalogus);
  Tproducent* kwast = catalogus.GetProducentById(1);
  ASSERT_NE(kwast, nullptr);
  ASSERT_TRUE(kwast->IsProgramItem());
  // Saved twice: the first save makes the user row, the second updates it.
  // Fax and contact e-mail are written like every other column.
  kwast->SetFax("0109999999");
  kwast->GetContactPersoon()->SetEmail("jan@dekwast.invalid");
  kwast->update();
  kwast->SetName("De Kwast");
  kwast->update();
  EXPECT_EQ(kwast->GetID(), 1);
  EXPECT_TRUE(kwast->IsChangedProgramItem());
  // One row after two saves shows that the second save found the row made by the first.
  ASSERT_EQ(RowCount(zyl2, "producent"), 1);
  auto t = Table(zyl2, "producent");
  t->Open();
  // The progID column ties the user's row to the program row it replaces; the next load merges the
  // two by it.
  EXPECT_EQ(t->FieldByName("progID").AsInteger(), 1);
  EXPECT_EQ(t->FieldByName("id").AsInteger(), kwast->GetUserId());
  EXPECT_EQ(t->FieldByName("naam").AsString(), "De Kwast");
  t->Close();
  EXPECT_EQ(RowCount(zyl1, "producent"), 1);

  TTestSessionCatalogus tweede;
  // The global session must point at the catalogue being loaded. It is set back straight after,
  // before the first catalogue's supplier is used again and before the local catalogue ends with
  // the test.
  gSessionRoles = SessionRolesOf(tweede);
  LoadCatalogusLijsten(data, tweede);
  gSessionRoles = SessionRolesOf(catalogus);
  Tproducent* merged = tweede.GetProducentById(1);
  ASSERT_NE(merged, nullptr);
  // A count of one shows that the user's row was merged into the program's supplier and did not
  // become a second entry.
  EXPECT_EQ(tweede.Producenten().Count(), 1);
  EXPECT_TRUE(merged->IsChangedProgramItem());
  EXPECT_EQ(merged->GetUserId(), kwast->GetUserId());
  EXPECT_EQ(merged->GetName(), "De Kwast");
  EXPECT_EQ(merged->GetFax(), "0109999999");
  EXPECT_EQ(merged->GetContactPersoon()->GetEmail(), "jan@dekwast.invalid");
  EXPECT_EQ(merged->GetPlaats(), "Verfstad");

  // Back to the program's version: the copy goes and the program's name returns.
  data.ResetToProgramVersion(*kwast);
  EXPECT_EQ(RowCount(zyl2, "producent"), 0);
  EXPECT_FALSE(kwast->IsChangedProgramItem());
  EXPECT_EQ(kwast->GetID(), 1);
  EXPECT_NE(kwast->GetName(), "De Kwast");
}

TEST_F(CatalogusLoaderTest, AUserSupplierIsStoredInZyl2AndDeletedThere) {
  TKluisData& data = Open();
  LoadCatalogusLijsten(data, catalogus);
  auto* eigen = new Tproducent();
  // The origin is set before the save, because it decides that the row goes to zyl2 and that the
  // id gets the user offset.
  eigen->SetOrigin(OriginGebruiker);
  eigen->SetName("Eigen leverancier");
  eigen->update();
  // The row itself has id 1000; the session adds kUserIdOffset so that user ids stay apart from
  // program ids.
  EXPECT_EQ(eigen->GetID(), 1000 + kUserIdOffset);
  EXPECT_TRUE(eigen->IsUserItem());
  catalogus.AddProducent(eigen);
  EXPECT_EQ(RowCount(zyl2, "producent"), 1);
  eigen->Remove();
  EXPECT_EQ(RowCount(zyl2, "producent"), 0);
  // Remove takes the supplier out of the session as well as out of the database, so the pointer is
  // not used after it.
  EXPECT_EQ(catalogus.GetProducentById(1000 + kUserIdOffset), nullptr);
}

// The table holds a system's code and its new-build flag separately, and the session joins them: N
// in front for true, O for false. The code is also trimmed and put in capitals, so "  hb-x2 " with
// true becomes "NHB-X2" and "eigen" with false becomes "OEIGEN".
TEST_F(CatalogusLoaderTest, SystemsOfBothCataloguesLoadWithTheirCodeJoined) {
  auto add = [&](const std::string& folderPath, int id, const std::string& code, bool nieuw,
                 int ondergrond) {
    auto t = Table(folderPath, "systeem");
    t->Open();
    t->Append();
    t->FieldByName("id").SetAsInteger(id);
    t->FieldByName("code").SetAsString(code);
    t->FieldByName("Nieuwbouw").SetAsBoolean(nieuw);
    t->FieldByName("ondergrondID").SetAsInteger(ondergrond);
    t->FieldByName("progID").SetAsInteger(-1);
    t->FieldByName("toon").SetAsBoolean(true);
    t->Post();
    t->Close();
  };
  add(zyl1, 40, "  hb-x2 ", true, 2);
  // A surface id of -1 means none, so this system loads with a null surface and no complaint.
  add(zyl2, 17, "eigen", false, -1);
  TKluisData& data = Open();
  LoadCatalogusLijsten(data, catalogus);
  TSysteem* program = catalogus.GetSysteemById(40);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->GetCode(), "NHB-X2");
  EXPECT_EQ(program->GetOndergrond(), catalogus.GetOndergrondById(2));
  EXPECT_TRUE(program->IsProgramItem());
  TSysteem* eigen = catalogus.GetSysteemById(17 + kUserIdOffset);
  ASSERT_NE(eigen, nullptr);
  EXPECT_EQ(eigen->GetCode(), "OEIGEN");
  EXPECT_EQ(eigen->GetOndergrond(), nullptr);
  EXPECT_TRUE(eigen->IsUserItem());
  EXPECT_EQ(eigen->GetUserId(), 17);
  // The search treats its argument the same way, so a leading blank and small letters still find
  // the stored code.
  EXPECT_EQ(catalogus.FindSysteemByCode(" nhb-n1"), catalogus.GetSysteemById(1));
  // The flag starts as false and the two calls expect true and then false, so each has to write
  // it.
  bool nieuw = false;
  EXPECT_EQ(TKluisData::SplitSysteemCode(program->GetCode(), nieuw), "HB-X2");
  EXPECT_TRUE(nieuw);
  EXPECT_EQ(TKluisData::SplitSysteemCode(eigen->GetCode(), nieuw), "EIGEN");
  EXPECT_FALSE(nieuw);
}

// Saves a program system twice and follows its user copy through the tables, a second load and
// deletion. Unlike a supplier, the copy comes back as a system of its own beside the program's.
TEST_F(CatalogusLoaderTest, AChangedProgramSystemKeepsItsIdAndWritesOneUserCopyWithItsOperations) {
  TKluisData& data = Open();
  LoadCatalogusLijsten(data, catalogus);
  TSysteem* sys = catalogus.GetSysteemById(1);
  ASSERT_NE(sys, nullptr);
  ASSERT_EQ(sys->SysteemBewerkingCount(), 3);
  sys->SetLangtekst("Alleen aflakken");
  sys->update();
  sys->SetName("Hout buiten, gewijzigd");
  sys->update();
  EXPECT_EQ(sys->GetID(), 1);
  EXPECT_TRUE(sys->IsChangedProgramItem());
  // The operations refer to the copy by its session id, offset included, and not by the bare id in
  // the systeem table. Reading them without the offset would find none.
  const int copyId = sys->GetUserId() + kUserIdOffset;
  ASSERT_EQ(RowCount(zyl2, "systeem"), 1);
  auto t = Table(zyl2, "systeem");
  t->Open();
  EXPECT_EQ(t->FieldByName("progID").AsInteger(), 1);
  // Saving splits the session's code again: the prefix goes into the Nieuwbouw column and the rest
  // into code.
  EXPECT_EQ(t->FieldByName("code").AsString(), "HB-N1");
  EXPECT_TRUE(t->FieldByName("Nieuwbouw").AsBoolean());
  EXPECT_EQ(t->FieldByName("kortTekst").AsString(), "Hout buiten, gewijzigd");
  t->Close();
  // Still three after two saves: the second save must not add the operations again.
  ASSERT_EQ(RowCount(zyl2, "bewerkingenVoorSystemen"), 3);
  auto ops = Table(zyl2, "bewerkingenVoorSystemen");
  ops->Open();
  for (ops->First(); !ops->Eof(); ops->Next())
    EXPECT_EQ(ops->FieldByName("systeemID").AsInteger(), copyId);
  ops->Close();

  // Systems are not merged: the next load holds the program system and its
  // changed copy with the copy's operations.
  TTestSessionCatalogus tweede;
  gSessionRoles = SessionRolesOf(tweede);
  LoadCatalogusLijsten(data, tweede);
  TSysteem* copy = tweede.GetSysteemById(copyId);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IsChangedProgramItem());
  EXPECT_EQ(copy->GetLangtekst(), "Alleen aflakken");
  EXPECT_EQ(copy->SysteemBewerkingCount(), 3);
  // The copy's operations must resolve to the second catalogue's objects, not to those of the
  // first.
  EXPECT_EQ(copy->GetSysteemBewerking(2)->GetBewerking(), tweede.GetBewerkingById(103));
  EXPECT_TRUE(tweede.GetSysteemById(1)->IsProgramItem());
  gSessionRoles = SessionRolesOf(catalogus);

  // Deleting goes by origin and user id: the copy's rows go, the program's
  // stay.
  sys->VerwijderSysteem();
  EXPECT_EQ(RowCount(zyl2, "systeem"), 0);
  EXPECT_EQ(RowCount(zyl2, "bewerkingenVoorSystemen"), 0);
  EXPECT_EQ(RowCount(zyl1, "systeem"), 1);
  EXPECT_EQ(RowCount(zyl1, "bewerkingenVoorSystemen"), 3);
}

// Puts user copies of a supplier and an article, and a user's own system, in zyl2 first, then
// checks that data-entry mode ignores them on loading and saves changes into the program's rows.
TEST_F(CatalogusLoaderTest, TheDataEntryModeWritesZyl1AndLoadsNoUserCopies) {
  auto t = Table(zyl2, "producent");
  t->Open();
  t->Append();
  t->FieldByName("id").SetAsInteger(5);
  t->FieldByName("progID").SetAsInteger(1);
  t->FieldByName("naam").SetAsString("Kopie");
  t->Post();
  t->Close();
  auto sys = Table(zyl2, "systeem");
  sys->Open();
  sys->Append();
  sys->FieldByName("id").SetAsInteger(5);
  sys->FieldByName("code").SetAsString("EIGEN");
  sys->Post();
  sys->Close();
  auto art = Table(zyl2, "artikel");
  art->Open();
  art->Append();
  art->FieldByName("id").SetAsInteger(5);
  art->FieldByName("progID").SetAsInteger(301);
  art->FieldByName("ArtikelGroepID").SetAsInteger(120);
  // The copy shares price row 501 with the program's article, the same row that is checked in zyl1
  // at the end.
  art->FieldByName("prijs").SetAsInteger(501);
  art->FieldByName("NAAM").SetAsString("Kopie");
  art->Post();
  art->Close();
  // The mode has to be on before the data layer opens and loads. The object lives until the test
  // ends, so the saves below run in the same mode.
  TInvoerModusAan modus;
  ASSERT_TRUE(IsInvoerModus());
  TKluisData& data = Open();
  LoadCatalogusLijsten(data, catalogus);
  Tproducent* kwast = catalogus.GetProducentById(1);
  ASSERT_NE(kwast, nullptr);
  EXPECT_EQ(kwast->GetName(), "Verfmakerij De Kwast");
  EXPECT_TRUE(kwast->IsProgramItem());
  EXPECT_EQ(catalogus.Producenten().Count(), 1);
  // The count of one is the program's system; the user's own system, which has no program row
  // behind it, is left out too.
  EXPECT_EQ(catalogus.SysteemCount(), 1);
  kwast->SetName("Verfmakerij De Kwast BV");
  kwast->update();
  EXPECT_TRUE(kwast->IsProgramItem());
  // The one row is the copy added above, so saving the supplier wrote nothing to zyl2.
  EXPECT_EQ(RowCount(zyl2, "producent"), 1);
  auto p = Table(zyl1, "Producent");
  p->Open();
  EXPECT_EQ(p->FieldByName("naam").AsString(), "Verfmakerij De Kwast BV");
  p->Close();

  TArtikel* grondverf = catalogus.GetArtikelById(301);
  ASSERT_NE(grondverf, nullptr);
  EXPECT_EQ(grondverf->GetName(), "Kwast grondverf wit");
  EXPECT_TRUE(grondverf->IsProgramItem());
  EXPECT_EQ(catalogus.ArtikelCount(), 7);
  grondverf->SetName("Kwast grondverf wit 2");
  grondverf->GetPrijs()->SetPrijs(PrijsInkoop, 11 * MoneyScale);
  grondverf->update();
  EXPECT_TRUE(grondverf->IsProgramItem());
  EXPECT_TRUE(grondverf->GetPrijs()->IsProgramItem());
  EXPECT_EQ(RowCount(zyl2, "artikel"), 1);
  // The price is saved along with its article and must also stay out of zyl2, where no price row
  // existed before.
  EXPECT_EQ(RowCount(zyl2, "artPrijs"), 0);
  auto a = Table(zyl1, "artikel");
  a->Open();
  for (a->First(); !a->Eof(); a->Next())
    if (a->FieldByName("id").AsInteger() == 301) {
      EXPECT_EQ(a->FieldByName("NAAM").AsString(), "Kwast grondverf wit 2");
      // A progID of -1 marks a program row proper, so the save must not turn it into a copy that
      // refers to itself.
      EXPECT_EQ(a->FieldByName("progID").AsInteger(), -1);
    }
  a->Close();
  auto pr = Table(zyl1, "artPrijs");
  pr->Open();
  for (pr->First(); !pr->Eof(); pr->Next())
    if (pr->FieldByName("id").AsInteger() == 501) {
      // The column holds the plain amount: 11 × MoneyScale in the session is stored as 11.0.
      EXPECT_EQ(pr->FieldByName("inkoop").AsFloat(), 11.0);
    }
  pr->Close();
}

}  // namespace
