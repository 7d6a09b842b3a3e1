// The minimum chargeable glass areas of the session and of a project.
#include "classes/Glas/glasPrijsCalculatorU.h"

#include <gtest/gtest.h>

#include <limits>

#include "All/zylValidate.h"
#include "classes/projectU.h"
#include "fakes/FakeSession.h"

TEST(GlasPrijsCalculator, MinimumUnitsTheirTextsAndTheOwnersChange) {
  FakeSession fake;
  TProject project;
  // The calculator comes from the project and reports its changes there, which is why the test
  // watches the project's NeedsSaving and not a flag of the calculator.
  TGlasPrijsCalculator* calc = project.GetGlasPrijsCalculator();
  for (int i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(calc->GetMinEenheid(i), 1.0f);
    EXPECT_EQ(calc->GetMinEenheidTekst(i), "1,00");
  }
  project.SetNeedsSaving(false);
  calc->SetMinEenheid(0, 1.0f);
  EXPECT_FALSE(project.NeedsSaving());  // unchanged
  calc->SetMinEenheid(1, 0.5f);
  EXPECT_TRUE(project.NeedsSaving());
  EXPECT_EQ(calc->GetMinEenheidTekst(1), "0,50");

  project.SetNeedsSaving(false);
  calc->SetMinEenheidTekst(0, "2,25");
  EXPECT_FLOAT_EQ(calc->GetMinEenheid(0), 2.25f);
  EXPECT_TRUE(project.NeedsSaving());
  // None of these texts is a complete number with a decimal comma. Each must throw, and the 2.25
  // set before has to survive all four.
  for (const char* fout : {"", "abc", "1,2,3", "1,"}) {
    try {
      calc->SetMinEenheidTekst(0, fout);
      ADD_FAILURE() << fout;
    } catch (const EZylException& e) {
      EXPECT_EQ(e.Message(), CheckFloatText(fout) + " is geen getal") << fout;
    }
  }
  EXPECT_FLOAT_EQ(calc->GetMinEenheid(0), 2.25f);
  // Only the indexes 0 and 1 exist; the getter and the setter both assert on others.
  EXPECT_THROW(calc->GetMinEenheid(2), EZylAssertion);
  EXPECT_THROW(calc->SetMinEenheid(-1, 1), EZylAssertion);

  // NaN is accepted as a value and shows as an empty text, not as a number.
  calc->SetMinEenheid(1, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(calc->GetMinEenheidTekst(1), "");
}

TEST(GlasPrijsCalculator, AssignTakesBothValuesThroughTheSetters) {
  FakeSession fake;
  // Without an owner there is nothing to mark as changed, and the setters must still work.
  TGlasPrijsCalculator sessie;  // no owner
  sessie.SetMinEenheid(0, 0.8f);
  sessie.SetMinEenheid(1, 1.2f);
  TProject project;
  project.SetNeedsSaving(false);
  project.GetGlasPrijsCalculator()->Assign(&sessie);
  EXPECT_FLOAT_EQ(project.GetGlasPrijsCalculator()->GetMinEenheid(0), 0.8f);
  EXPECT_FLOAT_EQ(project.GetGlasPrijsCalculator()->GetMinEenheid(1), 1.2f);
  EXPECT_TRUE(project.NeedsSaving());
  TProject ander;
  // Assign takes its own kind only; an object of another class trips an assertion instead of being
  // ignored.
  EXPECT_THROW(sessie.Assign(&ander), EZylAssertion);
}
