// The packaging view of a calculation article: what it answers for its
// article, and quantities and prices per package against per unit.
#include "classes/verpakkingObjWrapper.h"

#include <gtest/gtest.h>

#include "catalogusFixture.h"
#include "classes/calcBewOpBouwdeel.h"
#include "classes/concrArtikelU.h"

namespace {

// A frame of 2 by 1 metres (6 m around) lacquered with the high-gloss paint,
// 0.08 liter a metre: 0.48 liter at 20.00 a liter.
class PackagingView : public ::testing::Test {
 protected:
  // Declared before calc, so it is destroyed after it: the calculation refers to articles and
  // units that belong to the catalogue.
  TCatalogus cat;
  TTestMargeCalc calc;
  TConcrArtikel* art = nullptr;

  void SetUp() override {
    cat.StandaardNormen();
    auto* regel = new TTestRegel(cat.kozijn);
    calc.AddChild(0, regel, false);
    TconcrBouwdeel* kozijn = regel->AddConcrBouwdeel();
    // Sizes are in ten-thousandths of a metre: 20000 is 2 m and 10000 is 1 m.
    kozijn->GetMeetstaat()->SetHoogte(20000);
    kozijn->GetMeetstaat()->SetBreedte(10000);
    TconcrBewerking* op = regel->AddBewerking(cat.aflakken);
    op->GetCalculator()->Bereken();
    op->GetCalculator()->SetArtikel(cat.hoogglans);
    // The calculation article is tied to its operation, from which its consumption is worked out;
    // the operation is then told about the article in return.
    art = new TConcrArtikel(cat.hoogglans, op);
    op->SetConcrArtikel(art);
  }
  void Verpakking(double size, TUnit* unit) {
    // This packaging is a local that disappears when the function returns, so the article has to
    // keep a copy of its own. The tests rely on that when they read the article's packaging later.
    TVerpakking verpakking(art);
    verpakking.SetGegevens(cat.blik, unit, size);
    art->SetVerpakking(&verpakking);
  }
};

TEST_F(PackagingView, ACalculationArticleAnswersForItself) {
  std::unique_ptr<TVerpakkingObjWrapper> view = createVerpakkingObjWrapper(art);
  EXPECT_TRUE(Is<TConcrArtikelWrapper>(view.get()));
  EXPECT_EQ(view->GetConcrArtikel(), art);
  // The view answers only for the kind of object it wraps; the getters for the other kinds return
  // nullptr and do not throw.
  EXPECT_EQ(view->GetArtikel(), nullptr);
  EXPECT_EQ(view->GetVerbruikArtikel(), nullptr);
  EXPECT_EQ(view->GetEenheid(), cat.liter);
  EXPECT_EQ(view->GetPrijs(PrijsInkoop), 200000);
  EXPECT_DOUBLE_EQ(view->GetVerbruik(), 0.48);
  EXPECT_FALSE(view->HeeftVerpakking());
  // Setting a price through the view writes to the article itself, not to a copy in the view.
  view->SetPrijs(PrijsInkoop, 210000);
  EXPECT_EQ(art->GetPrijs(PrijsInkoop), 210000);
  // Its consumption follows from the norm.
  EXPECT_THROW(view->SetVerbruik(1), EZylAssertion);
  EXPECT_DOUBLE_EQ(view->GetVerbruik(), 0.48);

  // The same factory function accepts a catalogue article, which has no consumption to set, so
  // that call asserts too.
  std::unique_ptr<TVerpakkingObjWrapper> artikel = createVerpakkingObjWrapper(cat.hoogglans);
  EXPECT_EQ(artikel->GetArtikel(), cat.hoogglans);
  EXPECT_EQ(artikel->GetConcrArtikel(), nullptr);
  EXPECT_THROW(artikel->SetVerbruik(1), EZylAssertion);
}

TEST_F(PackagingView, QuantitiesAndPricesPerDisplayUnit) {
  struct Case {
    double size;  // 0: no packaging
    // A pointer to member, because the catalogue belongs to the fixture and the table can then
    // name a unit without an object. It may be nullptr for size 0, where it is not followed.
    TUnit* TCatalogus::*eenheid;
    TMoney toonVerbruik, prijsPerStuk;
    const char* toonEenheid;
    int soortId;
  };
  // With tins of 2.5 litre, 0.48 / 2.5 = 0.192 tins (1920) at 2.5 x 20.00 = 50.00 (500000). A tin
  // of 500 ml is 0.5 litre, giving 0.96 tins (9600) at 10.00 (100000).
  const Case cases[] = {
      {0, nullptr, 4800, 200000, "liter", -1},
      {2.5, &TCatalogus::liter, 1920, 500000, "blik", 1},
      {500, &TCatalogus::ml, 9600, 100000, "blik", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    if (c.size == 0)
      art->VerwijderVerpakking();
    else
      Verpakking(c.size, cat.*c.eenheid);
    std::unique_ptr<TVerpakkingObjWrapper> view = createVerpakkingObjWrapper(art);
    EXPECT_EQ(GetToonVerbruik(art), c.toonVerbruik);
    EXPECT_EQ(GetVerpakkingPrijs(*view, PrijsInkoop), c.prijsPerStuk);
    EXPECT_EQ(GetToonEenheidNaam(art, true), c.toonEenheid);
    // A packaging is itself a unit, so it can be returned as the display unit in place of the
    // litre.
    EXPECT_EQ(GetToonEenheid(art), c.size == 0 ? cat.liter : art->GetVerpakking());
    // Starting from 0 shows that the call really fills in kind and size: without packaging both
    // come back as -1.
    int soort = 0, eenheid = 0;
    double size = 0;
    GetVerpakkingGegevens(*view, soort, eenheid, size);
    EXPECT_EQ(soort, c.soortId);
    EXPECT_EQ(size, c.size == 0 ? -1 : c.size);
  }
}

TEST_F(PackagingView, APriceTypedPerPackage) {
  Verpakking(2.5, cat.liter);
  // A refused text shows its message and leaves the price as it was.
  struct Case {
    const char* text;
    const char* msg;  // nullptr: accepted
    TMoney perLiter;
  };
  // The cases run in order on the same article, so each starts from the price the previous one
  // left. 60 / 2.5 = 24.00 (240000) and 61 / 2.5 = 24.40 (244000), which the refused texts then
  // keep. Without the check on the shown price, 60,004 would have given 24.0016.
  const Case cases[] = {
      {"60", nullptr, 240000},
      {"60,004", nullptr, 240000},  // the price shown: nothing changes
      {"61", nullptr, 244000},
      {" ", "Een lege regel waar een getal verwacht werd", 244000},
      {"-1", "De prijs mag niet negatief zijn", 244000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared for each case, so that a message from an earlier one cannot be mistaken for this
    // one's.
    cat.ui.messages.clear();
    SetVerpakkingPrijsTekst(art, PrijsInkoop, c.text);
    if (c.msg == nullptr) {
      EXPECT_TRUE(cat.ui.messages.empty());
    } else {
      // Has to stop the test here, as back() on an empty list is undefined.
      ASSERT_FALSE(cat.ui.messages.empty());
      EXPECT_EQ(cat.ui.messages.back(), c.msg);
    }
    EXPECT_EQ(art->GetPrijs(PrijsInkoop), c.perLiter);
  }
  cat.ui.messages.clear();
  SetVerpakkingPrijsTekst(art, PrijsInkoop, "12x");
  EXPECT_FALSE(cat.ui.messages.empty());
  EXPECT_EQ(art->GetPrijs(PrijsInkoop), 244000);
}

TEST_F(PackagingView, APackageInAUnitThatDoesNotConvert) {
  Verpakking(2, cat.kg);
  std::unique_ptr<TVerpakkingObjWrapper> view = createVerpakkingObjWrapper(art);
  EXPECT_THROW(GetToonVerbruik(art), TConvertException);
  EXPECT_THROW(GetVerpakkingPrijs(*view, PrijsInkoop), TConvertException);
  EXPECT_THROW(SetVerpakkingPrijs(*view, PrijsInkoop, 10000), TConvertException);
  // Setting a consumption on this view normally asserts; the conversion error seen here means that
  // the quantity is converted before the view is asked to store it.
  EXPECT_THROW(SetVerpakkingVerbruik(*view, 1), TConvertException);
  // The failed conversion comes before the price is written, so the 20.00 is untouched.
  EXPECT_EQ(art->GetPrijs(PrijsInkoop), 200000);
  // Naming the display unit needs no conversion.
  EXPECT_EQ(GetToonEenheid(art), art->GetVerpakking());
}

}  // namespace
