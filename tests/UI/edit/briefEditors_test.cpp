// The delivered catalogue's letters each open the template editor of their
// kind: the session loads the letters with the registered editors, and each
// letter's editor answers the id its kind asks for.
#include <gtest/gtest.h>

#include <map>

#include "DataAccess/sessionInstallFixture.h"
#include "UI/edit/core/editorSoortenU.h"
#include "UI/edit/editRegistratieU.h"
#include "UI/formRegistryU.h"
#include "classes/briefU.h"

namespace {

// The editor of each kind of letter (by its stored class id): the editors
// with texts of their own for their documents; letters of a project, the
// management prints and the invoices overview the project letters' general
// one; the quotation's calculation letters the quotation's.
const std::map<int, int> kEditorVanSoort = {
    {3007, 6009},                              // customer letters
    {3030, 6010},                              // the staff list
    {3037, 6011}, {3038, 6011}, {3039, 6011},  // the time sheets
    {3032, 6001},                              // measurement statements
    {3040, 6002},                              // work orders
    {3042, 6003}, {3048, 6003},                // delivery notes
    {3041, 6004},                              // extra/less work
    {3045, 6005}, {3049, 6005},                // time-and-material invoices
    {3035, 6006}, {3044, 6006},                // the older invoices on the quote
    {3054, 6006}, {3055, 6006}, {3056, 6006},  // part and single invoices of the quote
    {3036, 6007},                              // the reminder
    {3043, 6008}, {3059, 6008},                // consumption and hours lists
    {3058, 6008},                              // the extra-work invoice
    {3050, 6008}, {3052, 6008}, {3053, 6008},  // management prints
    {3057, 6008},                              // the invoices overview
    {3033, 6097}, {3051, 6097}, {3060, 6097},  // the quotation's letters
};

class BriefEditors : public TSessionInstallTest {
 protected:
  BriefEditors() {
    RegisterEditForms();
    TZylSession& s = Create();
    // The letters take the real editors (their previews stay stand-ins).
    for (const TEditorSoort& soort : EditorSoorten())
      ui->formClasses[soort.classId] = FindFormClass(soort.classId);
    s.Initialize();
  }
};

TEST_F(BriefEditors, EveryDeliveredLetterOpensTheEditorOfItsKind) {
  int gezien = 0;
  TBriefHandler& brieven = ZylSession().Brieven();
  for (int i = 0; i < brieven.Count(); ++i) {
    TBrief* brief = brieven.Get(i);
    // The built-in invoice letter is not designed.
    if (brief->GetID() < 0) continue;
    SCOPED_TRACE(std::to_string(brief->GetID()) + " " + brief->GetMenuNaam());
    const auto soort = kEditorVanSoort.find(brief->ClassID());
    ASSERT_NE(soort, kEditorVanSoort.end()) << "a kind without its editor: " << brief->ClassID();
    ASSERT_NE(brief->GetEditorForm(), nullptr);
    EXPECT_EQ(FormClassID(brief->GetEditorForm()), soort->second);
    ++gezien;
  }
  EXPECT_EQ(gezien, 47);
}

}  // namespace
