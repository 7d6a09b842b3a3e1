// Prices and packaging: the derived sales price and percentage, typed amounts,
// and the conversions of the packaging view between units and packages.
#include "classes/prijsU.h"

#include <gtest/gtest.h>

#include "All/xmlU.h"
#include "catalogusFixture.h"
#include "classes/verpakkingObjWrapper.h"

namespace {

// Each test gets a catalogue of its own, so prices and packagings changed in one test do not show
// up in another.
class Prices : public ::testing::Test {
 protected:
  TCatalogus cat;
  // A packaging of the given size in the unit, on the article.
  TVerpakking* Verpakking(TArtikel* artikel, double size, TUnit* unit) {
    // A temporary on the stack: SetVerpakking makes its own copy, so the article's packaging is
    // returned and not the address of this local.
    TVerpakking verpakking(artikel);
    verpakking.SetGegevens(cat.blik, unit, size);
    artikel->SetVerpakking(&verpakking);
    return artikel->GetVerpakking();
  }
};

}  // namespace

TEST_F(Prices, SalesPriceFollowsFromPurchaseAndPercentage) {
  // Amounts are in ten-thousandths of a euro, so 100000 is 10.00 and the sales price is 100000 ×
  // 1.25 = 125000.
  TArtikelPrijs* prijs = cat.wit->GetPrijs();  // purchase 10.00 at 25 %
  EXPECT_EQ(prijs->GetPrijs(PrijsInkoop), 100000);
  EXPECT_EQ(prijs->GetPrijs(PrijsVerkoop), 125000);
  // The extra margin is added to the percentage and not applied on top of it: 25 % + 5 % = 30 %
  // gives 130000, whereas 1.25 × 1.05 would give 131250.
  EXPECT_EQ(prijs->GetVerkoopMetMarge(50000), 130000);
  EXPECT_EQ(prijs->PercVerkoopTekst(), "25");

  prijs->SetPrijs(PrijsVerkoop, 999999);  // the sales price cannot be set
  EXPECT_FALSE(prijs->NeedsSaving());
  // Setting the price it already has does not mark it for saving.
  prijs->SetPrijs(PrijsInkoop, 100000);
  EXPECT_FALSE(prijs->NeedsSaving());
  prijs->SetPrijs(PrijsInkoop, 33333);  // 3.3333 × 1.25 = 4.1666(25)
  EXPECT_TRUE(prijs->NeedsSaving());
  EXPECT_EQ(prijs->GetPrijs(PrijsVerkoop), 41666);

  // A price with no article behind it cannot answer and throws, even for the purchase price.
  TArtikelPrijs zonderArtikel;
  EXPECT_THROW(zonderArtikel.GetPrijs(PrijsInkoop), EZylAssertion);
}

TEST_F(Prices, DerivedPercentageOfAPricePerUnit) {
  TPrijsPerEenheid prijs;
  // With no purchase price there is nothing to divide by, and the percentage is 0.
  EXPECT_EQ(prijs.GetPercVerkoop(), 0);
  // Here both prices are stored and the percentage is derived: (100000 - 80000) / 80000 = 25 %,
  // held as 250000.
  prijs.SetPrijs(PrijsInkoop, 80000);
  prijs.SetPrijs(PrijsVerkoop, 100000);
  EXPECT_EQ(prijs.GetPercVerkoop(), 250000);
}

TEST_F(Prices, NegativePricesFailTheCheckWithTheirKind) {
  TArtikelPrijs* prijs = cat.wit->GetPrijs();
  std::string msg;
  EXPECT_TRUE(prijs->PrijzenGeldig(msg));
  EXPECT_EQ(msg, "");
  // The setter accepts a negative amount; it is PrijzenGeldig that refuses it, naming the kind of
  // price and showing -15000 as -1,50.
  prijs->SetPrijs(PrijsInkoop, -15000);
  EXPECT_FALSE(prijs->PrijzenGeldig(msg));
  EXPECT_EQ(msg, "Het inkoopbedrag moet minimaal 0 zijn. Het is -1,50");
}

TEST_F(Prices, TypedAmounts) {
  struct Case {
    const char* text;
    const char* msg;
  };
  // An amount is valid exactly when its message is empty. Spaces alone count as empty text, and
  // zero is still allowed.
  for (const Case& c :
       {Case{"  ", "Het bedrag mag niet leeg zijn"},
        Case{"-0,01", "Het bedrag mag niet negatief zijn"}, Case{"0", ""}, Case{"12,50", ""}}) {
    std::string msg;
    EXPECT_EQ(IsGeldigBedrag(c.text, msg), std::string(c.msg).empty()) << c.text;
    EXPECT_EQ(msg, c.msg) << c.text;
  }
  std::string msg;
  EXPECT_FALSE(IsGeldigBedrag("1x", msg));
  EXPECT_FALSE(msg.empty());

  TArtikelPrijs* prijs = cat.wit->GetPrijs();
  SetPrijsTekst(*prijs, PrijsInkoop, "7,25");
  EXPECT_EQ(prijs->GetPrijs(PrijsInkoop), 72500);
  try {
    // The text is checked before the price is touched, so after the exception the earlier 7,25 is
    // still there.
    SetPrijsTekst(*prijs, PrijsInkoop, "-1");
    FAIL();
  } catch (const EZylException& e) {
    EXPECT_EQ(e.Message(), "Het bedrag mag niet negatief zijn");
  }
  EXPECT_EQ(prijs->GetPrijs(PrijsInkoop), 72500);
}

TEST_F(Prices, PackagePricesConvertThroughThePackageSize) {
  cat.wit->GetPrijs()->SetPrijs(PrijsInkoop, 30000);  // 3.00 per liter
  Verpakking(cat.wit, 5, cat.liter);
  // The price is kept per unit and the package price derived from it: 3.00 × 5 liter = 15.00.
  EXPECT_EQ(cat.wit->GetPrijs()->GetVerpakkingPrijs(PrijsInkoop), 150000);
  EXPECT_EQ(cat.wit->GetVerpakking()->GetOmschrijving(true), "blik (5,0 liter)");

  cat.wit->GetPrijs()->SetVerpakkingPrijs(PrijsInkoop, 150040);  // 15.004: the price shown
  // 150040 / 5 would give 30008. Because 15.004 shows as the same 15,00 as the current package
  // price, the unit price keeps its 30000 and does not drift when a form is confirmed unchanged.
  EXPECT_EQ(cat.wit->GetPrijs()->GetPrijs(PrijsInkoop), 30000);
  // A price that does look different is divided by the size: 160000 / 5 = 32000.
  cat.wit->GetPrijs()->SetVerpakkingPrijs(PrijsInkoop, 160000);
  EXPECT_EQ(cat.wit->GetPrijs()->GetPrijs(PrijsInkoop), 32000);

  // A package of 500 ml of an article priced per liter costs half the price.
  Verpakking(cat.wit, 500, cat.ml);
  // 500 ml is 0.5 liter, so 32000 × 0.5 = 16000. The wrapper is a temporary that lives until the
  // end of this statement.
  EXPECT_EQ(GetVerpakkingPrijs(*createVerpakkingObjWrapper(cat.wit), PrijsInkoop), 16000);
  EXPECT_EQ(GetToonEenheidNaam(cat.wit, true), "blik");

  // Without a packaging the package price is the unit price, and the article is shown in its own
  // unit again.
  cat.wit->SetVerpakking(nullptr);
  EXPECT_EQ(cat.wit->GetPrijs()->GetVerpakkingPrijs(PrijsInkoop), 32000);
  EXPECT_EQ(GetToonEenheid(cat.wit), cat.liter);
}

TEST_F(Prices, PackagesWithoutSizeOrWithUnitsThatDoNotConvert) {
  // With size 0 the package price reads as 0. The way back would divide by zero, so setting it
  // throws and the unit price stays as it was.
  TVerpakking* verpakking = Verpakking(cat.wit, 0, cat.liter);
  EXPECT_EQ(cat.wit->GetPrijs()->GetVerpakkingPrijs(PrijsInkoop), 0);
  EXPECT_EQ(verpakking->GetAantalPerEenheid(cat.liter), 0);
  EXPECT_THROW(cat.wit->GetPrijs()->SetVerpakkingPrijs(PrijsInkoop, 50000), EZylException);
  EXPECT_EQ(cat.wit->GetPrijs()->GetPrijs(PrijsInkoop), 100000);

  // Kilograms cannot be converted to the article's liters, so asking for the package price throws
  // instead of returning a wrong amount.
  Verpakking(cat.wit, 2, cat.kg);
  try {
    cat.wit->GetPrijs()->GetVerpakkingPrijs(PrijsInkoop);
    FAIL();
  } catch (const TConvertException& e) {
    EXPECT_EQ(e.Message(), "Kan de eenheid kg niet converteren naar de eenheid liter");
  }
}

TEST_F(Prices, OwnPackagingIsACopyAndMarksItsArticle) {
  // A new packaging starts as one of the article's own units and is not marked for saving.
  TVerpakking los(cat.wit);
  EXPECT_EQ(los.GetEenheid(), cat.liter);
  EXPECT_EQ(los.GetGrootte(), 1.0);
  EXPECT_FALSE(los.NeedsSaving());
  los.SetGegevens(cat.blik, cat.liter, 2.5);
  EXPECT_EQ(los.GetName(), "blik");
  EXPECT_TRUE(cat.wit->NeedsSaving());  // the owner is marked with it
  // Cleared so that the next check shows that SetVerpakking marks the article by itself.
  cat.wit->SetNeedsSaving(false);

  cat.wit->SetVerpakking(&los);
  EXPECT_NE(cat.wit->GetVerpakking(), &los);
  EXPECT_TRUE(cat.wit->NeedsSaving());
  int soort = 0, eenheid = 0;
  double size = 0;
  cat.wit->GetVerpakkingGegevens(soort, eenheid, size);
  EXPECT_EQ(soort, 1);
  EXPECT_EQ(eenheid, 5);
  EXPECT_EQ(size, 2.5);

  // Clearing the flag on the article clears it on its packaging too.
  cat.wit->SetNeedsSaving(false);
  EXPECT_FALSE(cat.wit->GetVerpakking()->NeedsSaving());
  cat.wit->VerwijderVerpakking();
  EXPECT_TRUE(cat.wit->NeedsSaving());
  cat.wit->GetVerpakkingGegevens(soort, eenheid, size);
  // An article without packaging reports -1 here, since 0 is a size that can occur.
  EXPECT_EQ(soort, -1);
  EXPECT_EQ(size, -1);
}

TEST_F(Prices, PackagingComparison) {
  TVerpakking a(cat.wit), b(cat.wit);
  a.SetGegevens(cat.blik, cat.liter, 5);
  b.SetGegevens(cat.blik, cat.liter, 5);
  EXPECT_TRUE(CompareVerpakkingen("verpakking", &a, &b, nullptr));
  b.SetGrootte(2.5);
  EXPECT_FALSE(CompareVerpakkingen("verpakking", &a, &b, nullptr));
  // Two missing packagings are equal; one missing against one present is a difference. The writer
  // may be null when just the answer is wanted.
  EXPECT_TRUE(CompareVerpakkingen("verpakking", nullptr, nullptr, nullptr));

  TXmlCharConverter converter;
  TMemoryStream stream;
  TStringStack stack;
  TXmlWriter writer{converter, stream, stack};
  EXPECT_FALSE(CompareVerpakkingen("verpakking", &a, nullptr, &writer));
  EXPECT_NE(writer.GetText().find("value_self = \"wel een verpakking\""), std::string::npos);
  EXPECT_NE(writer.GetText().find("value_param = \"geen verpakking\""), std::string::npos);
}

TEST_F(Prices, PricePersistence) {
  TArtikelPrijs* prijs = cat.wit->GetPrijs();
  // update() chooses by state: stored and unchanged writes nothing, stored and changed is updated,
  // and a price that was never stored is inserted. The list at the end shows the last two alone.
  prijs->update();  // stored and unchanged: nothing
  prijs->SetPercVerkoop(300000);
  prijs->update();
  TArtikelPrijs nieuw;
  nieuw.update();
  EXPECT_EQ(cat.data.calls,
            (std::vector<std::string>{"UpdateArtikelPrijs 1001", "SaveNewArtikelPrijs"}));
}

namespace {

// A view over a quantity of its own, as a consumption booking gives one.
class TTestView : public TVerpakkingDragerWrapper<TArtikel> {
 public:
  TTestView(TArtikel* artikel, double verbruik)
      : TVerpakkingDragerWrapper(artikel), verbruik_(verbruik) {}
  TMoney GetPrijs(int kind) const override { return Drager()->GetPrijs()->GetPrijs(kind); }
  // Ignores the price, so a test cannot change the article through this view; the quantity is the
  // one value it holds itself.
  void SetPrijs(int, TMoney) override {}
  double GetVerbruik() const override { return verbruik_; }
  void SetVerbruik(double value) override { verbruik_ = value; }

 private:
  double verbruik_;
};

}  // namespace

TEST_F(Prices, QuantitiesInPackages) {
  // The view holds the quantity in liters and reads the packaging through the article. It
  // therefore notices one set later: 12 without packaging, then 12 / 5 = 2.4 packages.
  TTestView view(cat.wit, 12);
  EXPECT_DOUBLE_EQ(GetVerpakkingVerbruik(view), 12);
  Verpakking(cat.wit, 5, cat.liter);
  EXPECT_DOUBLE_EQ(GetVerpakkingVerbruik(view), 2.4);
  // Converts back before storing: 3 packages × 5 liter = 15 in the view.
  SetVerpakkingVerbruik(view, 3);
  EXPECT_DOUBLE_EQ(view.GetVerbruik(), 15);

  // A catalogue article has no consumption.
  std::unique_ptr<TVerpakkingObjWrapper> artikelView = createVerpakkingObjWrapper(cat.wit);
  EXPECT_THROW(artikelView->GetVerbruik(), EZylAssertion);
  // The factory accepts articles; for another kind of object it throws instead of returning an
  // empty pointer.
  TIDObject geenArtikel;
  EXPECT_THROW(createVerpakkingObjWrapper(&geenArtikel), EZylAssertion);
}
