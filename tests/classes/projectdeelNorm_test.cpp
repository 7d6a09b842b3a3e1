// Project norms: a calculation's handler reads nothing and stores nothing,
// and its norms copy nothing.
#include "classes/projectdeelNorm.h"

#include <gtest/gtest.h>

#include "catalogusFixture.h"

namespace {

// ProjectNormCount opens the handler as a side effect, so the IsOpened check has to come before
// it. The empty call log at the end covers the count, update and RemoveAll together.
TEST(ProjectNorms, TheHandlerOfACalculationHoldsNothingStored) {
  TCatalogus cat;
  TCalc calc;
  TProjectNormHandler& handler = calc.GetProjectNormHandler();
  EXPECT_EQ(handler.GetCalc(), &calc);
  EXPECT_FALSE(handler.IsOpened());
  EXPECT_EQ(handler.ProjectNormCount(), 0);  // opens it, reading nothing
  EXPECT_TRUE(handler.IsOpened());
  handler.update();
  handler.RemoveAll();
  EXPECT_EQ(handler.ProjectNormCount(), 0);
  EXPECT_TRUE(cat.data.calls.empty());
}

// The other norm differs in both key and saving flag, so an Assign that copied either one would
// show. After savenew the flag is down.
TEST(ProjectNorms, ANormCopiesNothingAndIsSavedOnlyOnce) {
  FakeSession fake;
  TprojectdeelNorm norm, ander;
  norm.SetExtraSleutel(5);
  ander.SetExtraSleutel(9);
  ander.SetNeedsSaving(true);
  norm.Assign(&ander);
  EXPECT_EQ(norm.GetExtraSleutel(), 5);
  EXPECT_FALSE(norm.NeedsSaving());

  norm.SetNeedsSaving(true);
  norm.savenew();
  EXPECT_FALSE(norm.NeedsSaving());
  // Made with 7 and true instead of by default, this norm refuses savenew.
  TprojectdeelNorm opgeslagen(7, true);
  EXPECT_THROW(opgeslagen.savenew(), EZylAssertion);
}

}  // namespace
