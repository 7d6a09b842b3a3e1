// The consumption article chooser without a window: counting the chosen
// articles over uses, the remembered pairs (articles gone and negative counts
// dropped), the remembered state's shapes, and the offered-list filters.
#include "classes/laatstGekozenU.h"

#include <gtest/gtest.h>

#include "All/Intlist.h"
#include "All/floatList.h"
#include "catalogusFixture.h"

namespace {

class LaatstGekozen : public ::testing::Test {
 protected:
  TCatalogus cat;
  TartikelGekozenListO lijst;

  // Articles 700000, 700001, ... of the lak group.
  std::vector<TArtikel*> MaakArtikelen(int n) {
    std::vector<TArtikel*> made;
    for (int i = 0; i < n; ++i) {
      auto* a = cat.artikelen.Add(new TArtikel(700000 + cat.artikelen.Count(), true));
      a->SetName("Extra " + std::to_string(i));
      cat.lak->AddArtikel(a);
      made.push_back(a);
    }
    return made;
  }
  TArtikel* Zoek(int id) {
    for (TArtikel* a : cat.artikelen)
      if (a->GetID() == id) return a;
    return nullptr;
  }
  std::function<TArtikel*(int)> Zoeker() {
    return [this](int id) { return Zoek(id); };
  }
  void Kies(std::initializer_list<TArtikel*> artikelen) {
    TArtikelList gekozen;
    for (TArtikel* a : artikelen)
      gekozen.Add(a);
    TelGekozenArtikelen(lijst, gekozen);
  }
  int AantalVan(const TArtikel* a) {
    for (TartikelGekozen* e : lijst)
      if (e->GetArtikel() == a) return e->GetAantal();
    return -1;
  }
};

TEST_F(LaatstGekozen, CountsPerUseAndKeepsTheTwentyHighest) {
  for (int i = 0; i < 21; ++i)
    Kies({cat.wit});
  ASSERT_EQ(lijst.Count(), 1);
  EXPECT_EQ(AantalVan(cat.wit), 21);

  // 25 different articles in one use: 20 entries stay, the most chosen first.
  std::vector<TArtikel*> extra = MaakArtikelen(25);
  TArtikelList gekozen;
  for (TArtikel* a : extra)
    gekozen.Add(a);
  TelGekozenArtikelen(lijst, gekozen);
  ASSERT_EQ(lijst.Count(), LaatstGekozenMax);
  EXPECT_EQ(lijst[0]->GetArtikel(), cat.wit);

  // One of them chosen again goes ahead of every entry with count 1.
  TArtikel* weer = lijst[LaatstGekozenMax - 1]->GetArtikel();
  Kies({weer});
  EXPECT_EQ(lijst[1]->GetArtikel(), weer);
  EXPECT_EQ(AantalVan(weer), 2);
  for (int i = 2; i < lijst.Count(); ++i)
    EXPECT_EQ(lijst[i]->GetAantal(), 1);
}

TEST_F(LaatstGekozen, PairsRoundTripAndDropWhatNoLongerFits) {
  Kies({cat.wit, cat.hoogglans});
  Kies({cat.hoogglans});
  const std::vector<int32_t> paren = LaatstGekozenParen(lijst);
  ASSERT_EQ(paren.size(), 40u);
  EXPECT_EQ((std::vector<int32_t>(paren.begin(), paren.begin() + 5)),
            (std::vector<int32_t>{1002, 2, 1001, 1, -1}));
  EXPECT_EQ(paren.back(), -1);

  TartikelGekozenListO terug;
  TIntList opgeslagen;
  for (int32_t v : paren)
    opgeslagen.Add(v);
  LaatstGekozenUitParen(opgeslagen, Zoeker(), terug);
  ASSERT_EQ(terug.Count(), 2);
  EXPECT_EQ(terug[0]->GetArtikel(), cat.hoogglans);
  EXPECT_EQ(terug[0]->GetAantal(), 2);

  // A deleted article, a negative count, a count of 0 and an odd last value.
  TIntList rommel;
  for (int32_t v : {999999, 4, 1001, -3, 1003, 0, 1002, 7, 1001})
    rommel.Add(v);
  TartikelGekozenListO gelezen;
  LaatstGekozenUitParen(rommel, Zoeker(), gelezen);
  ASSERT_EQ(gelezen.Count(), 2);
  EXPECT_EQ(gelezen[0]->GetArtikel(), cat.vuller);
  EXPECT_EQ(gelezen[0]->GetAantal(), 0);
  EXPECT_EQ(gelezen[1]->GetArtikel(), cat.hoogglans);
  EXPECT_EQ(gelezen[1]->GetAantal(), 7);

  // An empty list is only padding.
  TartikelGekozenListO leeg;
  EXPECT_EQ(LaatstGekozenParen(leeg), std::vector<int32_t>(40, -1));
}

TEST_F(LaatstGekozen, RememberedStateShapes) {
  TFloatList bounds;
  for (float f : {10.f, 20.f, 300.f, 400.f})
    bounds.Add(f);

  // First use: defaults are written.
  TConcrmemento leeg(1037, -1);
  TKiesArtikel3Stand stand = KiesArtikel3Herstel(leeg, bounds, 3, 3, Zoeker(), lijst);
  EXPECT_FALSE(stand.applyBounds);
  EXPECT_EQ(stand.keuzes, (std::array<bool, 5>{true, false, false, false, false}));
  EXPECT_EQ(stand.producentIndex, -1);
  EXPECT_TRUE(MementoBoolShapeIs(leeg, {5}));
  EXPECT_TRUE(MementoIntShapeIs(leeg, {2, 40}));
  EXPECT_EQ(leeg.IntList(0)->Get(0), 0);
  EXPECT_EQ(leeg.IntList(1)->Get(39), -1);

  // A stored state comes back; an index beyond its list is not taken.
  Kies({cat.vuller});
  TConcrmemento m(1037, -1);
  KiesArtikel3Bewaar(m, bounds, {false, true, false, true, false}, 2, 5, lijst);
  TartikelGekozenListO terug;
  stand = KiesArtikel3Herstel(m, bounds, 3, 3, Zoeker(), terug);
  EXPECT_TRUE(stand.applyBounds);
  EXPECT_EQ(stand.keuzes, (std::array<bool, 5>{false, true, false, true, false}));
  EXPECT_EQ(stand.producentIndex, 2);
  EXPECT_EQ(stand.hoofdgroepIndex, -1);
  ASSERT_EQ(terug.Count(), 1);
  EXPECT_EQ(terug[0]->GetArtikel(), cat.vuller);

  // Lists of another shape fall back; the pairs are then not read.
  m.SetBoolListCount(0);
  m.AddBoolArray({true, true});
  m.IntList(1)->Add(5);
  TartikelGekozenListO niets;
  stand = KiesArtikel3Herstel(m, bounds, 3, 3, Zoeker(), niets);
  EXPECT_EQ(stand.keuzes, (std::array<bool, 5>{true, false, false, false, false}));
  EXPECT_EQ(niets.Count(), 0);
  EXPECT_TRUE(MementoIntShapeIs(m, {2, 40}));
}

TEST_F(LaatstGekozen, FiltersOfTheOfferedArticles) {
  TArtikelList bron;
  for (TArtikel* a : {cat.wit, cat.hoogglans, cat.vuller})
    bron.Add(a);
  struct Geval {
    const char* zoek;
    Tproducent* producent;
    THoofdArtikelGroep* hoofdgroep;
    std::vector<TArtikel*> verwacht;
  };
  const Geval gevallen[] = {
      {"", nullptr, nullptr, {cat.wit, cat.hoogglans, cat.vuller}},
      {"  lak ", nullptr, nullptr, {cat.hoogglans}},
      {"VER", nullptr, nullptr, {cat.wit}},
      {"", cat.fabrikant, nullptr, {cat.hoogglans, cat.vuller}},
      {"", nullptr, cat.verf, {cat.wit, cat.hoogglans}},
      {"", cat.fabrikant, cat.verf, {cat.hoogglans}},
      {"o", cat.standaard, cat.vulmiddel, {}},
  };
  for (const Geval& g : gevallen) {
    TArtikelList aanbod;
    FilterArtikelAanbod(bron, {g.zoek, g.producent, g.hoofdgroep}, aanbod);
    EXPECT_EQ(std::vector<TArtikel*>(aanbod.begin(), aanbod.end()), g.verwacht) << g.zoek;
  }
}

}  // namespace
