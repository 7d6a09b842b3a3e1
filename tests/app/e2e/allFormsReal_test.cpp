// After the program's own registration no window of the program is a
// placeholder any more: every placeholder's name and class id lead to a real
// form.
#include <gtest/gtest.h>

#include "All/widgets/qtTestApp.h"
#include "UI/formRegistryU.h"
#include "app/palentorProgram.h"

namespace {

TEST(AllFormsReal, EveryPlaceholderIsReplacedByTheProgramsRegistration) {
  TestApp();
  RegisterPalentorForms();
  std::vector<std::string> left;
  for (TFormClass placeholder : PlaceholderFormClasses()) {
    ASSERT_TRUE(IsPlaceholderFormClass(placeholder)) << placeholder->Name;
    TFormClass byName = FindFormClassByName(placeholder->Name);
    TFormClass byId = placeholder->ClassId != -1 ? FindFormClass(placeholder->ClassId) : byName;
    if (IsPlaceholderFormClass(byName) || IsPlaceholderFormClass(byId))
      left.push_back(placeholder->Name);
    else
      EXPECT_NE(byName->Create, nullptr) << placeholder->Name;
  }
  EXPECT_EQ(left, std::vector<std::string>{});
}

}  // namespace
