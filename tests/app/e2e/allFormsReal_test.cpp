// After the program's own registration every window the program opens by
// name or by a stored class id is a real form that can be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "All/widgets/qtTestApp.h"
#include "UI/formRegistryU.h"
#include "app/palentorProgram.h"

namespace {

// Looks up each window in the form registry, first by class id and then by name, and gathers the
// ones that fail in one list that is judged only at the end. A single run therefore reports every
// gap, not just the first. No window is constructed here: a lookup passes when it yields a class
// whose Create is set, so an error inside a form's constructor would not show up.
TEST(AllFormsReal, EveryWindowOpenedByNameOrStoredIdIsRegistered) {
  TestApp();
  // Has to come before the lookups, which search what this call registers.
  RegisterPalentorForms();
  std::vector<std::string> missing;
  // The previews and template editors that letters store by class id.
  std::vector<int> ids{1004, 1015, 1017, 1025, 1049, 1071, 1084, 1133, 1147, 1148, 6097};
  // Both bounds are inclusive, so this adds 45 ids, and a gap anywhere in the range fails the
  // test.
  for (int id = 2000; id <= 2044; ++id)
    ids.push_back(id);
  // Adds 11 more, which makes 67 ids with the 11 listed above; 6097 lies outside this range and is
  // therefore listed by itself.
  for (int id = 6001; id <= 6011; ++id)
    ids.push_back(id);
  for (int id : ids) {
    TFormClass cls = FindFormClass(id);
    // The null test must stay first, since Create is read through the pointer. A class that is
    // known but has no Create counts as missing too. The id is stored as text to share the list
    // with the names: a failing 2003 appears as "2003".
    if (cls == nullptr || cls->Create == nullptr) missing.push_back(std::to_string(id));
  }
  // The windows the program's parts open by name.
  for (const char* name : {"TcalcForm",
                           "TsdCalcUrenForm",
                           "TsdCalcPrijsPerEenheidForm",
                           "TAskBewerkingenCopyForm",
                           "TGlasInfoForm",
                           "TKiesBewerkingForm",
                           "TKiesConcrBewerkingenForm",
                           "TKiesSysteemForm",
                           "TOngeldigeBewerkingenForm",
                           "TprojectPartErrorForm",
                           "TsdProjectInfoForm",
                           "TsystemenForm",
                           "TOpenRTFForm",
                           "TKlantenForm",
                           "TExtraInfoForm",
                           "TKiesArtikelForm2",
                           "TNieuwOfKiesKlantForm",
                           "TpersoneelForm",
                           "TArtikelenForm",
                           "TProducentenForm",
                           "TnormBookForm",
                           "TprofielenForm",
                           "TWeekstatenwizard",
                           "TverbruikForm",
                           "TRegieWerkFactuurForm",
                           "TdeelFacturenForm",
                           "TprjOverzUrenTeDoenForm",
                           "TProjectResultatenForm",
                           "TProjectResultatenGroupByKlantForm",
                           "TResultatenOrdOrdForm",
                           "TResultatenOffOrdForm",
                           "TresultatenPPEenheidForm",
                           "TResultatenPPEenheidAangenomenMeerwerkForm",
                           "TResultatenPPEenheidMeerwerkForm",
                           "TresultatenOffOrdAangenomenMwForm",
                           "TResultatenOffOrdMeerwerkForm",
                           "TStartFactuurNumbering",
                           "TStartFactuurNumberingWithOldStyleForm",
                           "TnieuweBTWForm",
                           "TNieuwProjectwizard",
                           "TEditSettingsRemoveOldPrjsForm",
                           "TwarnNoChoiceForm",
                           "TOfferteRegelForm",
                           "TBewerkingenSystemenForm",
                           "TKiesFactuurSoortForm",
                           "TPrintPrevProjForm",
                           "TInstellingenForm"}) {
    TFormClass cls = FindFormClassByName(name);
    if (cls == nullptr || cls->Create == nullptr) missing.push_back(name);
  }
  // Comparing with an empty vector, rather than testing empty(), makes a failure print the missing
  // ids and names themselves.
  EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
