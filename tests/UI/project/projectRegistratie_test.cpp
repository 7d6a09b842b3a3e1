// The dialogs take their placeholders' places in the registry, and the
// session's user interface runs them with the project; the free-text editor
// writes a changed text back into the project's memo.
#include "UI/project/projectRegistratieU.h"

#include <gtest/gtest.h>

#include "UI/formRegistryU.h"
#include "UI/project/extraInfoProjectFormU.h"
#include "UI/project/klantFormU.h"
#include "UI/project/projectInfoFormU.h"
#include "UI/project/warnChangedMatKostenFormU.h"
#include "UI/uiTestSupport.h"
#include "UI/zylSessionUIu.h"
#include "calcDemoFixture.h"
#include "classes/calcU.h"
#include "classes/classIdU.h"

class ProjectRegistratie : public TCalcDemoTest {
 protected:
  ProjectRegistratie() {
    TestApp();
    RegisterProjectForms();
    catalogus.GetStandaardBtw();
    ui.calls.clear();
  }
  TScriptedRunner runner;
};

TEST_F(ProjectRegistratie, TheDialogsAreRegisteredByIdAndName) {
  struct {
    int id;
    const char* naam;
  } gevallen[] = {{1017, "TprojectInfoForm"},
                  {1084, "TextraInfoProjectForm"},
                  {1025, "TklantForm"},
                  {1071, "TkiesPrjsForKlantForm"},
                  {1102, "TartikelenVoorExtraMargeForm"}};
  for (const auto& g : gevallen) {
    TFormClass cls = FindFormClass(g.id);
    ASSERT_NE(cls, nullptr) << g.id;
    EXPECT_STREQ(cls->Name, g.naam);
    EXPECT_NE(cls->Create, nullptr);
    EXPECT_EQ(FindFormClassByName(g.naam), cls);
  }
}

TEST_F(ProjectRegistratie, TheSessionRunsTheRealDialogsWithTheProject) {
  TZylSessionUI sessie;
  runner.Then([&](QDialog& dialog) {
    auto& info = dynamic_cast<TprojectInfoForm&>(dialog);
    EXPECT_EQ(info.windowTitle().toStdString(),
              "Informatie over project (Soort calculatie: " + CalcSoortToString(0) + ")");
    EXPECT_FALSE(info.btnAfbreken->isVisible());
    info.edExtraMarge->setText(QStringLiteral("12"));
    info.btnSluit->click();
  });
  runner.Then(
      [](QDialog& dialog) { static_cast<TWarnChangedMatKostenForm&>(dialog).OkButton()->click(); });
  bool changed = false;
  EXPECT_EQ(sessie.ShowProjectInfo(*project, false, false, nullptr, changed), 1);
  EXPECT_TRUE(changed);
  EXPECT_EQ(static_cast<TCalc*>(calc)->GetExtraArtMarge(), 120000);

  runner.Then([&](QDialog& dialog) {
    auto& klant = dynamic_cast<TklantForm&>(dialog);
    EXPECT_EQ(klant.windowTitle().toStdString(), "Klantgegevens van Bakker");
    EXPECT_TRUE(klant.edNaam->isReadOnly());
    EXPECT_FALSE(klant.btnAndereKlant->isVisible());
    klant.btnSluiten->click();
  });
  EXPECT_EQ(sessie.ShowKlantGegevens(*project->GetKlant(), true, false, nullptr), 1);
  EXPECT_TRUE(runner.Done());
}

// The editor opens with the focus in the text, which stands at screen size
// (not at the size the document is measured in for paper); what is typed goes
// into the memo only when confirmed, and an Ok without typing changes nothing.
TEST_F(ProjectRegistratie, TheFreeTextGoesBackIntoTheMemoOnlyWhenConfirmed) {
  struct {
    bool typ;
    bool bevestig;
    bool gewijzigd;
  } gevallen[] = {{true, false, false}, {false, true, false}, {true, true, true}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.typ) + std::to_string(g.bevestig));
    project->SetMemoChanged(false);
    TextraInfoProjectForm form;
    runner.Then([&](QDialog&) {
      EXPECT_EQ(form.focusWidget(), form.Editor());
      if (g.typ) {
        form.Editor()->selectAll();
        QTest::keyClicks(form.Editor(), "Sleutel bij de buren");
        EXPECT_TRUE(TextAtScreenSize(form.Editor()));
      }
      (g.bevestig ? form.OkButton() : form.CancelButton())->click();
    });
    form.EditMemo(*project, "Extra info bij project", false);
    EXPECT_EQ(form.windowTitle().toStdString(), "Extra info bij project");
    EXPECT_EQ(project->IsMemoChanged(), g.gewijzigd);
    EXPECT_EQ(project->MemoAsString().find("Sleutel bij de buren") != std::string::npos,
              g.gewijzigd);
  }
}
