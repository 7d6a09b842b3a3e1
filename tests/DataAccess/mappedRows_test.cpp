// Rows written through the table mappers, through the data layer's own
// SaveNew, Update and Delete: after an update every column the mapper lists
// holds the object's value, and the delete takes the row away.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "All/XStringList.h"
#include "All/invoerModusAan.h"
#include "All/zylText.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/projectFotoU.h"
#include "DataAccess/tableMapper.h"
#include "businessRecordsFixture.h"
#include "classes/Glas/ruitU.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/btwU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/producentU.h"
#include "classes/systeemU.h"
#include "classes/verbruikU.h"

namespace {

// Supplies the two checks the tests combine: which columns the mappers list for a table, and
// whether a stored row holds given values. Comparing the expected columns with the first keeps the
// second from passing over a column.
class MappedRowsTest : public TBusinessRecordsTest {
 protected:
  // The columns every mapper of the table lists.
  static std::set<std::string> MapperKolommen(const std::string& tabel) {
    // Names go in as lower case because mappers and tests spell them differently, as in projectid
    // and projectID. The set also merges columns that more than one mapper lists for the same
    // table.
    std::set<std::string> kolommen;
    for (const TMapperKolommen* m : AlleTableMappers())
      if (LowerCaseText(m->tabel) == LowerCaseText(tabel))
        for (const std::string& k : m->kolommen)
          kolommen.insert(LowerCaseText(k));
    return kolommen;
  }

  // Whether the stored field holds the value as the writers store it.
  static void ExpectVeld(TField& f, const TDbValue& waarde, const std::string& kolom) {
    // The branch follows the exact type held by the variant, so an expected value must be written
    // in the type of the mapper's value: 3.0 for a quantity, not 3, and std::string rather than a
    // bare literal. A type without a branch fails the test instead of passing unchecked.
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>)
            EXPECT_EQ(f.AsInteger(), v) << kolom;
          else if constexpr (std::is_same_v<T, bool>)
            EXPECT_EQ(f.AsBoolean(), v) << kolom;
          else if constexpr (std::is_same_v<T, double>)
            EXPECT_DOUBLE_EQ(f.AsFloat(), v) << kolom;
          else if constexpr (std::is_same_v<T, std::string>)
            EXPECT_EQ(f.AsString(), v) << kolom;
          else if constexpr (std::is_same_v<T, TDbMoney>)
            EXPECT_DOUBLE_EQ(f.AsFloat(), MoneyToStored(v.value)) << kolom;
          else
            ADD_FAILURE() << kolom << ": geen waarde om te vergelijken";
        },
        waarde);
  }

  // The row whose key column holds id checked against the values; false
  // when absent.
  bool CheckRij(const std::string& folder, const std::string& tabel, int id,
                const std::map<std::string, TDbValue>& waarden, const char* sleutel = "id") {
    // The row is read back through a table opened for this check, so the values come from storage
    // and not from the object that was saved.
    auto t = Table(folder, tabel);
    t->Open();
    bool gevonden = false;
    for (t->First(); !t->Eof(); t->Next()) {
      if (t->FieldByName(sleutel).AsInteger() != id) continue;
      gevonden = true;
      // With an empty map nothing is compared, and the answer only tells whether the row exists.
      // The check after a delete uses it that way.
      for (const auto& [kolom, waarde] : waarden)
        ExpectVeld(t->FieldByName(kolom), waarde, kolom);
    }
    t->Close();
    return gevonden;
  }
};

// The photos' project for the writer; the handler's own work is not used.
class TFotoHouder : public TProjectFotoHandlerKluis {
 public:
  using TProjectFotoHandlerKluis::TProjectFotoHandlerKluis;
  void RemoveAll(bool) override {}
};

using TWaarden = std::map<std::string, TDbValue>;

// One table's round trip, run in the order bewaar, wijzig, verwacht, wis. The steps are functions
// because they work on objects shared by the whole test, and the expected values contain ids that
// are read only when the step runs.
struct TRondgang {
  const char* tabel;
  // Chooses the folder in which the row is looked up: kZyl1 for zyl1, otherwise zyl2.
  int catalogus;
  // Stores a new object and answers its row's id.
  std::function<int()> bewaar;
  // Changes every mapped column and writes it with the update.
  std::function<void()> wijzig;
  // Every mapped column as it must be stored after the update.
  std::function<TWaarden()> verwacht;
  std::function<void()> wis;
};

TEST_F(MappedRowsTest, NewRowsUpdatedKeepEveryMappedColumnAndAreDeletedAgain) {
  TKluisData& d = Open();
  TProject& project = StoredProject("P1");
  const TDateTime dag = EncodeDate(2024, 5, 6);

  Tproducent producent;
  producent.SetOrigin(OriginGebruiker);
  producent.SetName("Verfhuis");

  // These objects exist only in memory with fixed ids. The rows that refer to them store just the
  // id, such as ondergrondID 3 and bewerkingID 102, and that is what is compared.
  Tondergrond hout(3, true);
  TBewerking schuren(101, true);
  TBewerking lakken(102, true);
  TSysteem systeem;
  systeem.SetOrigin(OriginGebruiker);
  systeem.SetCode("OHOUT");
  auto* stap = new TSysteemBewerking(-1, true);
  stap->SetBewerking(&schuren);
  systeem.AddSysteemBewerking(stap, false);

  TBTW btw(-1, 21 * MoneyScale);

  TArtikel artikel(3999, true);
  Tpersoneel lid(7, true);
  TBaseVerbruikHandler& order = *project.GetOrder();
  // Gives a new entry its first description and date and adds it to the project's order before it
  // is saved. The order is where the entry's project comes from. The description is changed later
  // by each update step, while the date stays and must survive the update.
  auto boek = [&](TBaseVerbruik* v) -> TBaseVerbruik& {
    v->SetOmschrijving("eerst");
    v->SetDatum(dag);
    order.AddVerbruik(v, false);
    return *v;
  };
  // boek hands back the very object it was given, so the cast returns to the type just created.
  auto& algemeen = static_cast<TVerbruikAlgemeen&>(boek(new TVerbruikAlgemeen(-1, true)));
  auto& verf = static_cast<TVerbruikArtikel&>(boek(new TVerbruikArtikel(-1, true)));
  verf.SetArtikel(&artikel);
  auto& uren = static_cast<TVerbruikPersoneel&>(boek(new TVerbruikPersoneel(-1, true)));

  // The photo gets its project through this handler, which is why the project column is expected
  // to hold project.GetID().
  TFotoHouder fotos(project);
  TFoto foto;
  foto.SetHandler(&fotos);

  const TRondgang gevallen[] = {
      {"producent", kZyl2,
       [&] {
         d.SaveNewProducent(producent);
         return producent.DbId();
       },
       [&] {
         // Only some fields are changed, with different values for the producer and the contact
         // person, such as fax 010-1 and 010-2, so a mix-up of the two groups of columns shows.
         // The fields left alone are expected as empty text.
         producent.SetName("Verfhuis Noord");
         producent.SetVisible(false);
         producent.SetFax("010-1");
         producent.SetPostbus("12");
         producent.GetContactPersoon()->SetName("Jansen");
         producent.GetContactPersoon()->SetEmail("jansen@verfhuis.nl");
         producent.GetContactPersoon()->SetFax("010-2");
         d.UpdateProducent(producent);
       },
       [&] {
         return TWaarden{{"progID", -1},
                         {"toon", false},
                         {"naam", std::string("Verfhuis Noord")},
                         {"postbus", std::string("12")},
                         {"postcode", std::string()},
                         {"straat", std::string()},
                         {"plaats", std::string()},
                         {"land", std::string()},
                         {"telefoon", std::string()},
                         {"telefoon2", std::string()},
                         {"fax", std::string("010-1")},
                         {"email", std::string()},
                         {"contVoorv", std::string()},
                         {"contNaam", std::string("Jansen")},
                         {"contPostbus", std::string()},
                         {"contPostcode", std::string()},
                         {"contStraat", std::string()},
                         {"contPlaats", std::string()},
                         {"contTelefoon", std::string()},
                         {"contTelefoon2", std::string()},
                         {"contMobiel", std::string()},
                         {"contEmail", std::string("jansen@verfhuis.nl")},
                         {"contFax", std::string("010-2")}};
       },
       [&] { d.DeleteProducent(producent); }},
      {"systeem", kZyl2,
       [&] {
         d.SaveNewSysteem(systeem);
         // The row is looked up by GetUserId, whereas the step further down stores GetID in its
         // systeemID column.
         return systeem.GetUserId();
       },
       [&] {
         // The first letter of the code is not stored with it: NHOUT must end up as code HOUT with
         // Nieuwbouw true. The system started as OHOUT, so the update has to change the flag as
         // well.
         systeem.SetCode("NHOUT");
         systeem.SetName("Hout nieuw");
         systeem.SetLangtekst("Hout, nieuwbouw, dekkend");
         systeem.SetOndergrond(&hout);
         systeem.SetVisible(false);
         d.UpdateSysteem(systeem);
       },
       [&] {
         return TWaarden{{"code", std::string("HOUT")},
                         {"Nieuwbouw", true},
                         {"progID", -1},
                         {"kortTekst", std::string("Hout nieuw")},
                         {"langTekst", std::string("Hout, nieuwbouw, dekkend")},
                         {"ondergrondID", 3},
                         {"toon", false}};
       },
       [&] { d.DeleteSysteem(systeem); }},
      {"bewerkingenVoorSystemen", kZyl2,
       [&] {
         d.SaveNewSysteemBewerking(*stap);
         return stap->DbId();
       },
       [&] {
         // The step was saved with treatment 101; expecting 102 afterwards proves that the update
         // writes the reference and not only the order number.
         stap->SetBewerking(&lakken);
         stap->SetOrder(4);
         d.UpdateSysteemBewerking(*stap);
       },
       [&] {
         return TWaarden{{"systeemID", systeem.GetID()}, {"bewerkingID", 102}, {"volgNr", 4}};
       },
       [&] { d.DeleteSysteemBewerking(*stap); }},
      // A VAT value is never changed: the update step only checks the insert.
      {"btw", kZyl2,
       [&] {
         d.SaveNewBtw(btw);
         return btw.GetID();
       },
       [] {},
       [&] {
         // The percentage is held in money units, so 21 % is 21 * MoneyScale and goes through the
         // same conversion as an amount before it is compared.
         return TWaarden{{"percentage", MoneyToStored(21 * MoneyScale)}, {"toon", true}};
       },
       [&] { d.DeleteBtw(btw); }},
      {"verbruikAlgemeen", kZyl2,
       [&] {
         d.SaveNewVerbruik(algemeen);
         return algemeen.GetID();
       },
       [&] {
         algemeen.SetOmschrijving("steiger");
         algemeen.SetAantal(3);
         // Index 0 is the purchase side and index 1 the sales side, stored in kostenInk and
         // kostenVerk. Different amounts, 12 and 18, reveal a swap.
         algemeen.SetTotaleKosten(0, 12 * MoneyScale);
         algemeen.SetTotaleKosten(1, 18 * MoneyScale);
         d.UpdateVerbruik(algemeen);
       },
       [&] {
         // soort and factuurId are not set by the test; V and -1 are the values a new entry must
         // keep through the update.
         return TWaarden{{"aantal", 3.0},
                         {"omschrijving", std::string("steiger")},
                         {"datum", DateToStoredText(dag)},
                         {"projectid", project.GetID()},
                         {"kostenInk", TDbMoney{12 * MoneyScale}},
                         {"kostenVerk", TDbMoney{18 * MoneyScale}},
                         {"soort", std::string("V")},
                         {"factuurId", -1}};
       },
       [&] { d.DeleteVerbruik(algemeen); }},
      {"verbruikArtikel", kZyl2,
       [&] {
         d.SaveNewVerbruik(verf);
         return verf.GetID();
       },
       [&] {
         verf.SetOmschrijving("verf");
         verf.SetAantal(2);
         verf.SetKleurNr("RAL 9010");
         // Here the price per unit is stored, so 11 and 16 are expected unchanged although the
         // quantity is 2.
         verf.SetKostenPerEenheid(0, 11 * MoneyScale);
         verf.SetKostenPerEenheid(1, 16 * MoneyScale);
         d.UpdateVerbruik(verf);
       },
       [&] {
         // No packaging is chosen, so its three columns hold -1. verpSize is written as -1.0
         // because it is compared as a floating-point number.
         return TWaarden{{"artikelID", 3999},
                         {"datum", DateToStoredText(dag)},
                         {"inkoop", TDbMoney{11 * MoneyScale}},
                         {"Verkoop", TDbMoney{16 * MoneyScale}},
                         {"kleurnr", std::string("RAL 9010")},
                         {"projectID", project.GetID()},
                         {"aantal", 2.0},
                         {"soort", std::string("V")},
                         {"omschrijving", std::string("verf")},
                         {"factuurId", -1},
                         {"verpSoort", -1},
                         {"verpEenh", -1},
                         {"verpSize", -1.0}};
       },
       [&] { d.DeleteVerbruik(verf); }},
      {"verbruikPersoneel", kZyl2,
       [&] {
         d.SaveNewVerbruik(uren);
         return uren.GetID();
       },
       [&] {
         uren.SetOmschrijving("schilderen");
         uren.SetPersoneel(&lid);
         // The time is stored as the number given, 90, and is not multiplied into the hourly rates
         // of 30 and 45.
         uren.SetTijd(90);
         uren.SetKostenPerEenheid(0, 30 * MoneyScale);
         uren.SetKostenPerEenheid(1, 45 * MoneyScale);
         d.UpdateVerbruik(uren);
       },
       [&] {
         return TWaarden{{"tijd", 90.0},
                         {"uurloonInk", TDbMoney{30 * MoneyScale}},
                         {"uurloonVerk", TDbMoney{45 * MoneyScale}},
                         {"datum", DateToStoredText(dag)},
                         {"personeelId", 7},
                         {"projectID", project.GetID()},
                         {"soort", std::string("V")},
                         {"omschrijving", std::string("schilderen")},
                         {"factuurId", -1}};
       },
       [&] { d.DeleteVerbruik(uren); }},
      {"foto", kZyl2,
       [&] {
         d.SaveNewFoto(foto);
         return foto.GetID();
       },
       [&] {
         foto.SetBijschrift("Kozijn voor");
         foto.SetBronBestandnaam("/media/IMG_0001.jpg");
         foto.SetBestandnaam("foto1.jpg");
         foto.SetDatum(dag);
         d.UpdateFoto(foto);
       },
       [&] {
         // The date of a photo is stored through DateToYMDText, unlike the consumption tables,
         // which use DateToStoredText. The photo belongs to the project itself, so both project
         // part columns stay -1.
         return TWaarden{{"bijschrift", std::string("Kozijn voor")},
                         {"bronBestandnaam", std::string("/media/IMG_0001.jpg")},
                         {"Bestandnaam", std::string("foto1.jpg")},
                         {"datum", DateToYMDText(dag)},
                         {"project", project.GetID()},
                         {"projectdeel", -1},
                         {"projectdeelcla", -1}};
       },
       [&] { EXPECT_TRUE(d.DeleteFoto(foto)); }},
  };
  for (const TRondgang& g : gevallen) {
    SCOPED_TRACE(g.tabel);
    const std::string& map = g.catalogus == kZyl1 ? zyl1 : zyl2;
    const int id = g.bewaar();
    g.wijzig();
    // Asked for after the update and before the delete, so that ids and other values read from the
    // objects are those of the stored row.
    const TWaarden verwacht = g.verwacht();
    std::set<std::string> gedekt;
    for (const auto& [kolom, waarde] : verwacht)
      gedekt.insert(LowerCaseText(kolom));
    // Equality works in both directions: a column added to a mapper but not to this table of cases
    // fails, and so does an expected column that no mapper lists.
    EXPECT_EQ(gedekt, MapperKolommen(g.tabel));
    EXPECT_TRUE(CheckRij(map, g.tabel, id, verwacht));
    g.wis();
    EXPECT_FALSE(CheckRij(map, g.tabel, id, {}));
  }
  // The data layer must get through all the cases without showing the user a message.
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{});
}

TEST_F(MappedRowsTest, APanesGlassInformationIsInsertedWholeAndUpdatedByItsArticle) {
  TInvoerModusAan invoer;
  TKluisData& d = Open();
  // The insulation classes have to be loaded first, because the pane gets its class from the
  // catalogue by id 1 a few lines further on.
  d.LoadIsolatieKlassen(catalogus.IsolatieKlassen());
  TRuit ruit(5001, true);
  ruit.SetCode("4-16-4");
  ruit.SetIsolatieKlasse(catalogus.GetIsolatieKlasseById(1));
  // 1.5 and 1.25 are exact in binary, so they stay equal when the float is widened to double; a
  // value such as 1.1f would differ from 1.1.
  ruit.SetUwaarde(1.5f);
  d.SaveNewGlasInfo(ruit);
  // Glass information is found by the id of its article, 5001, in the artikelID column, so no new
  // row id has to be asked for after the insert.
  EXPECT_TRUE(CheckRij(zyl1, "glasInfo", 5001, {{"code", std::string("4-16-4")}, {"Uwaarde", 1.5}},
                       "artikelID"));
  ruit.SetCode("4-12-4");
  ruit.SetUwaarde(1.25f);
  TXStringList synoniemen;
  synoniemen.SetText("HR 4-12-4\nDubbel");
  ruit.SetSynoniemen(synoniemen);
  d.UpdateGlasInfo(ruit);
  // The synonyms are compared with the list's own Text(), so the test does not depend on how the
  // list writes its line ends. figuratief is read from the pane because the test does not set it.
  const TWaarden verwacht = {{"artikelID", 5001},   {"code", std::string("4-12-4")},
                             {"isolatieklasse", 1}, {"synoniemen", synoniemen.Text()},
                             {"Uwaarde", 1.25},     {"figuratief", ruit.IsFiguratief()}};
  std::set<std::string> gedekt;
  for (const auto& [kolom, waarde] : verwacht)
    gedekt.insert(LowerCaseText(kolom));
  EXPECT_EQ(gedekt, MapperKolommen("glasInfo"));
  EXPECT_TRUE(CheckRij(zyl1, "glasInfo", 5001, verwacht, "artikelID"));
}

}  // namespace
