// The session's catalogue lists: look-ups by index, id (through the hashes and
// without them), code and name; the rules for adding and removing items; the
// default VAT value's messages.
#include "testSessionCatalogus.h"

#include <gtest/gtest.h>

#include <memory>

#include "All/invoerU.h"
#include "classes/fakes/StubStores.h"
#include "recordingSessionUI.h"

namespace {

// The data layer's catalogue writes, recorded.
class TCatalogusWritesData : public TStubObjectStore,
                             public TStubCatalogueStore,
                             public TStubRelationStore {
 public:
  // One text per write in the order of the calls, so the tests can check both what was written and
  // in which sequence.
  std::vector<std::string> writes;
  int nextBtwId = 70;

  std::string GetTableName(TClass) override { return "t"; }
  void LoadExtraInfo(TNamedIdObject&) override {}
  void SaveExtraInfo(TNamedIdObject&) override {}
  void ResetToProgramVersion(TIDObject&) override {}
  void LoadEenheden(TUnitList&, TunitFactory&) override {}
  void DeleteArtikelPrijs(TArtikelPrijs& p, int catalogue) override {
    writes.push_back(Format("DeleteArtikelPrijs %d in %d", p.GetID(), catalogue));
  }
  void DeleteArtikel(TArtikel& a, int catalogue) override {
    writes.push_back(Format("DeleteArtikel %d in %d", a.GetID(), catalogue));
  }
  void UpdateArtikel(TArtikel& a) override {
    writes.push_back(Format("UpdateArtikel %d", a.GetID()));
  }
  void DeleteProducent(Tproducent& p) override {
    writes.push_back(Format("DeleteProducent %d", p.GetID()));
  }
  void UpdateProducent(Tproducent& p) override {
    writes.push_back(Format("UpdateProducent %d", p.GetID()));
  }
  void DeletePersoneel(Tpersoneel& p) override {
    writes.push_back(Format("DeletePersoneel %d", p.GetID()));
  }
  // Gives the new value its id, as a real save would: the first becomes 70, the next 71. The tests
  // create their VAT values with id -1.
  void SaveNewBtw(TBTW& b) override {
    b.SetID(nextBtwId++);
    writes.push_back(Format("SaveNewBtw %d", b.GetID()));
  }
  void DeleteBtw(TBTW& b) override { writes.push_back(Format("DeleteBtw %d", b.GetID())); }
};

class SessionCatalogusTest : public ::testing::Test {
 protected:
  // The old globals are copied in the initialiser list, before the body points them at this
  // fixture's data and session.
  SessionCatalogusTest() : oldData_(gDataStores), oldSession_(gSessionRoles) {
    gDataStores = StoresOf(data);
    gSessionRoles = SessionRolesOf(session);
  }
  // Puts the globals back while data and session still exist, so that no later test reaches the
  // members of a destroyed fixture.
  ~SessionCatalogusTest() override {
    gDataStores = oldData_;
    gSessionRoles = oldSession_;
  }

  // Makes an article and its price with the same id and origin. The price is added to the session
  // here, whereas the article is left for the test to add. The saving mark is cleared last, since
  // the setters come before it.
  TArtikel* NewArtikel(int id, const std::string& naam, uint8_t origin, int progId = -1) {
    auto* a = new TArtikel(id, true);
    a->SetName(naam);
    a->SetOrigin(origin);
    a->SetOrigId(progId);
    auto* p = new TArtikelPrijs(id, true);
    p->SetOrigin(origin);
    p->SetOrigId(progId);
    session.AddArtikelPrijs(p);
    a->SetPrijs(p);
    a->SetNeedsSaving(false);
    return a;
  }

  TRecordingSessionUI ui;
  TCatalogusWritesData data;
  TTestSessionCatalogus session;

 private:
  TDataStores oldData_;
  TSessionRoles oldSession_;
};

TEST_F(SessionCatalogusTest, LookUpsByIdAnswerTheItemThroughTheHashesAndNilForNegativeIds) {
  // Ids that share buckets of both sizes.
  const std::vector<int> ids = {0, 1, 127, 254, 433, 866, 600017};
  for (int id : ids) {
    session.Bewerkingen().Add(new TBewerking(id, true));
    auto* b = new TBouwdeel();
    b->SetID(id);
    session.Bouwdelen().Add(b);
    // The last argument is false: the article index is not rebuilt, which leaves it invalid until
    // RebuildArtikelIndex below.
    session.AddArtikel(NewArtikel(id, "a" + std::to_string(id), OriginProgramma), nullptr, false);
  }
  EXPECT_FALSE(session.ArtikelIndexValid());
  for (int id : ids)  // the list searched while the hash is invalid
    EXPECT_EQ(session.GetArtikelById(id)->GetID(), id);
  session.RebuildBewerkingBouwdeelHashes();
  session.RebuildArtikelIndex();
  EXPECT_TRUE(session.ArtikelIndexValid());
  for (int id : ids) {
    EXPECT_EQ(session.GetBewerkingById(id)->GetID(), id);
    EXPECT_EQ(session.GetBouwdeelById(id)->GetID(), id);
    EXPECT_EQ(session.GetArtikelById(id)->GetID(), id);
    EXPECT_EQ(session.GetArtikelPrijsById(id)->GetID(), id);
  }
  // A negative id, and two that were never added: one between existing ids and one close to
  // 600017.
  for (int id : {-1, 2, 600000}) {
    EXPECT_EQ(session.GetBewerkingById(id), nullptr) << id;
    EXPECT_EQ(session.GetArtikelById(id), nullptr) << id;
    EXPECT_EQ(session.GetArtikelPrijsById(id), nullptr) << id;
  }
  // By position, not by id: the third item added has id 127, while id 2 does not exist.
  EXPECT_EQ(session.GetBewerking(2)->GetID(), 127);
  EXPECT_EQ(session.BouwdeelCount(), static_cast<int>(ids.size()));

  // An article added without rebuild is found by a search of the list.
  session.AddArtikel(NewArtikel(5, "nieuw", OriginProgramma), nullptr, false);
  EXPECT_FALSE(session.ArtikelIndexValid());
  EXPECT_EQ(session.GetArtikelById(5)->GetName(), "nieuw");
  // A refused article stays the caller's.
  auto refused = std::make_unique<TArtikel>();
  // An article without an id is refused by an exception. The unique_ptr still frees it, so the
  // session must not have kept or deleted it.
  EXPECT_THROW(session.AddArtikel(refused.get(), nullptr, true), EZylAssertion);
}

TEST_F(SessionCatalogusTest, NamesAndCodesAreFoundAsTheDutchCollationAndTheCodeRuleSay) {
  for (auto [id, naam] : std::vector<std::pair<int, std::string>>{
           {1, "Grondverf IJzer"}, {2, "Beits"}, {3, "Lak é"}}) {
    session.AddArtikel(NewArtikel(id, naam, OriginProgramma), nullptr, true);
  }
  // Upper and lower case count as equal, also for é. An accent makes a difference, and so does a
  // trailing space.
  struct Case {
    const char* name;
    int id;  // -1 none
  } cases[] = {{"grondverf ijzer", 1}, {"BEITS", 2}, {"lak É", 3}, {"lak e", -1}, {"Beits ", -1}};
  for (const Case& c : cases) {
    TArtikel* found = session.FindArtikelByName(c.name);
    EXPECT_EQ(found != nullptr ? found->GetID() : -1, c.id) << c.name;
  }

  auto* upper = new TSysteem(10, true);
  upper->SetCode("N12");
  session.AddSysteem(upper);
  // Spaces around the code and the case of its letters are ignored; a space inside it is not, so
  // "N 12" finds nothing.
  EXPECT_EQ(session.FindSysteemByCode("  n12 "), upper);
  EXPECT_EQ(session.FindSysteemByCode("N 12"), nullptr);
}

TEST_F(SessionCatalogusTest, TheDefaultVatValueShowsItsMessagesOnce) {
  // Without any VAT value each call shows the message, hence two of them below. The percentage
  // then falls back to 19, in units of MoneyScale.
  EXPECT_EQ(session.GetStandaardBtw(), nullptr);
  EXPECT_EQ(session.GetBtwPercentage(), 19 * MoneyScale);
  EXPECT_EQ(
      ui.CallsOf("ShowMessage"),
      std::vector<std::string>(2, "Er zijn geen btwWaardes vul ze eerst in bij instellingen"));
  ui.calls.clear();

  auto* hoog = new TBTW(-1, 21 * MoneyScale);
  auto* laag = new TBTW(-1, 9 * MoneyScale);
  session.AddBtw(hoog);
  session.AddBtw(laag);
  session.AddBtw(laag);  // already there: sorted only
  EXPECT_EQ(data.writes, (std::vector<std::string>{"SaveNewBtw 70", "SaveNewBtw 71"}));
  // The list is sorted by percentage: 9 comes before 21 although it was added later.
  EXPECT_EQ(session.GetBtw(0), laag);

  // An id that no value has. The first call then falls back to laag, shows the message and stores
  // id 71 in the settings, so the second call finds it and stays silent.
  session.Settings().SetInt32(settingsoffset::StandaardBtwId, 12345);
  EXPECT_EQ(session.GetStandaardBtw(), laag);
  EXPECT_EQ(session.GetStandaardBtw(), laag);
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            std::vector<std::string>{"Kan de goed btw-waarde niet vinden. Het programma neemt: " +
                                     laag->GetPercentageTekst()});
  EXPECT_EQ(session.Settings().GetInt32(settingsoffset::StandaardBtwId), 71);

  session.SetStandaardBtw(hoog);
  EXPECT_EQ(session.GetBtwPercentage(), 21 * MoneyScale);
  // A value the session does not hold can be neither the default nor deleted; both attempts throw.
  TBTW vreemd(3, 6 * MoneyScale);
  EXPECT_THROW(session.SetStandaardBtw(&vreemd), EZylException);
  try {
    session.DeleteBtw(&vreemd);
    // Reached only when DeleteBtw did not throw.
    ADD_FAILURE();
  } catch (const EZylException& e) {
    EXPECT_EQ(std::string(e.what()), "kan btw: " + vreemd.GetPercentageTekst() + " niet wissen");
  }
  session.DeleteBtw(laag);
  EXPECT_EQ(session.BtwCount(), 1);
  EXPECT_EQ(data.writes.back(), "DeleteBtw 71");
}

// A default that names no VAT value falls back to the first one that
// charges VAT: reverse charge (0 %) only when it is the only value.
TEST_F(SessionCatalogusTest, AFallbackDefaultVatValueIsNotReverseChargeWhileAnotherIsThere) {
  auto* verlegd = new TBTW(-1, 0);
  // With 0 % as the only value there is nothing else to fall back to, so it is accepted.
  session.AddBtw(verlegd);
  session.Settings().SetInt32(settingsoffset::StandaardBtwId, 12345);
  EXPECT_EQ(session.GetStandaardBtw(), verlegd);
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            std::vector<std::string>{"Kan de goed btw-waarde niet vinden. Het programma neemt: " +
                                     verlegd->GetPercentageTekst()});
  ui.calls.clear();

  auto* hoog = new TBTW(-1, 21 * MoneyScale);
  auto* laag = new TBTW(-1, 9 * MoneyScale);
  session.AddBtw(hoog);
  session.AddBtw(laag);
  // After sorting, the 0 % value is first. This makes sure that the fallback below really has to
  // pass over it.
  ASSERT_EQ(session.GetBtw(0), verlegd);
  // Set again, because the earlier fallback stored the id of verlegd, which would now be found
  // without any fallback.
  session.Settings().SetInt32(settingsoffset::StandaardBtwId, 12345);
  EXPECT_EQ(session.GetStandaardBtw(), laag);
  EXPECT_EQ(session.GetBtwPercentage(), 9 * MoneyScale);
  EXPECT_EQ(session.Settings().GetInt32(settingsoffset::StandaardBtwId), laag->GetID());
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            std::vector<std::string>{"Kan de goed btw-waarde niet vinden. Het programma neemt: " +
                                     laag->GetPercentageTekst()});
}

TEST_F(SessionCatalogusTest, RemovingDeletesUserItemsAndKeepsProgramItemsHidden) {
  TArtikel* prog = NewArtikel(1234, "programma", OriginProgramma);
  TArtikel* eigen = NewArtikel(600017, "eigen", OriginGebruiker);
  auto* groep = new TArtikelGroep(120, true);
  session.ArtikelGroepen().Add(groep);
  session.AddArtikel(prog, groep, true);
  session.AddArtikel(eigen, groep, true);

  // The result tells what happened: 2 for a program article that was hidden, 1 for a user article
  // that was deleted.
  EXPECT_EQ(session.DeleteArtikel(prog, true), 2);
  EXPECT_EQ(session.GetArtikelById(1234), prog);
  EXPECT_FALSE(prog->IsVisible());
  EXPECT_EQ(session.DeleteArtikel(eigen, false), 1);
  EXPECT_EQ(session.GetArtikelById(600017), nullptr);  // the stale hash is not used
  // The hidden program article still counts in its group; the deleted one has left it.
  EXPECT_EQ(groep->AantalArtikelen(), 1);
  // Hiding is an update of the row. Deleting removes the article first and its price after it,
  // both in catalogue 1.
  EXPECT_EQ(data.writes,
            (std::vector<std::string>{"UpdateArtikel 1234", "DeleteArtikel 600017 in 1",
                                      "DeleteArtikelPrijs 600017 in 1"}));
  EXPECT_EQ(session.GetArtikelPrijsById(600017), nullptr);
  session.RemoveArtikelPrijs(prog->GetPrijs());  // a program price stays
  EXPECT_EQ(session.GetArtikelPrijsById(1234), prog->GetPrijs());

  // Starts a new record, so that the check below sees the writes for producers alone.
  data.writes.clear();
  auto* fabrikant = new Tproducent(4, true);
  auto* eigenFabrikant = new Tproducent(600002, true);
  // The other producer keeps the origin it was made with and is treated as a program item.
  eigenFabrikant->SetOrigin(OriginGebruiker);
  session.AddProducent(fabrikant);
  session.AddProducent(eigenFabrikant);
  // Id 0 is refused for a producer. The unique_ptr keeps ownership, as with the refused article.
  auto zonderId = std::make_unique<Tproducent>(0, true);
  EXPECT_THROW(session.AddProducent(zonderId.get()), EZylAssertion);
  // The same rule as for articles: the program's producer is hidden and updated, while the user's
  // own is deleted and no longer found.
  session.RemoveProducent(*fabrikant);
  session.RemoveProducent(*eigenFabrikant);
  EXPECT_EQ(session.GetProducentById(4), fabrikant);
  EXPECT_FALSE(fabrikant->IsVisible());
  EXPECT_EQ(session.GetProducentById(600002), nullptr);
  EXPECT_EQ(data.writes, (std::vector<std::string>{"UpdateProducent 4", "DeleteProducent 600002"}));

  ui.calls.clear();
  // Never added to the session. Deleting it gives a message to the user instead of an exception,
  // unlike an unknown VAT value.
  Tpersoneel onbekend(8, true);
  session.DeletePersoneel(&onbekend);
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            std::vector<std::string>{"Kan personeel met id:  8 niet vinden"});
}

}  // namespace
