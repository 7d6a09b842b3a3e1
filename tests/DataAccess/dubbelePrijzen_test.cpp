// The duplicate-price repair: groups repaired by deletion or by new prices,
// groups left with their message, orphan prices, the counters, and the
// removal of the articles of hidden suppliers.
#include "DataAccess/dubbelePrijzenU.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "classes/fakes/StubStores.h"
#include "classes/producentU.h"
#include "recordingSessionUI.h"
#include "testSessionCatalogus.h"

namespace {

// The writes of articles and prices the repair makes through the model.
class TDubbelData : public TStubObjectStore, public TStubCatalogueStore {
 public:
  // One entry per write, in call order, with the ids involved; the tests compare the whole list,
  // so an extra or reordered write fails them.
  std::vector<std::string> writes;
  // Lies above the price ids the tests hand out themselves, so a price made by the repair is
  // recognisable by its id.
  int nextPrijsId = 600900;
  std::string GetTableName(TClass) override { return "t"; }
  void LoadExtraInfo(TNamedIdObject&) override {}
  void SaveExtraInfo(TNamedIdObject&) override {}
  void ResetToProgramVersion(TIDObject&) override {}
  void LoadEenheden(TUnitList&, TunitFactory&) override {}
  void SaveNewArtikelPrijs(TArtikelPrijs& p) override {
    // The id is given before the entry is logged, as a real insert would do, and the repaired
    // article then refers to the price by it.
    p.SetID(nextPrijsId++);
    writes.push_back(Format("SaveNewArtikelPrijs %d", p.GetID()));
  }
  void UpdateArtikelPrijs(TArtikelPrijs& p) override {
    writes.push_back(Format("UpdateArtikelPrijs %d", p.GetID()));
  }
  void UpdateArtikel(TArtikel& a) override {
    // Logs the price the article points to at the moment of writing, which shows whether it was
    // re-pointed before it was saved.
    writes.push_back(Format("UpdateArtikel %d prijs %d", a.GetID(), a.GetPrijs()->GetID()));
  }
  void DeleteArtikelPrijs(TArtikelPrijs& p, int catalogue) override {
    writes.push_back(Format("DeleteArtikelPrijs %d in %d", p.GetID(), catalogue));
  }
  void DeleteArtikel(TArtikel& a, int catalogue) override {
    writes.push_back(Format("DeleteArtikel %d in %d", a.GetID(), catalogue));
  }
};

// The data layer's side of the repair: the stored prices of zyl2, and what
// is deleted and re-pointed.
class TDubbelRepairData : public TDubbelePrijzenData {
 public:
  std::vector<int> zyl2Prijzen;  // object ids
  // Deletions and re-pointings in call order, kept apart from the model's writes in TDubbelData.
  std::vector<std::string> calls;
  bool deleteFails = false;

  int DeleteByIds(const std::string& table, int catalogue, const TIntList& ids, TLogger*) override {
    std::string s = Format("DeleteByIds %s %d:", table, catalogue);
    for (int i = 0; i < ids.Count(); ++i)
      s += Format(" %d", ids.Get(i));
    // Logged before the throw, so a failing attempt is recorded too. The ids appear as received:
    // the repair passes table ids, 20 for article 600020.
    calls.push_back(s);
    if (deleteFails) throw std::runtime_error("tabel op slot");
    return ids.Count();
  }
  // Two bookings and one calculation article per article re-pointed.
  void ReplaceArtikelId(const TArtikel& oud, const TArtikel& nieuw, int& bookings,
                        int& calcArtikelen) override {
    calls.push_back(Format("ReplaceArtikelId %d -> %d", oud.GetID(), nieuw.GetID()));
    // Fixed counts make the totals predictable: two re-pointed articles give 4 bookings and 2
    // calculation articles.
    bookings = 2;
    calcArtikelen = 1;
  }
  // Ignores the catalogue number and adds a new user price for each id in zyl2Prijzen, whether or
  // not an article in the session uses it.
  void LoadArtikelPrijzenVanCatalogue(int, TArtikelPrijsListO& list) override {
    for (int id : zyl2Prijzen) {
      auto* p = new TArtikelPrijs(id, true);
      p->SetOrigin(OriginGebruiker);
      list.Add(p);
    }
  }
};

class DubbelePrijzenTest : public ::testing::Test {
 protected:
  // Points the global stores and roles at the fixture's own objects. These are members, so they
  // exist before the constructor body runs.
  DubbelePrijzenTest() : oldData_(gDataStores), oldSession_(gSessionRoles) {
    gDataStores = StoresOf(data);
    gSessionRoles = SessionRolesOf(session);
  }
  ~DubbelePrijzenTest() override {
    // Put back in the destructor body, before the members are destroyed, so the globals do not
    // refer to them afterwards.
    gDataStores = oldData_;
    gSessionRoles = oldSession_;
  }
  // An article in the session; prijsId names an existing price to share or
  // a new one.
  TArtikel* Artikel(int id, const std::string& naam, uint8_t origin, int progId, int prijsId) {
    auto* a = new TArtikel(id, true);
    a->SetName(naam);
    a->SetOrigin(origin);
    a->SetOrigId(progId);
    // Passing the same prijsId twice gives two articles one price object, which is the duplicate
    // the repair looks for.
    TArtikelPrijs* p = session.GetArtikelPrijsById(prijsId);
    if (p == nullptr) {
      p = new TArtikelPrijs(prijsId, true);
      p->SetOrigin(OriginGebruiker);
      session.AddArtikelPrijs(p);
    }
    a->SetPrijs(p);
    // Cleared after the setters, so that article and price start the repair as unchanged.
    p->SetNeedsSaving(false);
    a->SetNeedsSaving(false);
    session.Artikelen().Add(a);
    return a;
  }
  TRecordingSessionUI ui;
  TDubbelData data;
  TTestSessionCatalogus session;
  TDubbelRepairData repairData;

 private:
  TDataStores oldData_;
  TSessionRoles oldSession_;
};

// Puts the counters in one line for comparison. The groups figure is a yes or no, 1 as soon as
// there is a group, not a number of groups. Problems stay out of the total.
std::string DubbelCounters(const TDubbelePrijzenResult& r) {
  return Format("groups %d problems %d deleted %d bookings %d calc %d prices %d new %d total %d",
                1 - r.noGroups, r.problems, r.articlesDeleted, r.bookingsChanged,
                r.calcArticlesChanged, r.pricesDeleted, r.newPrices, DubbelePrijzenTotaal(r));
}

TEST_F(DubbelePrijzenTest, NoSharedPricesLeaveEvenOrphanPricesAlone) {
  Artikel(600001, "Grondverf", OriginGebruiker, -1, 600101);
  Artikel(5, "Lak", OriginProgramma, -1, 105);
  // Price 600199 belongs to no article, yet it must stay: without a shared price the repair makes
  // no deletion call.
  repairData.zyl2Prijzen = {600101, 600199};
  TDubbelePrijzenResult result;
  TDubbelePrijzen(session, repairData).Run(result);
  EXPECT_EQ(DubbelCounters(result),
            "groups 0 problems 0 deleted 0 bookings 0 calc 0 prices 0 new 0 total 0");
  EXPECT_TRUE(repairData.calls.empty());
  EXPECT_FALSE(HeeftDubbelePrijzen(result));
}

TEST_F(DubbelePrijzenTest, UserDuplicatesOfAChangedProgramArticleAreDeleted) {
  Artikel(600010, "Grondverf", OriginGebruiker, 7, 600100);  // the user copy of program item 7
  Artikel(600020, "Grondverf", OriginGebruiker, -1, 600100);
  Artikel(600030, "Grondverf", OriginGebruiker, -1, 600100);
  Artikel(600040, "Lak", OriginGebruiker, -1, 600140);
  repairData.zyl2Prijzen = {600100, 600140, 600150};
  TDubbelePrijzenResult result;
  TDubbelePrijzen(session, repairData).Run(result);
  // Two articles removed, 2 x 2 bookings, 2 x 1 calculation articles and one price: 2 + 4 + 2 + 1
  // = 9.
  EXPECT_EQ(DubbelCounters(result),
            "groups 1 problems 0 deleted 2 bookings 4 calc 2 prices 1 new 0 total 9");
  // References move to the kept article 600010 before the duplicates are deleted. Of the stored
  // prices only 600150 goes, since 600100 and 600140 are still in use.
  EXPECT_EQ(repairData.calls,
            (std::vector<std::string>{
                "ReplaceArtikelId 600020 -> 600010", "ReplaceArtikelId 600030 -> 600010",
                "DeleteByIds artikel 1: 20 30", "DeleteByIds artPrijs 1: 150"}));
  EXPECT_EQ(result.message, "");
}

TEST_F(DubbelePrijzenTest, TwoUserArticlesGetAPriceEachAndAMixedGroupKeepsItsMessage) {
  TArtikel* eerste = Artikel(600020, "Grondverf", OriginGebruiker, -1, 600100);
  TArtikel* tweede = Artikel(600030, "Beits", OriginGebruiker, -1, 600100);
  // A user-made article first, then a user copy: neither repair applies.
  Artikel(600050, "Lak", OriginGebruiker, -1, 600150);
  // Shares its price with an article that has no program id, and here that one comes first, the
  // reverse of the group that is repaired by deletion.
  Artikel(600060, "Lak", OriginGebruiker, 9, 600150);
  TDubbelePrijzenResult result;
  TDubbelePrijzen(session, repairData).Run(result);
  EXPECT_EQ(DubbelCounters(result),
            "groups 1 problems 4 deleted 0 bookings 0 calc 0 prices 0 new 1 total 1");
  EXPECT_EQ(result.message, "Niet alle artikelen zijn door u zelf aangemaakt\n");
  // The first article keeps the shared price and the second gets the new one. That price is saved
  // before the article that refers to it.
  EXPECT_EQ(eerste->GetPrijs()->GetID(), 600100);
  EXPECT_EQ(tweede->GetPrijs()->GetID(), 600900);
  EXPECT_EQ(session.GetArtikelPrijsById(600900), tweede->GetPrijs());
  EXPECT_EQ(data.writes, (std::vector<std::string>{"SaveNewArtikelPrijs 600900",
                                                   "UpdateArtikel 600030 prijs 600900"}));
  EXPECT_EQ(repairData.calls, std::vector<std::string>{});
}

TEST_F(DubbelePrijzenTest, AFailingDeleteKeepsTheCountsGatheredSoFar) {
  Artikel(600010, "Grondverf", OriginGebruiker, 7, 600100);
  Artikel(600020, "Grondverf", OriginGebruiker, -1, 600100);
  repairData.deleteFails = true;
  TDubbelePrijzenResult result;
  // The result is filled through a reference, so the caller still sees the re-pointing done before
  // the exception: 2 bookings and 1 calculation article, with no article counted as deleted.
  EXPECT_THROW(TDubbelePrijzen(session, repairData).Run(result), std::runtime_error);
  EXPECT_EQ(DubbelCounters(result),
            "groups 1 problems 0 deleted 0 bookings 2 calc 1 prices 0 new 0 total 3");
}

TEST_F(DubbelePrijzenTest, VisibleArticlesOfHiddenSuppliersAreRemoved) {
  Tproducent zichtbaar(1, true), verborgen(2, true);
  verborgen.SetVisible(false);
  TArtikel* a = Artikel(600010, "Grondverf", OriginGebruiker, -1, 600100);
  TArtikel* b = Artikel(11, "Lak", OriginProgramma, -1, 111);
  TArtikel* c = Artikel(12, "Beits", OriginProgramma, -1, 112);
  a->SetProducent(&verborgen);
  b->SetProducent(&verborgen);
  c->SetProducent(&zichtbaar);
  // Drops whatever the set-up logged, so the list holds the writes of the removal alone.
  data.writes.clear();
  RemoveArtikelenVanVerborgenProducenten(session);
  // The user's own article goes, the program article is hidden and saved.
  EXPECT_EQ(data.writes,
            (std::vector<std::string>{"DeleteArtikel 600010 in 1", "DeleteArtikelPrijs 600100 in 1",
                                      "UpdateArtikel 11 prijs 111"}));
  // Articles 11 and 12 remain: the hidden one still counts, and the one with a visible supplier is
  // untouched.
  EXPECT_EQ(session.ArtikelCount(), 2);
  EXPECT_FALSE(b->IsVisible());
  EXPECT_TRUE(session.ArtikelIndexValid());
}

}  // namespace
