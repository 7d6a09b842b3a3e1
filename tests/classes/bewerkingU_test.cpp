// Operations in a calculation line: the dimension total from the measured
// building parts, minutes, labour, the article's material cost with unit
// conversion and margin, own dimensions, XML and saving.
#include "classes/bewerkingU.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "All/assocArrayU.h"
#include "All/xmlU.h"
#include "catalogusFixture.h"
#include "classes/calcBewOpBouwdeel.h"
#include "common/dutchNumbers.h"

namespace {

// A calculation with a 5 % extra margin, one frame line with one frame of
// 2 by 1 metres (6 m around), a wage of 45.00 an hour.
class Operations : public ::testing::Test {
 protected:
  // Declared first and so destroyed last: the calculation and its operations refer to things in
  // the catalogue.
  TCatalogus cat;
  TTestMargeCalc calc;
  TTestRegel* regel = nullptr;

  void SetUp() override {
    cat.StandaardNormen();
    // Index 0 is the cost side and index 1 the sales side, here 30.00 and 45.00 an hour. The
    // prices and costs of articles use the same index.
    cat.session.standaardUurloon[0] = 300000;
    cat.session.standaardUurloon[1] = 450000;
    calc.marge = 50000;
    regel = new TTestRegel(cat.kozijn);
    // The calculation takes the line over; no test deletes it.
    calc.AddChild(0, regel, false);
    TconcrBouwdeel* kozijn = regel->AddConcrBouwdeel();
    kozijn->SetName("voorgevel");
    // Measurements have four decimals, so 20000 is 2 metres.
    kozijn->GetMeetstaat()->SetHoogte(20000);
    kozijn->GetMeetstaat()->SetBreedte(10000);
  }

  // Grounding with the white paint: the norm of its group.
  TconcrBewerking* Grondverven() {
    TconcrBewerking* op = regel->AddBewerking(cat.grondverven);
    op->GetCalculator()->Bereken();
    op->GetCalculator()->SetArtikel(cat.wit);
    // The operation takes over the new article; the caller must not delete it.
    op->SetConcrArtikel(new TConcrArtikel(cat.wit, op));
    return op;
  }
};

}  // namespace

// Follows one operation through the whole calculation: dimension, minutes, labour, material and
// price per unit, and then again after the frame has grown.
TEST_F(Operations, MinutesLabourAndMaterialOfAnOperation) {
  TconcrBewerking* op = Grondverven();
  ASSERT_NE(op->GetTotAfmeting(), nullptr);
  // The perimeter, 2 × (2 + 1) = 6 metres.
  EXPECT_EQ(op->GetTotAfmeting()->GetWaarde(), 60000);
  EXPECT_EQ(op->GetTotAfmeting()->GetResultClass(), TOmtrekAfmeting::StaticClass());
  EXPECT_EQ(op->GetNormTijd(), 60000);
  // 6 metres at a norm of 6 minutes each.
  EXPECT_FLOAT_EQ(op->BerekenTijd(), 36);
  EXPECT_FLOAT_EQ(op->GetTijd(GeenToeslagen), 36);
  // 36 minutes is 0.6 hour: 27.00 at the sales wage and 18.00 at the cost wage.
  EXPECT_EQ(op->GetArbeidsKosten(1, GeenToeslagen), 270000);
  EXPECT_EQ(op->GetArbeidsKosten(0, GeenToeslagen), 180000);
  EXPECT_THROW(op->GetArbeidsKosten(1, AlleToeslagen), EZylAssertion);

  // 100 ml per metre of a paint priced per litre: 0.6 litre.
  TConcrArtikel* art = op->GetConcrArtikel();
  EXPECT_EQ(art->GetNormVerbruik(), 100);
  EXPECT_EQ(art->GetVerbruikEenheid(), cat.ml);
  EXPECT_EQ(art->GetPrijs(0), 100000);
  // The two margins are added, not applied one after the other: 10.00 × 1.30 is 13.00, where 1.25
  // × 1.05 would give 13.125.
  EXPECT_EQ(art->GetPrijs(1), 130000);  // 25 % plus the calculation's 5 %
  // The norm is in millilitres and the price per litre, so 600 ml is first converted to 0.6 litre:
  // 6.00 at cost and 7.80 at the sales price.
  EXPECT_EQ(art->GetMatKosten(0), 60000);
  EXPECT_EQ(art->GetMatKosten(1), 78000);
  EXPECT_EQ(op->GetMatKosten(1), 78000);
  // The 600 ml with four decimals.
  EXPECT_EQ(art->GetVerbruik(), 6000000);
  EXPECT_EQ(art->VerbruikTekst(), "600,0");
  EXPECT_EQ(art->GetNormVerbruikTekst(), "100,0000");

  EXPECT_EQ(op->PrijsPerEenheid(1), 58000);  // (27.00 + 7.80) / 6
  std::string waarde, eenheid;
  op->AfmetingAsText(waarde, false, eenheid);
  EXPECT_EQ(waarde, "6");
  EXPECT_EQ(eenheid, "m");
  op->AfmetingAsText(waarde, true, eenheid);
  EXPECT_EQ(waarde, "6,0");

  // The frame gets larger: the line drops the cached totals.
  regel->GetConcrBouwdeel(0)->GetMeetstaat()->SetBreedte(20000);
  // The perimeter is now 2 × (2 + 2) = 8 metres. Both the minutes and the 0.8 litre of paint
  // follow without a reset by the caller.
  EXPECT_FLOAT_EQ(op->BerekenTijd(), 48);
  EXPECT_EQ(art->GetMatKosten(0), 80000);
}

TEST_F(Operations, MaterialCostIsExactToTheCent) {
  // 2.50 per unit, half a metre, 0.7 units per metre: 0.875, a half cent up.
  TconcrBewerking* op = Grondverven();
  // With a height of 0 the perimeter is twice the width: 2 × 0.25 = 0.5 metre.
  regel->GetConcrBouwdeel(0)->GetMeetstaat()->SetHoogte(0);
  regel->GetConcrBouwdeel(0)->GetMeetstaat()->SetBreedte(2500);
  op->ResetAfmetingCache();
  TConcrArtikel* art = op->GetConcrArtikel();
  art->SetNormVerbruik(0.7);
  art->SetPrijs(0, 25000);
  // Consumption is now in the same unit as the price, so no conversion factor takes part in the
  // rounding.
  static_cast<TNorm*>(cat.normBoek.GetNorm(cat.grondverven, cat.kozijn, 0, cat.grondverf))
      ->SetVerbruikEenheid(cat.liter);
  EXPECT_EQ(art->GetMaatWaarde(), 5000);
  // 0.5 × 0.7 × 2.50 is 0.875 and must become 0.88. As a double 0.7 is slightly less than 0.7, so
  // plain floating arithmetic could end just below the half cent and give 0.87.
  EXPECT_EQ(art->GetMatKosten(0), 8800);
}

// A Dutch desktop's locale changes none of the article's numbers: the stored
// consumption text and the unit factor of the material cost.
TEST_F(Operations, AnArticlesNumbersIgnoreTheDesktopLocale) {
  // Keeps the Dutch number notation in force for the whole test, so both the texts and the cost
  // are made under it.
  TDutchNumbers dutch;
  TConcrArtikel* art = Grondverven()->GetConcrArtikel();
  std::vector<std::string> names, values;
  art->GetXMLFields(names);
  // The values are read by position; this stops the test if the field is no longer at index 6.
  ASSERT_EQ(names[6], "normverbruik");
  struct {
    double verbruik;
    const char* text;
  } cases[] = {{100, "100,0"}, {12.5, "12,5"}, {0.123456, "0,12346"}, {3, "3,0"}};
  // At least one decimal is written, also for whole numbers, and 0.123456 is rounded at the fifth
  // decimal.
  for (const auto& c : cases) {
    art->SetNormVerbruik(c.verbruik);
    art->GetXMLValues(values);
    EXPECT_EQ(values[6], c.text);
  }
  // The loop ended with 3, so the consumption of the norm is put back before the cost is checked.
  art->SetNormVerbruik(100);
  EXPECT_EQ(art->GetMatKosten(0), 60000);  // 600 ml at 10.00 a litre
}

TEST_F(Operations, WithoutDimensionOrConsumptionThereIsNoCost) {
  TconcrBewerking* op = Grondverven();
  TConcrArtikel* art = op->GetConcrArtikel();
  // A negative consumption counts as none: the cost is 0 and the texts show zero, not -1.
  art->SetNormVerbruik(-1);
  EXPECT_EQ(art->GetMatKosten(1), 0);
  EXPECT_EQ(art->VerbruikTekst(), "0,0000");
  EXPECT_EQ(art->GetNormVerbruikTekst(), "0,0000");

  // A line without building parts: no total, no minutes, no material.
  TTestRegel leeg(cat.kozijn);
  TconcrBewerking* los = leeg.AddBewerking(cat.grondverven);
  los->SetFormule(cat.fOmtrek);
  los->SetNormTijd(60000);
  // The total is null here and not a dimension of 0, so everything that uses it has to allow for
  // that.
  EXPECT_EQ(los->GetTotAfmeting(), nullptr);
  EXPECT_FLOAT_EQ(los->BerekenTijd(), 0);
  TConcrArtikel* zonderMaat = new TConcrArtikel();
  zonderMaat->SetPrijs(0, 100000);
  zonderMaat->SetNormVerbruik(1);
  los->SetConcrArtikel(zonderMaat);
  // The article passes the missing total on as a special value, which must not be multiplied as if
  // it were a measurement.
  EXPECT_EQ(zonderMaat->GetMaatWaarde(), OngezetteMaat);
  EXPECT_EQ(zonderMaat->GetMatKosten(0), 0);
  // There is no dimension to divide by, and the price per unit is then 0.
  EXPECT_EQ(los->PrijsPerEenheid(0), 0);

  // A negative norm time counts 0 minutes.
  op->SetNormTijd(-20000);
  // The negative value is not kept for the reader: -2 minutes reads as 0, and so cannot lower the
  // total time.
  EXPECT_EQ(op->GetNormTijd(), 0);
  EXPECT_FLOAT_EQ(op->BerekenTijd(), 0);
}

// The norm now counts in kilograms while the paint is priced per litre. These have no conversion,
// so the factor is 1: the 0.6 kg is charged as 0.6 litre, and the cost does not drop to 0.
TEST_F(Operations, UnitsThatDoNotConvertCountAsOne) {
  TconcrBewerking* op = Grondverven();
  static_cast<TNorm*>(cat.normBoek.GetNorm(cat.grondverven, cat.kozijn, 0, cat.grondverf))
      ->SetVerbruikEenheid(cat.kg);
  TConcrArtikel* art = op->GetConcrArtikel();
  art->SetNormVerbruik(0.1);
  EXPECT_EQ(art->GetMatKosten(0), 60000);  // 0.6 × 10.00, no factor
}

TEST_F(Operations, AnOperationWithItsOwnDimension) {
  // The cast relies on list 2 of the line, for which AddBewerking makes operations of this type.
  auto* vlak = static_cast<TConcrBewEigenAfmeting*>(regel->AddBewerking(cat.aflakken, 2));
  vlak->SetFormule(cat.fEigen);
  // Before anything is entered an area already has a total, with the value 0, unlike an operation
  // on a line without building parts.
  EXPECT_EQ(vlak->GetTotAfmeting()->GetWaarde(), 0);
  EXPECT_TRUE(vlak->HasEigenAfmeting());
  EXPECT_EQ(vlak->IndexInParent(), 0);
  vlak->SetEigenAfmeting(35000);
  vlak->SetNormTijd(100000);
  // 3.5 square metres at 10 minutes each.
  EXPECT_FLOAT_EQ(vlak->BerekenTijd(), 35);
  double waarde = 0;
  TClass soort = nullptr;
  vlak->GetAfmetingInfo(waarde, soort);
  // Gives the plain number 3.5, not the stored 35000.
  EXPECT_DOUBLE_EQ(waarde, 3.5);
  EXPECT_EQ(soort, TOppervlakteAfmeting::StaticClass());
  std::string aantal, oppervlakte, omtrek;
  regel->SetAantal(2);
  // The flag true multiplies by the number of the line: 2 × 3.5 is 7. Only the text that fits the
  // kind of dimension is filled, so the perimeter stays empty.
  vlak->AfmetingTeksten(true, aantal, oppervlakte, omtrek);
  EXPECT_EQ(aantal, "2");
  EXPECT_EQ(oppervlakte, "7");
  EXPECT_EQ(omtrek, "");

  // The line's measurements changing must not lose what was entered.
  vlak->ResetAfmetingCache();
  EXPECT_EQ(vlak->GetTotAfmeting()->GetWaarde(), 35000);
  vlak->SetEigenAfmeting(45000);
  // 4.5 × 10 minutes: the line's number of 2 is not included in the time.
  EXPECT_FLOAT_EQ(vlak->BerekenTijd(), 45);
  // The own dimension a caller holds stays valid and follows the value.
  TAfmeting* gehouden = vlak->GetEigenAfmeting();
  // The value has to change inside the existing object. A new object for each value would leave
  // the pointer taken above dangling.
  vlak->SetEigenAfmeting(55000);
  EXPECT_EQ(vlak->GetEigenAfmeting(), gehouden);
  EXPECT_EQ(gehouden->GetWaarde(), 55000);
  vlak->SetEigenAfmetingNeedsSaving(false);
  EXPECT_FALSE(vlak->GetEigenAfmeting()->NeedsSaving());

  auto* stuks = static_cast<TConcrBewEigenAfmeting*>(regel->AddBewerking(cat.schuren, 2));
  stuks->SetFormule(cat.fEigenAantal);
  // A count starts at 1 piece, where the area above started at 0.
  EXPECT_EQ(stuks->GetTotAfmeting()->GetWaarde(), 10000);
  stuks->AfmetingTeksten(false, aantal, oppervlakte, omtrek);
  // With the flag false the number of the line is left out: 1, although the line still counts 2.
  EXPECT_EQ(aantal, "1");
}

// An article with an id has been stored before, which does not fit an operation that is itself
// new. The user gets a message, but the article is set all the same.
TEST_F(Operations, ANewOperationWithAStoredArticle) {
  TconcrBewerking* op = regel->AddBewerking(cat.grondverven);
  auto* art = new TConcrArtikel(cat.wit, op);
  art->SetID(42);
  op->SetConcrArtikel(art);
  EXPECT_EQ(cat.ui.messages, std::vector<std::string>{"fout met artikel"});
  EXPECT_EQ(op->GetConcrArtikel(), art);
}

TEST_F(Operations, SavingInsertsTheOperationThenItsArticle) {
  TconcrBewerking* op = Grondverven();
  // Drops whatever building the operation has logged, so the lists below hold only what update
  // does.
  cat.data.calls.clear();
  op->update();
  // The operation goes first, so it is already stored when the article that belongs to it is
  // written.
  EXPECT_EQ(cat.data.calls, (std::vector<std::string>{"SaveNewConcrBewerking Grondverven",
                                                      "SaveNewConcrArtikel Grondverf wit"}));
  cat.data.calls.clear();
  op->update();  // nothing changed
  // Only the article changes, yet the operation is updated along with it.
  op->GetConcrArtikel()->SetNormVerbruik(120);
  op->update();
  EXPECT_EQ(cat.data.calls, (std::vector<std::string>{"UpdateConcrBewerking Grondverven",
                                                      "UpdateConcrArtikel Grondverf wit"}));

  // Another article: the stored one is deleted at the next save.
  cat.data.calls.clear();
  // Replacing the article writes nothing by itself. The save stores the new article first and then
  // deletes the old one.
  op->SetConcrArtikel(new TConcrArtikel(cat.wit, op));
  op->update();
  EXPECT_EQ(cat.data.calls, (std::vector<std::string>{"UpdateConcrBewerking Grondverven",
                                                      "SaveNewConcrArtikel Grondverf wit",
                                                      "DeleteConcrArtikel Grondverf wit"}));
}

TEST_F(Operations, AStoredOperationReadsItsArticleOnce) {
  auto* op = new TconcrBewerking(77, true);
  op->SetBewerking(cat.grondverven);
  op->SetName("Grondverven");
  // After the setters, so that the operation looks freshly read; the check further down would
  // otherwise not show whether loading the article marks it.
  op->SetNeedsSaving(false);
  regel->AddChild(1, op, false);
  // Stands in for the database and hangs the article under the operation directly with AddChild,
  // as a loaded child and not as a change by the user.
  cat.data.laadArtikel = [&](TconcrBewerking& bewerking) {
    auto* art = new TConcrArtikel(cat.wit, &bewerking);
    art->SetID(78);
    bewerking.AddChild(0, art, false);
  };
  // The first request loads the article, the second finds it in place; the count at the end must
  // therefore be 1.
  EXPECT_EQ(op->GetConcrArtikel()->GetID(), 78);
  EXPECT_EQ(op->GetConcrArtikel()->GetID(), 78);
  EXPECT_FALSE(op->NeedsSaving());
  EXPECT_EQ(
      std::count(cat.data.calls.begin(), cat.data.calls.end(), "LoadConcrArtikelen Grondverven"),
      1);
}

TEST_F(Operations, XmlOfAnOperation) {
  TconcrBewerking* op = Grondverven();
  std::vector<std::string> names, values;
  op->GetXMLFields(names);
  op->GetXMLValues(values);
  // Names and values are paired by index in the loops below, so their numbers have to be equal.
  ASSERT_EQ(names.size(), values.size());
  EXPECT_EQ(values[2], "-1");  // no system
  EXPECT_EQ(values[4], "6,00");
  EXPECT_EQ(values[6], "1");  // the norm book's kind
  EXPECT_EQ(values[9], "101");
  EXPECT_EQ(values[11], "6,00");

  TAssocArr arr;
  for (size_t i = 0; i < names.size(); ++i)
    arr.SetValue(names[i], values[i]);
  // Replaces the id the unsaved operation wrote.
  arr.SetValue("id", "12");
  // Read into a line without building parts: the total is computed there, not
  // taken from "tot_afm".
  TTestRegel lijn(cat.kozijn);
  auto* gelezen = new TconcrBewerking();
  // The operation is put in its line before it is read, because its total comes from that line.
  lijn.AddChild(1, gelezen, false);
  gelezen->LoadFromAssoc(arr, nullptr);
  EXPECT_EQ(gelezen->GetBewerking(), cat.grondverven);
  EXPECT_EQ(gelezen->GetFormule(), cat.fOmtrek);
  EXPECT_EQ(gelezen->GetNormTijd(), 60000);
  // Where the norm time came from is not restored: the time itself is read back, its source is
  // unknown.
  EXPECT_EQ(gelezen->GetNormTijdBron(), BronOnbekend);
  EXPECT_EQ(gelezen->GetTotAfmeting(), nullptr);

  // An unknown operation or formula stops the reading with its message.
  const auto fout = [&](const char* key, const char* id) {
    TAssocArr kapot;
    for (size_t i = 0; i < names.size(); ++i)
      kapot.SetValue(names[i], values[i]);
    kapot.SetValue("id", "12");
    kapot.SetValue(key, id);
    try {
      TconcrBewerking bewerking;
      bewerking.LoadFromAssoc(kapot, nullptr);
    } catch (const XMLException& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(fout("bewsoortid", "999"),
            "Kan bewerkingsoort met id=999 niet vinden voor bewerking (id=12) Grondverven");
  EXPECT_EQ(fout("formule_id", "98"),
            "Kan formule met id=98 niet vinden voor bewerking(id=12) Grondverven");
}

TEST_F(Operations, RemovingAndCopying) {
  TconcrBewerking* op = Grondverven();
  std::unique_ptr<TIDObject> clone = op->Clone();
  auto* kopie = static_cast<TconcrBewerking*>(clone.get());
  ASSERT_NE(kopie->GetConcrArtikel(), nullptr);
  // The article is copied along, so the copy can change its consumption or price without touching
  // the original.
  EXPECT_NE(kopie->GetConcrArtikel(), op->GetConcrArtikel());
  EXPECT_EQ(kopie->GetNormTijd(), 60000);
  // Cloning records which copy belongs to which original, for the operation and for its article,
  // so references can be looked up afterwards.
  EXPECT_EQ(cat.copyData.GetKopie(op), kopie);
  EXPECT_EQ(cat.copyData.GetKopie(op->GetConcrArtikel()), kopie->GetConcrArtikel());

  // With an id the operation counts as stored. The line then has to remember the removal after the
  // operation has left its list.
  op->SetID(90);
  op->Remove();
  EXPECT_EQ(regel->ChildCount(1), 0);
  EXPECT_TRUE(regel->HasRemovedChildren(1));
}
