// Work profiles, packed program norms, user norms and surcharges read from
// and written to the demo databases, and the shared object operations
// (extra info, reset to the program version, the system in-use check).
#include <map>
#include <variant>

#include "All/invoerU.h"
#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/codec.h"
#include "DataAccess/normenLoaderU.h"
#include "classes/calcU.h"
#include "classes/classIdU.h"
#include "dataAccessFixture.h"
#include "testSessionCatalogus.h"

namespace {

using TNormenCel = std::variant<int, double, bool, std::string>;

// Ties a catalogue to the test's databases and offers helpers to write rows and read cells past
// the data layer. A test normally calls OpenMetCatalogus first, adds rows or objects, calls
// TKluisData, and then checks new objects, stored cells and the recorded messages.
class NormenDataTest : public TDataAccessTest {
 protected:
  NormenDataTest() : TDataAccessTest(true), oldSession_(gSessionRoles) {
    // The session roles are global. The old value is kept before the catalogue takes over and the
    // destructor puts it back, so that later tests do not reach a catalogue that no longer exists.
    gSessionRoles = SessionRolesOf(catalogus);
  }
  ~NormenDataTest() override { gSessionRoles = oldSession_; }

  // The data layer with the demo's catalogue lists loaded and the load's own
  // messages forgotten.
  TKluisData& OpenMetCatalogus() {
    TKluisData& d = Open();
    // The standard length unit is set before the lists are loaded, and the messages are cleared
    // last. Tests can then demand an empty message list for their own actions.
    catalogus.SetStandaardLengteEenheidId(2);
    LoadCatalogusLijsten(d, catalogus);
    ui.calls.clear();
    return d;
  }
  // The demo's articles the profile names, where the catalogue's load left
  // them out.
  void VoegArtikelToe(int id, int groep) {
    // An article that the catalogue already holds is left alone, so the helper may be called for
    // every id without creating duplicates.
    if (catalogus.GetArtikelById(id) != nullptr) return;
    auto* a = new TArtikel(id, true);
    a->SetNeedsSaving(false);
    catalogus.AddArtikel(a, catalogus.GetArtikelGroepById(groep), true);
  }
  // A row appended through the test's own engine session (zyl1 is read-only
  // to the data layer outside the data-entry mode).
  void VoegRijToe(const std::string& db, const std::string& table,
                  const std::map<std::string, TNormenCel>& cells) {
    auto t = Table(db, table);
    t->Open();
    t->Append();
    for (const auto& [field, value] : cells) {
      TField& f = t->FieldByName(field);
      // The type held by the cell chooses the setter at compile time. Callers wrap text in
      // std::string because a bare literal could, under older language rules, turn into a bool
      // instead of a string. Columns that are not named are not set here.
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int>)
              f.SetAsInteger(v);
            else if constexpr (std::is_same_v<V, double>)
              f.SetAsFloat(v);
            else if constexpr (std::is_same_v<V, bool>)
              f.SetAsBoolean(v);
            else
              f.SetAsString(v);
          },
          value);
    }
    t->Post();
    t->Close();
  }
  void VoegNormRijToe(int key, const std::string& records) {
    // The packed records are encoded into text before they go into the norm column, with the row's
    // id as the key that LoadNormenOf is given.
    VoegRijToe(zyl1, "norm", {{"id", key}, {"norm", EncodeBytes(records, true)}});
  }
  // The cell of the one row of a table whose id is given.
  template <class Read>
  auto Cel(const std::string& db, const std::string& table, int id, Read read) {
    auto t = Table(db, table);
    t->Open();
    // The break leaves the cursor on the matching row. Reaching the end means the id is missing,
    // which the next line reports as a failure without stopping the test.
    for (t->First(); !t->Eof(); t->Next())
      if (t->FieldByName("id").AsInteger() == id) break;
    EXPECT_FALSE(t->Eof()) << table << " " << id;
    // The value is taken out before the table closes, so the reader should return a value and not
    // a reference into the table.
    auto value = read(*t);
    t->Close();
    return value;
  }
  std::vector<std::string> Meldingen() const { return ui.CallsOf("ShowMessage"); }

  TTestSessionCatalogus catalogus;

 private:
  TSessionRoles oldSession_;
};

// A stored calculation without project; its surcharges count as read.
std::unique_ptr<TCalc> MaakToetsCalculatie(int id) {
  auto calc = std::make_unique<TCalc>(id, nullptr);
  calc->ProjectToeslagenHandler().SetGeladen(true);
  return calc;
}

TPackedNorm NormRecord(int id, int bewerking, int artikelSoort) {
  TPackedNorm n;
  n.id = id;
  n.bouwdeel = 201;
  n.formule = 3;
  n.bewerking = bewerking;
  n.artikelSoort = artikelSoort;
  n.tijd = 12.5f;
  n.verbruik = 0.1f;
  n.eenheid = 6;
  return n;
}

TEST_F(NormenDataTest, TheDemoProfilesNormsAndSurchargesLoadWithoutAMessage) {
  OpenMetCatalogus();
  // The profile's lines name these four articles, and a line whose article is absent would not be
  // loaded. They must therefore be present before the profiles and their lines are read.
  for (const auto& [id, groep] : {std::pair{301, 120}, {302, 122}, {303, 123}, {304, 130}})
    VoegArtikelToe(id, groep);
  catalogus.SetActiefProfielId(1);
  catalogus.Profielen().Laad();
  ASSERT_EQ(catalogus.Profielen().AantalProfielen(), 1);
  Tprofiel* standaard = catalogus.Profielen().GetProfiel(0);
  EXPECT_EQ(standaard->GetName(), "Standaard");
  EXPECT_EQ(standaard->GetOmschrijving(), "De artikelen van de demogegevens");
  EXPECT_EQ(standaard->AantalRegels(), 4);
  EXPECT_EQ(standaard->FindRegel(catalogus.GetBewerkingById(104), catalogus.GetBouwdeelById(204))
                ->GetArtikel(),
            catalogus.GetArtikelById(303));

  TnormBoek& boek = *catalogus.GetNormBoek();
  EXPECT_EQ(boek.NormCount(catalogus.GetOndergrondById(1)), 27);
  EXPECT_EQ(boek.NormCount(catalogus.GetOndergrondById(2)), 3);
  EXPECT_EQ(boek.NormCount(catalogus.GetOndergrondById(3)), 2);
  EXPECT_EQ(boek.NormCount(catalogus.GetOndergrondById(8)), 3);
  // The search returns the base type, so the cast also checks that this is a norm with its own
  // time and consumption.
  auto* lak = dynamic_cast<TNorm*>(
      boek.FindNormVoorArtikelGroep(catalogus.GetBouwdeelById(202), catalogus.GetBewerkingById(103),
                                    catalogus.GetArtikelGroepById(122)));
  ASSERT_NE(lak, nullptr);
  EXPECT_EQ(lak->GetID(), 6);
  // Times and amounts are whole ten-thousandths: 140000 stands for 14 and 900 for 0.09.
  EXPECT_EQ(lak->GetTijd(), 140000);
  EXPECT_EQ(lak->GetVerbruik(), 900);
  EXPECT_EQ(lak->GetVerbruikEenheid(), catalogus.GetEenheidById(6));
  EXPECT_EQ(lak->GetFormule(), catalogus.GetFormuleById(3));
  // User norms are loaded on request, so without this call a count of 0 would prove nothing.
  boek.EnsureUserNormsLoaded();
  EXPECT_EQ(boek.UserNormCount(), 0);
  EXPECT_EQ(catalogus.GebruikerToeslagen().ToeslagCount(), 0);
  EXPECT_EQ(Meldingen(), std::vector<std::string>{});
}

TEST_F(NormenDataTest, PackedNormRecordsGiveTheirNormsAndReportWhatTheyMiss) {
  TKluisData& data = OpenMetCatalogus();
  // Group 49999 tests the edge of the numbering. In a record, 50002 means main group 2, that is
  // 50002 - 50000, while 49999 is still the id of an ordinary group.
  catalogus.ArtikelGroepen().Add(new TArtikelGroep(49999, true));
  TPackedNorm zonderFormule = NormRecord(25, 101, 120);
  zonderFormule.formule = 88;
  TPackedNorm vreemdeSoort = NormRecord(26, 101, -1);
  vreemdeSoort.soort = 7;
  TPackedNorm afgeleid = NormRecord(27, 102, -1);
  afgeleid.soort = 2;
  // A consumption of -1 in the record means not set, and is expected back as NormNietGezet rather
  // than as -10000.
  afgeleid.verbruik = -1;
  const std::string geenBewerking =
      "Kan bewerking met id: 999 niet vinden bij het laden van de normen. BouwdeelID: 201, "
      "SoortArtikelID: 120 ";
  struct Geval {
    const char* naam;
    std::vector<TPackedNorm> records;
    std::vector<int> ids;
    std::vector<std::string> meldingen;
  };
  // The cases differ in what is kept. An unknown operation drops the norm but not the ones after
  // it. An unknown formula, kind or group keeps the norm and only reports what could not be found.
  const Geval gevallen[] = {
      {"empty blob", {}, {}, {}},
      {"two records", {NormRecord(21, 101, 50002), NormRecord(22, 102, 49999)}, {21, 22}, {}},
      {"unknown operation",
       {NormRecord(23, 999, 120), NormRecord(24, 101, 120)},
       {24},
       {geenBewerking}},
      {"unknown formula",
       {zonderFormule},
       {25},
       {"Kan formule met ID: 88 nietvinden van norm met ID: 25"}},
      {"unknown kind code",
       {vreemdeSoort, afgeleid},
       {26, 27},
       {"Ongeldig prognormtype met classid: 7 "}},
      {"unknown group",
       {NormRecord(28, 101, 777)},
       {28},
       {"Kan soort artikel met ID: 777 niet vinden bij norm ID: 28. Bew: " +
        catalogus.GetBewerkingById(101)->GetName() +
        ", Bouwdeel: " + catalogus.GetBouwdeelById(201)->GetName()}},
  };
  int key = 900;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    std::string blob;
    for (const TPackedNorm& n : g.records)
      blob += PackNorm(n);
    // Each case gets its own key, 901 and up, which stays below the 999 used for the damaged blob
    // at the end.
    VoegNormRijToe(++key, blob);
    ui.calls.clear();
    TBaseNormListO list;
    data.LoadNormenOf(kZyl1, key, list);
    std::vector<int> ids;
    for (TBaseNorm* n : list)
      ids.push_back(n->GetID());
    EXPECT_EQ(ids, g.ids);
    EXPECT_EQ(Meldingen(), g.meldingen);
    if (std::string(g.naam) == "two records") {
      // The same field thus leads to two kinds of object: a main group for 50002 and an article
      // group for 49999.
      EXPECT_EQ(list.Get(0)->GetArtikelSoort(), catalogus.GetHoofdArtikelGroepById(2));
      EXPECT_EQ(list.Get(1)->GetArtikelSoort(), catalogus.GetArtikelGroepById(49999));
      auto* n = static_cast<TNorm*>(list.Get(0));
      EXPECT_TRUE(Is<TNormboekNorm>(n));
      EXPECT_EQ(n->GetTijd(), 125000);
      EXPECT_EQ(n->GetVerbruik(), 1000);
      EXPECT_EQ(n->GetBouwdeel(), catalogus.GetBouwdeelById(201));
      EXPECT_FALSE(n->NeedsSaving());
    } else if (std::string(g.naam) == "unknown formula") {
      auto* n = static_cast<TNorm*>(list.Get(0));
      EXPECT_EQ(n->GetFormule(), nullptr);
      // After an unknown formula the unit and the article group stay empty as well, although the
      // record names unit 6 and group 120. The time is still filled in.
      EXPECT_EQ(n->GetVerbruikEenheid(), nullptr);
      EXPECT_EQ(n->GetArtikelSoort(), nullptr);
      EXPECT_EQ(n->GetTijd(), 125000);
    } else if (std::string(g.naam) == "unknown kind code") {
      // ClassType is compared exactly: an unknown kind falls back to TProgNorm itself, not to one
      // of its derived classes.
      EXPECT_EQ(list.Get(0)->ClassType(), TProgNorm::StaticClass());
      EXPECT_TRUE(Is<TAfgeleideNorm>(list.Get(1)));
      EXPECT_EQ(static_cast<TNorm*>(list.Get(1))->GetVerbruik(), NormNietGezet);
    }
  }
  // A blob cut short is a damaged program catalogue.
  VoegNormRijToe(999, std::string(PackNorm(NormRecord(29, 101, -1)), 0, 40));
  TBaseNormListO list;
  EXPECT_THROW(data.LoadNormenOf(kZyl1, 999, list), EZylAssertion);
}

TEST_F(NormenDataTest, PackedRecordsAreLittleEndianWhateverTheMachine) {
  // Four different bytes make the order visible: 0x01020304 must be stored as 04 03 02 01.
  TPackedNorm n = NormRecord(0x01020304, 101, 50003);
  n.tijd = 1.0f;  // 0x3F800000
  n.zichtbaar = false;
  const std::string bytes = PackNorm(n);
  ASSERT_EQ(bytes.size(), kPackedNormSize);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x04\x03\x02\x01", 4));
  // The length 4 is passed explicitly because the expected bytes start with zeros, at which a
  // plain C string would end.
  EXPECT_EQ(bytes.substr(24, 4), std::string("\x00\x00\x80\x3F", 4));
  EXPECT_EQ(bytes[28], '\0');
  EXPECT_EQ(bytes.substr(37), std::string(4, '\0'));
  // Records follow each other without a separator, so two equal ones in a row must come back as
  // two. The second is checked because it also depends on the right step size.
  const std::vector<TPackedNorm> back = UnpackNormen(bytes + bytes);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].id, n.id);
  EXPECT_EQ(back[1].artikelSoort, 50003);
  EXPECT_EQ(back[1].tijd, 1.0f);
  // An exact comparison is right here, as the float's bits are copied and no calculation takes
  // place.
  EXPECT_EQ(back[1].verbruik, 0.1f);
  EXPECT_FALSE(back[1].zichtbaar);
  EXPECT_EQ(back[1].eenheid, 6);
}

TEST_F(NormenDataTest, AUserNormStoresOnlyWhatDiffersFromItsProgramNormAndLoadsBack) {
  TKluisData& data = OpenMetCatalogus();
  TBaseNormListO program;
  data.LoadNormenOf(kZyl1, 1, program);
  auto* basis = static_cast<TProgNorm*>(program.Get(1));  // norm 2: 9 minutes, 0.1 per unit
  TUserNorm norm;
  norm.SetProgNorm(basis);
  norm.SetArtikelSoort(basis->GetArtikelSoort());
  // The program norm's 9 minutes are 90000, so 125000 differs and must be stored. The consumption
  // is not set and goes into the row as -1.
  norm.SetTijd(125000);
  data.SaveNewUserNorm(norm);
  ASSERT_GE(norm.GetID(), 0);
  EXPECT_FALSE(norm.NeedsSaving());
  // Reads the row anew on every call, so the same lambda can check both the first save and the
  // update.
  auto tijdEnVerbruik = [&] {
    return Cel(zyl2, "norm", norm.GetID(), [](TKluisTable& t) {
      return std::pair{t.FieldByName("tijd").AsFloat(), t.FieldByName("verbruik").AsFloat()};
    });
  };
  EXPECT_EQ(tijdEnVerbruik(), (std::pair{12.5, -1.0}));
  // Setting the time back to the program's value makes it no longer different, so the update must
  // replace the stored 12.5 by -1. The consumption 2500 is stored as 0.25.
  norm.SetTijd(basis->GetTijd());
  norm.SetVerbruik(2500);
  data.UpdateUserNorm(norm);
  EXPECT_EQ(tijdEnVerbruik(), (std::pair{-1.0, 0.25}));
  // A row whose operation is gone is left out.
  VoegRijToe(zyl2, "norm",
             {{"id", 77},
              {"bewerking", 999},
              {"bouwdeel", 201},
              {"formule", 3},
              {"artikel", -1},
              {"artikelClass", -1},
              {"tijd", 1.0},
              {"verbruik", 1.0}});

  TBaseNormListO gelezen;
  data.LoadUserNorms(gelezen);
  // Row 77 is passed over without a message, as the empty list at the end of the test shows.
  ASSERT_EQ(gelezen.Count(), 1);
  auto* terug = static_cast<TUserNorm*>(gelezen.Get(0));
  EXPECT_EQ(terug->GetID(), norm.GetID());
  EXPECT_EQ(terug->GetBewerking(), basis->GetBewerking());
  EXPECT_EQ(terug->GetBouwdeel(), basis->GetBouwdeel());
  EXPECT_EQ(terug->GetFormule(), basis->GetFormule());
  EXPECT_EQ(terug->GetArtikelSoort(), catalogus.GetArtikelGroepById(120));
  // The stored -1 comes back as not set, and not as a copy of the program norm's time.
  EXPECT_EQ(terug->GetTijd(), NormNietGezet);
  EXPECT_EQ(terug->GetVerbruik(), 2500);
  EXPECT_FALSE(terug->NeedsSaving());

  data.DeleteObjectInZyl2(norm);
  // The row left is 77: loading skipped it but did not remove it.
  EXPECT_EQ(RowCount(zyl2, "norm"), 1);
  EXPECT_EQ(Meldingen(), std::vector<std::string>{});
}

TEST_F(NormenDataTest, NormKindCodesAndClassesMapBothWays) {
  // Each code from 1 to 5 must survive the way to its class and back. The codes just outside, 0
  // and 6, give null, which is how a loader can recognise an unknown kind.
  for (int code = 1; code <= 5; ++code) {
    const TClass cls = TKluisData::NormClassFromCode(code);
    ASSERT_NE(cls, nullptr) << code;
    EXPECT_EQ(TKluisData::NormCodeOfClass(cls), code);
  }
  EXPECT_EQ(TKluisData::NormClassFromCode(0), nullptr);
  EXPECT_EQ(TKluisData::NormClassFromCode(6), nullptr);
}

TEST_F(NormenDataTest, ProfilesAndTheirLinesAreWrittenAndALineWithoutArticleStaysStored) {
  TKluisData& data = OpenMetCatalogus();
  for (const auto& [id, groep] : {std::pair{301, 120}, {302, 122}, {303, 123}, {304, 130}})
    VoegArtikelToe(id, groep);
  // A line naming an article that no longer exists.
  VoegRijToe(zyl2, "profielRegel",
             {{"id", 90}, {"bewerking", 101}, {"bouwdeel", 201}, {"artikel", 999}, {"profiel", 1}});
  Tprofiel demo(1, true);
  demo.LaadRegels();
  // Five lines are stored but four are loaded, as article 999 is not in the catalogue. The row
  // count below shows that loading leaves the fifth in the table.
  EXPECT_EQ(demo.AantalRegels(), 4);
  EXPECT_EQ(demo.FindRegel(catalogus.GetBewerkingById(101), catalogus.GetBouwdeelById(201)),
            nullptr);
  EXPECT_EQ(RowCount(zyl2, "profielRegel"), 5);

  Tprofiel eigen;
  eigen.SetName("Eigen");
  eigen.SetOmschrijving("Alles in lak");
  data.SaveNewProfiel(eigen);
  // Saving gives the new profile its id. The line is added after that, since its row has to name
  // the profile it belongs to.
  ASSERT_GE(eigen.GetID(), 0);
  TProfielRegel* regel =
      eigen.AddProfielRegel(-1, catalogus.GetBewerkingById(103), false, true,
                            catalogus.GetArtikelById(302), catalogus.GetBouwdeelById(202));
  ASSERT_NE(regel, nullptr);
  data.SaveNewProfielRegel(*regel);
  // Only the article changes after the line was saved, and the cell read below confirms that the
  // existing row was updated.
  regel->SetArtikel(catalogus.GetArtikelById(301));
  data.UpdateProfielRegel(*regel);
  eigen.SetOmschrijving("Gegrond");
  data.UpdateProfiel(eigen);
  EXPECT_EQ(Cel(zyl2, "profielRegel", regel->GetID(),
                [](TKluisTable& t) { return t.FieldByName("artikel").AsInteger(); }),
            301);

  TprofielHandler handler;
  data.LoadProfielen(handler);
  Tprofiel* gelezen = handler.FindById(eigen.GetID());
  ASSERT_NE(gelezen, nullptr);
  EXPECT_EQ(gelezen->GetOmschrijving(), "Gegrond");
  EXPECT_FALSE(gelezen->NeedsSaving());
  // LoadProfielen brings in the profiles; their lines are read separately, per profile.
  gelezen->LaadRegels();
  ASSERT_EQ(gelezen->AantalRegels(), 1);
  EXPECT_EQ(gelezen->GetRegel(0)->GetBouwdeel(), catalogus.GetBouwdeelById(202));

  // Deleting a profile takes its lines along. What remains is the demo profile with its four lines
  // plus row 90.
  data.DeleteProfiel(eigen);
  EXPECT_EQ(RowCount(zyl2, "Profiel"), 1);
  EXPECT_EQ(RowCount(zyl2, "profielRegel"), 5);
}

TEST_F(NormenDataTest, UserSurchargesOfUnknownKindAreReportedAndAChangedPassOnFlagIsStored) {
  TKluisData& data = OpenMetCatalogus();
  TToeslagArbKosten arbeid;
  arbeid.SetName("Steigerwerk");
  arbeid.SetDoorberekenen(true);
  data.SaveNewGebruikerToeslag(arbeid);
  ASSERT_GE(arbeid.GetID(), 0);
  // The kind changes (a surcharge of another class in its place), and so do
  // the name and the pass-on flag.
  TToeslagVastBedrag vast(arbeid.GetID(), true);
  vast.SetName("Vaste steiger");
  vast.SetDoorberekenen(false);
  data.UpdateGebruikerToeslag(vast);
  // ProducentClassID is an existing class id but not that of a surcharge, while 9999 belongs to
  // the same category of unknown kinds. Both are reported with their number and skipped.
  VoegRijToe(zyl2, "gebruikerToeslag",
             {{"id", 50}, {"berekeningwijze", ProducentClassID}, {"naam", std::string("x")}});
  VoegRijToe(zyl2, "gebruikerToeslag",
             {{"id", 51}, {"berekeningwijze", 9999}, {"naam", std::string("y")}});

  TSessionToeslagenHandler handler;
  // The handler is marked as loaded up front, and the rows are then brought in by the direct call
  // that follows.
  handler.SetGeladen(true);
  data.LoadGebruikerToeslagen(handler);
  EXPECT_EQ(Meldingen(), (std::vector<std::string>{"Onbekend soort toeslag. ClassID: 4019",
                                                   "Onbekend soort toeslag. ClassID: 9999"}));
  ASSERT_EQ(handler.ToeslagCount(), 1);
  TToeslag* t = handler.GetToeslag(0);
  EXPECT_TRUE(Is<TToeslagVastBedrag>(t));
  EXPECT_EQ(t->GetName(), "Vaste steiger");
  EXPECT_FALSE(t->GetDoorberekenen());
  EXPECT_FALSE(t->NeedsSaving());

  data.DeleteGebruikerToeslag(*t);
  // The two rows of unknown kind are still there: they were skipped on loading, not deleted.
  EXPECT_EQ(RowCount(zyl2, "gebruikerToeslag"), 2);
}

TEST_F(NormenDataTest, ACalculationsSurchargesLoadOnlyWhenTheirPartIsFound) {
  TKluisData& data = OpenMetCatalogus();
  std::unique_ptr<TCalc> calc = MaakToetsCalculatie(40);
  auto* t = new TToeslagArbKosten();
  calc->ProjectToeslagenHandler().AddToeslag(t, false);
  t->SetName("Opslag");
  t->SetWaarde(125000);
  t->SetDoorberekenen(true);
  // The calculation itself is the target, so its class and id are what the stored row has to lead
  // back to.
  t->SetDoel(calc.get());
  data.SaveNewOfferteToeslag(*t);
  ASSERT_GE(t->GetID(), 0);
  t->SetWaarde(150000);
  data.UpdateOfferteToeslag(*t);
  const int calcClass = calc->ClassID();
  // Three rows that must not be loaded: 60 has 0 as the class of its target, 61 names a class that
  // is no part of a calculation, and 62 is complete but belongs to calculation 41.
  VoegRijToe(zyl2, "offerteToeslag",
             {{"id", 60},
              {"offerte", 40},
              {"berekeningwijze", t->ClassID()},
              {"projectdeelclass", 0},
              {"projectdeel", 40}});
  VoegRijToe(zyl2, "offerteToeslag",
             {{"id", 61},
              {"offerte", 40},
              {"berekeningwijze", t->ClassID()},
              {"projectdeelclass", ProducentClassID},
              {"projectdeel", 1}});
  VoegRijToe(zyl2, "offerteToeslag",
             {{"id", 62},
              {"offerte", 41},
              {"berekeningwijze", t->ClassID()},
              {"projectdeelclass", calcClass},
              {"projectdeel", 41}});

  // A second calculation with the same id 40 takes the place of a program restart. The target
  // found must be this object, not the one that was saved.
  std::unique_ptr<TCalc> terug = MaakToetsCalculatie(40);
  TprojectToeslagenHandler& gelezenHandler = terug->ProjectToeslagenHandler();
  data.LoadProjectToeslagen(gelezenHandler);
  ASSERT_EQ(gelezenHandler.ToeslagCount(), 1);
  TToeslag* gelezen = gelezenHandler.GetToeslag(0);
  EXPECT_TRUE(Is<TToeslagArbKosten>(gelezen));
  EXPECT_EQ(gelezen->GetID(), t->GetID());
  EXPECT_EQ(gelezen->GetWaarde(), 150000);
  EXPECT_TRUE(gelezen->GetDoorberekenen());
  EXPECT_EQ(gelezen->GetDoel(), terug.get());
  EXPECT_FALSE(gelezen->NeedsSaving());
  // Targets that cannot be found are passed over silently, unlike the unknown kinds of a user
  // surcharge.
  EXPECT_EQ(Meldingen(), std::vector<std::string>{});

  data.DeleteOfferteToeslag(*t);
  EXPECT_EQ(RowCount(zyl2, "offerteToeslag"), 3);
}

TEST_F(NormenDataTest, ExtraInfoIsWrittenAndReadRawAndAMissingRowOrFieldRaises) {
  TKluisData& data = OpenMetCatalogus();
  VoegRijToe(zyl2, "klant", {{"id", 5}, {"naam", std::string("Jansen")}});
  TKlant klant(5, true);
  klant.SetOrigin(OriginGebruiker);
  TMemoryStream tekst("Achterom, hond.");
  klant.LoadMemoFromStream(tekst);
  data.SaveExtraInfo(klant);
  EXPECT_EQ(
      Cel(zyl2, "klant", 5, [](TKluisTable& t) { return t.FieldByName("extraInfo").AsString(); }),
      "Achterom, hond.");
  // Nothing is loaded explicitly here: asking for the memo makes the object fetch it from its row.
  TKlant terug(5, true);
  terug.SetOrigin(OriginGebruiker);
  EXPECT_EQ(terug.MemoAsString(), "Achterom, hond.");

  TKlant weg(6, true);
  weg.SetOrigin(OriginGebruiker);
  // This customer gets an empty memo first, so that saving fails on the missing row and not on the
  // loading of the memo.
  TKlant wegMetMemo(6, true);
  wegMetMemo.SetOrigin(OriginGebruiker);
  TMemoryStream leeg;
  wegMetMemo.LoadMemoFromStream(leeg);
  TSysteem systeem(1, true);
  struct Geval {
    std::function<void()> doe;
    std::string fout;
  };
  // Loading and saving report a missing row in different words, and a table without the field has
  // a text of its own. ErrorOf turns the exception into its message for the comparison.
  const Geval gevallen[] = {
      {[&] { data.LoadExtraInfo(weg); }, "Kan extra info van TKlant met id 6 niet laden"},
      {[&] { data.SaveExtraInfo(wegMetMemo); }, "Kan extra info van TKlant met id 6 niet vinden"},
      {[&] { data.LoadExtraInfo(systeem); }, "Kan het veld extrainfo in tabel systeem niet vinden"},
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(ErrorOf(g.doe), g.fout);

  data.DeleteKlant(klant);
  EXPECT_EQ(RowCount(zyl2, "klant"), 0);
}

TEST_F(NormenDataTest, AChangedProgramSystemIsCheckedForUseAndResetRemovesItsCopy) {
  TKluisData& data = OpenMetCatalogus();
  TSysteem* systeem = catalogus.GetSysteemById(1);
  ASSERT_NE(systeem, nullptr);
  systeem->SetName("Hout buiten, eigen");
  data.UpdateSysteem(*systeem);
  // The second change must update the copy made by the first one. A row count of 1 shows that no
  // second copy was added.
  systeem->SetName("Hout buiten, eigen 2");
  data.UpdateSysteem(*systeem);
  ASSERT_EQ(RowCount(zyl2, "systeem"), 1);
  // The changed system keeps its program id while its origin becomes user. References by id
  // therefore remain valid.
  ASSERT_EQ(systeem->GetID(), 1);
  ASSERT_EQ(systeem->GetOrigin(), OriginGebruiker);
  // Calculation operations name the system by its object id, the program id.
  EXPECT_FALSE(data.SysteemInGebruik(*systeem));
  // The reference holds the object id 1, so a check that looked for the copy's own row id could
  // miss it.
  VoegRijToe(zyl2, "PrjDeelRglBewerkingen", {{"systeemID", 1}, {"bewerkingID", 101}});
  EXPECT_TRUE(data.SysteemInGebruik(*systeem));

  const int programmaBewerkingen = RowCount(zyl1, "bewerkingenVoorSystemen");
  // Without operations in the program catalogue the comparisons below would pass without testing
  // anything.
  ASSERT_GT(programmaBewerkingen, 0);
  ASSERT_EQ(RowCount(zyl2, "bewerkingenVoorSystemen"), programmaBewerkingen);

  data.ResetToProgramVersion(*systeem);
  EXPECT_EQ(RowCount(zyl2, "systeem"), 0);
  // The copy's operations went with it; the program's are the system's again.
  EXPECT_EQ(RowCount(zyl2, "bewerkingenVoorSystemen"), 0);
  ASSERT_EQ(systeem->SysteemBewerkingCount(), programmaBewerkingen);
  // An id below kUserIdOffset marks an operation of the program catalogue, which shows that none
  // of the copy's operations is left in memory.
  for (int i = 0; i < programmaBewerkingen; ++i)
    EXPECT_LT(systeem->GetSysteemBewerking(i)->GetID(), kUserIdOffset);
  EXPECT_EQ(systeem->GetID(), 1);
  EXPECT_EQ(systeem->GetOrigin(), OriginProgramma);
  EXPECT_EQ(systeem->GetUserId(), -1);
  // Outside the data-entry mode a program system is never asked about.
  EXPECT_THROW(data.SysteemInGebruik(*systeem), EZylAssertion);
}

TEST_F(NormenDataTest, UserSystemsAreCheckedAndDeletedByOriginAndUserIdWhateverTheirObjectId) {
  TKluisData& data = OpenMetCatalogus();
  // The two systems differ in their ids: the changed one keeps program id 1, the new one gets an
  // id from kUserIdOffset upwards. Both must lead to their own row in zyl2.
  TSysteem* gewijzigd = catalogus.GetSysteemById(1);
  gewijzigd->SetName("Hout buiten, eigen");
  data.UpdateSysteem(*gewijzigd);
  TSysteem eigen;
  eigen.SetOrigin(OriginGebruiker);
  eigen.SetName("Eigen systeem");
  eigen.SetCode("NEIGEN");
  data.SaveNewSysteem(eigen);
  ASSERT_GE(eigen.GetID(), kUserIdOffset);
  ASSERT_EQ(RowCount(zyl2, "systeem"), 2);
  for (TSysteem* s : {gewijzigd, &eigen}) {
    SCOPED_TRACE(s->GetID());
    EXPECT_FALSE(data.SysteemInGebruik(*s));
    data.DeleteSysteem(*s);
  }
  EXPECT_EQ(RowCount(zyl2, "systeem"), 0);
  // Deleting the changed copy must not touch the program's own system, whose row is in the other
  // database.
  EXPECT_EQ(RowCount(zyl1, "systeem"), 1);
}

TEST_F(NormenDataTest, AUserSupplierNamingNoProgramSupplierIsReportedAndSkipped) {
  // Row 8 refers to program supplier 77, which does not exist, and is left out. Row 9 has -1,
  // meaning that it replaces no program supplier and stands on its own.
  VoegRijToe(zyl2, "producent",
             {{"id", 8}, {"progID", 77}, {"naam", std::string("Weg")}, {"toon", true}});
  VoegRijToe(zyl2, "producent",
             {{"id", 9}, {"progID", -1}, {"naam", std::string("Eigen")}, {"toon", true}});
  // The rows are written before the data layer opens, and the suppliers are loaded directly to
  // keep the messages to this one subject.
  TKluisData& data = Open();
  LoadProducenten(data, catalogus);
  EXPECT_EQ(Meldingen(),
            std::vector<std::string>{
                "Kan producent met id: 77 niet vinden bij gebruikersproducent met id: 8"});
  // A user's own supplier appears in the catalogue under its row id plus kUserIdOffset, so row 9
  // is found at kUserIdOffset + 9 and row 8 must not be found at all.
  EXPECT_EQ(catalogus.GetProducentById(kUserIdOffset + 8), nullptr);
  ASSERT_NE(catalogus.GetProducentById(kUserIdOffset + 9), nullptr);
  EXPECT_EQ(catalogus.GetProducentById(1)->GetOrigin(), OriginProgramma);
}

}  // namespace
