// Packaging: the package size in other units, its description, what marks it
// and its owner, and copies.
#include "classes/verpakkingU.h"

#include <gtest/gtest.h>

#include <functional>

#include "catalogusFixture.h"

namespace {

// Gives each test a fresh catalogue and a helper that builds tins. The packaging gets wit as its
// owner but is not set on it: the test holds it in a unique_ptr, while changes to it are still
// passed on to wit.
class Packaging : public ::testing::Test {
 protected:
  TCatalogus cat;
  // A packaging of wit, an article priced per liter.
  std::unique_ptr<TVerpakking> Verpakking(double size, TUnit* unit) {
    auto verpakking = std::make_unique<TVerpakking>(cat.wit);
    verpakking->SetGegevens(cat.blik, unit, size);
    return verpakking;
  }
};

TEST_F(Packaging, SizeAndCountInAnotherUnit) {
  struct Case {
    double size;
    TUnit* TCatalogus::*eenheid;
    TUnit* TCatalogus::*in;  // nullptr: no unit asked
    double grootte, aantal;
  };
  // The count per unit is one divided by the size in that unit: 1 / 5 = 0.2, 1 / 0.5 = 2 and 1 /
  // 2500 = 0.0004. For size 0 the answer is 0, so that division must be skipped.
  const Case cases[] = {
      {5, &TCatalogus::liter, &TCatalogus::liter, 5, 0.2},
      {500, &TCatalogus::ml, &TCatalogus::liter, 0.5, 2},
      {2.5, &TCatalogus::liter, &TCatalogus::ml, 2500, 0.0004},
      // Without a unit to express it in, a package is one.
      {5, &TCatalogus::liter, nullptr, 1, 1},
      // A package without size holds nothing: no count per unit either.
      {0, &TCatalogus::liter, &TCatalogus::liter, 0, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TVerpakking> verpakking = Verpakking(c.size, cat.*c.eenheid);
    const TUnit* in = c.in ? cat.*c.in : nullptr;
    SCOPED_TRACE(std::to_string(c.size) + " " + (cat.*c.eenheid)->GetName() + " in " +
                 (in ? in->GetName() : "niets"));
    // The tolerance grows with the expected value, because the sizes range from 0.0004 to 2500.
    // When 0 is expected the tolerance is 0 as well, so the result must be exactly 0.
    EXPECT_NEAR(verpakking->GetGrootteIn(in), c.grootte, 1e-6 * c.grootte);
    EXPECT_NEAR(verpakking->GetAantalPerEenheid(in), c.aantal, 1e-6 * c.aantal);
  }

  std::unique_ptr<TVerpakking> kilo = Verpakking(2, cat.kg);
  try {
    // A weight cannot be expressed in litres. The error names both units, first the packaging's
    // own and then the one asked for.
    kilo->GetGrootteIn(cat.liter);
    FAIL();
  } catch (const TConvertException& e) {
    EXPECT_EQ(e.Message(), "Kan de eenheid kg niet converteren naar de eenheid liter");
  }
  EXPECT_THROW(kilo->GetAantalPerEenheid(cat.liter), TConvertException);
}

TEST_F(Packaging, DescriptionAndNames) {
  struct Case {
    double size;
    bool volledig;
    TUnit* TCatalogus::*eenheid;
    const char* omschrijving;
  };
  // Sizes show at least one decimal and at most two, with a decimal comma and no thousands
  // separator: 5 becomes 5,0, 1.234 becomes 1,23 and 1250 becomes 1250,0.
  const Case cases[] = {
      {5, true, &TCatalogus::liter, "blik (5,0 liter)"},
      {2.5, true, &TCatalogus::liter, "blik (2,5 liter)"},
      {0.75, true, &TCatalogus::liter, "blik (0,75 liter)"},
      {1.234, true, &TCatalogus::liter, "blik (1,23 liter)"},
      {1250, true, &TCatalogus::ml, "blik (1250,0 ml)"},
      // The unit's short form where it has one.
      {10, false, &TCatalogus::st, "blik (10,0 st.)"},
      {10, true, &TCatalogus::st, "blik (10,0 stuks)"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TVerpakking> verpakking = Verpakking(c.size, cat.*c.eenheid);
    EXPECT_EQ(verpakking->GetOmschrijving(c.volledig), c.omschrijving);
  }
  // Shown as a unit, a packaging is its kind.
  std::unique_ptr<TVerpakking> verpakking = Verpakking(5, cat.liter);
  EXPECT_EQ(verpakking->GetName(), "blik");
  EXPECT_EQ(verpakking->GetWeergaveNaam(false), "blik");
  // This text tells only whether there is a packaging, not which one, and it accepts nullptr.
  EXPECT_EQ(VerpakkingToStr(verpakking.get()), "wel een verpakking");
  EXPECT_EQ(VerpakkingToStr(nullptr), "geen verpakking");
}

TEST_F(Packaging, OnlyARealChangeMarksThePackagingAndItsOwner) {
  std::unique_ptr<TVerpakking> verpakking = Verpakking(5, cat.liter);
  // Filling in the new packaging has already marked it and its owner, so both flags are cleared
  // before testing that setting equal values marks neither.
  verpakking->SetNeedsSaving(false);
  cat.wit->SetNeedsSaving(false);
  verpakking->SetGegevens(cat.blik, cat.liter, 5);  // the same three
  EXPECT_FALSE(verpakking->NeedsSaving());
  EXPECT_FALSE(cat.wit->NeedsSaving());

  struct Case {
    const char* what;
    std::function<void(TVerpakking&)> change;
  };
  // Declared outside the loop because the packaging keeps a pointer to its kind, which is still
  // read after the loop.
  TVerpakkingSoort emmer(2, true);
  emmer.SetName("emmer");
  // The changes add up on one packaging, so after the loop it is an emmer of 2.5 ml.
  for (const Case& c : {Case{"kind", [&](TVerpakking& v) { v.SetSoort(&emmer); }},
                        Case{"unit", [&](TVerpakking& v) { v.SetEenheid(cat.ml); }},
                        Case{"size", [](TVerpakking& v) { v.SetGrootte(2.5); }}}) {
    SCOPED_TRACE(c.what);
    // Cleared in each round, so that every single change has to set both flags by itself.
    verpakking->SetNeedsSaving(false);
    cat.wit->SetNeedsSaving(false);
    c.change(*verpakking);
    EXPECT_TRUE(verpakking->NeedsSaving());
    EXPECT_TRUE(cat.wit->NeedsSaving());
  }
  EXPECT_EQ(verpakking->GetName(), "emmer");
  int soort = 0, eenheid = 0;
  double size = 0;
  verpakking->GetGegevens(soort, eenheid, size);
  EXPECT_EQ(soort, 2);
  EXPECT_EQ(eenheid, cat.ml->GetID());
  EXPECT_EQ(size, 2.5);

  // Clearing the flag leaves the owner alone.
  verpakking->SetNeedsSaving(false);
  // Marking passes from packaging to owner, but clearing does not: the owner may have other
  // changes that still need saving.
  EXPECT_TRUE(cat.wit->NeedsSaving());
}

TEST_F(Packaging, ACopyTakesEverythingAndTheChangeFlag) {
  std::unique_ptr<TVerpakking> bron = Verpakking(2.5, cat.ml);
  TVerpakking kopie(cat.hoogglans);
  // Kind, unit, size and change flag are copied, but the owner is not: the copy still belongs to
  // hoogglans. The comparison below finds the two equal although their owners differ.
  kopie.Assign(bron.get());
  EXPECT_EQ(kopie.GetSoort(), cat.blik);
  EXPECT_EQ(kopie.GetEenheid(), cat.ml);
  EXPECT_EQ(kopie.GetGrootte(), 2.5);
  EXPECT_EQ(kopie.GetName(), "blik");
  EXPECT_TRUE(kopie.NeedsSaving());
  EXPECT_EQ(kopie.GetEigenaar(), cat.hoogglans);
  EXPECT_TRUE(kopie.CompareWith(bron.get(), nullptr));

  bron->SetNeedsSaving(false);
  // The source is now unmarked, and the copy becomes unmarked with it. Assign takes over the flag
  // as it stands and does not mark the copy for having been written to.
  kopie.Assign(bron.get());
  EXPECT_FALSE(kopie.NeedsSaving());

  TUnit geenVerpakking;
  // Assign can be handed any unit, but a plain one has no kind or size to copy, so it is refused
  // with an assertion.
  EXPECT_THROW(kopie.Assign(&geenVerpakking), EZylAssertion);
  // A packaging cannot exist without an owner; the constructor asserts on nullptr.
  EXPECT_THROW(TVerpakking(nullptr), EZylAssertion);
}

}  // namespace
