// A formula evaluated on the measurements of one concrete building part:
// values, variables the building part lacks, own dimensions and formulas that
// cannot be evaluated.
#include "classes/calcAfmetingenU.h"

#include <gtest/gtest.h>

#include "catalogusFixture.h"
#include "classes/formuleU.h"

namespace {

TEST(CalcAfmetingByFormule, FormulasOnTheMeasurementsOfABuildingPart) {
  TCatalogus cat;
  cat.StandaardNormen();
  // A door of 2.1 by 0.85 metres, counted twice.
  TTestRegel lijn(cat.deur);
  TconcrBouwdeel* deur = lijn.AddConcrBouwdeel();
  deur->SetName("deur 1");
  deur->GetMeetstaat()->SetHoogte(21000);
  deur->GetMeetstaat()->SetBreedte(8500);
  deur->SetAantal(2);

  struct Case {
    const char* tekst;
    bool ok;
    int64_t waarde;
    const char* melding;  // shown while evaluating; nullptr: none
  };
  const Case cases[] = {
      {"H * B * A", true, 35700, nullptr},
      {"2 * (h + b)", true, 59000, nullptr},  // variables in any case
      {"H / 4", true, 5250, nullptr},
      {"ROUND(H) + A", true, 40000, nullptr},
      // A variable the building part does not measure is reported and counts 0.
      {"H + OM", true, 21000,
       "Kan variabele OM niet vinden in formule H + OM voor berekening van de afmetingen van "
       "deur 1"},
      // A formula with the operation's own dimensions takes none of the
      // building part's values: each variable counts 0.
      {"EH * EB + 3", true, 30000, nullptr},
      {"EA + H", true, 0, nullptr},
      {"H * (B", false, 0, nullptr},
      {"H / (B - B)", false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tekst);
    TFormule formule;
    formule.SetResultClass(TOppervlakteAfmeting::StaticClass());
    formule.SetFormuleTekst(c.tekst);
    cat.ui.messages.clear();
    TCalcAfmetingByFormule calc(deur, &formule);
    std::string fout;
    EXPECT_EQ(calc.Bereken(fout), c.ok);
    EXPECT_EQ(fout, c.ok ? "" : std::string("ParseError in formule: ") + c.tekst);
    if (c.ok) {
      EXPECT_EQ(calc.GetWaarde(), c.waarde);
    }
    if (c.melding == nullptr) {
      EXPECT_TRUE(cat.ui.messages.empty()) << cat.ui.messages.front();
    } else {
      ASSERT_EQ(cat.ui.messages.size(), 1u);
      EXPECT_EQ(cat.ui.messages.front(), c.melding);
    }
  }

  TFormule leeg;
  TCalcAfmetingByFormule zonderTekst(deur, &leeg);
  std::string fout;
  EXPECT_THROW(zonderTekst.Bereken(fout), EZylAssertion);
  EXPECT_THROW(TCalcAfmetingByFormule(nullptr, &leeg), EZylAssertion);
  EXPECT_THROW(TCalcAfmetingByFormule(deur, nullptr), EZylAssertion);
}

}  // namespace
