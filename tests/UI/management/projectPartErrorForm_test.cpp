// The project errors list: its caption and filling from the project check,
// going to an error's spot (the fix saved, the list refilled with the
// selection on the item that took the mended one's place), a beep without a
// selection, and unchecking a kind of error in "Waarop controleren" hiding
// those errors at once and in later checks.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/management/managementRegistratieU.h"
#include "UI/management/projectPartErrorFormU.h"
#include "UI/standInForm.h"
#include "UI/uiTestSupport.h"
#include "UI/zylSessionUIu.h"
#include "classes/calcU.h"
#include "classes/projectdeelU.h"
#include "recordingSessionUI.h"

namespace {

// Mends a main part without parts by removing it; confirmed like OK.
class TFoutTestLocator : public TBaseUISearcher {
 public:
  explicit TFoutTestLocator(TPrjComp* element) : element_(element) {}
  bool goToSpot() override {
    auto* hoofddeel = dynamic_cast<THoofdProjectdeel*>(element_);
    if (hoofddeel == nullptr) return false;
    hoofddeel->GetCalc()->RemoveHoofdProjectdeel(hoofddeel, true);
    return true;
  }

 private:
  TPrjComp* element_;
};

class TFoutLocatorUI : public TRecordingSessionUI {
 public:
  std::unique_ptr<TObject> CreateOverzichtCalcSearcher(TPrjComp* element, int) override {
    return std::make_unique<TFoutTestLocator>(element);
  }
};

class ProjectErrorFormTest : public TMainSessionTest {
 protected:
  TScriptedRunner runner;
  std::unique_ptr<TFoutLocatorUI> locUI;
  TProject* project = nullptr;

  ProjectErrorFormTest() {
    TestApp();
    RegisterManagementForms();
    project = NieuwProject("F1", 0, "Jansen", "Woning");
    for (const char* naam : {"H1", "H2", "H3"}) {
      auto* h = new THoofdProjectdeel;
      h->SetName(naam);
      project->GetCalc()->AddHoofdProjectdeel(h, true);
    }
    project->update();
    locUI = std::make_unique<TFoutLocatorUI>();
  }

  static std::vector<std::string> Teksten(const TprojectPartErrorForm& form) {
    std::vector<std::string> t;
    for (int i = 0; i < form.Lijst()->count(); ++i)
      t.push_back(form.Lijst()->item(i)->text().toStdString());
    return t;
  }

  int Toon(TErrorVisitor& visitor, int mode) {
    std::unique_ptr<TZylBaseForm> form =
        CreateFormOfClass(FindFormClassByName("TprojectPartErrorForm"), nullptr);
    return dynamic_cast<TProjectFoutenVenster&>(*form).ExecuteFouten(visitor, *project, mode,
                                                                     CheckCalculatie);
  }
};

TEST_F(ProjectErrorFormTest, GoingToASpotSavesRefillsAndKeepsTheSelectionsPlace) {
  TErrorVisitor visitor(CheckCalculatie);
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TprojectPartErrorForm&>(dialog);
    EXPECT_EQ(form.windowTitle().toStdString(),
              "Fouten gevonden in project calculatie: 'Woning' (F1, Jansen)");
    EXPECT_FALSE(form.CancelButton()->isVisible());
    EXPECT_EQ(form.OkButton()->text().toStdString(), "Sluiten");
    const std::vector<std::string> voor = Teksten(form);
    ASSERT_EQ(voor.size(), 3u);
    EXPECT_EQ(voor[1], "Het hoofdprojectdeel H2 heeft geen projectdelen");
    EXPECT_EQ(form.AantalLabel()->text().toStdString(), "3");
    EXPECT_EQ(form.Lijst()->currentRow(), 0);  // the first selected on opening

    form.Lijst()->setCurrentRow(1);
    form.GaNaarFout();
    EXPECT_EQ(Teksten(form), (std::vector<std::string>{voor[0], voor[2]}));
    EXPECT_EQ(form.Lijst()->currentRow(), 1);  // H3 took H2's place
    EXPECT_EQ(form.AantalLabel()->text().toStdString(), "2");
    // The last one mended: the selection moves to the nearest item left.
    form.GaNaarFout();
    EXPECT_EQ(form.Lijst()->currentRow(), 0);

    form.Lijst()->setCurrentRow(-1);
    locUI->calls.clear();
    form.GaNaarFout();
    EXPECT_EQ(locUI->calls, (std::vector<std::string>{"SystemBeep"}));
    form.SetModalResult(mrOk);
  });
  EXPECT_EQ(Toon(visitor, 0), mrOk);
  // The fixes went to the database with the project.
  TProject gelezen;
  gelezen.SetID(project->GetID());
  gelezen.LoadDeep();
  EXPECT_EQ(gelezen.GetCalc()->HoofdProjectdeelCount(), 1);
}

TEST_F(ProjectErrorFormTest, UncheckingAKindHidesItsErrorsNowAndInLaterChecks) {
  TErrorVisitor visitor(CheckCalculatie);
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TprojectPartErrorForm&>(dialog);
    EXPECT_TRUE(form.CancelButton()->isVisible());
    ASSERT_EQ(form.Lijst()->count(), 3);
    // The kind that covers these errors.
    int kind = -1;
    for (int i = 0; i < form.Filters()->Count(); ++i)
      if (form.Filters()->Get(i)->Past(form.FoutVan(0))) kind = i;
    ASSERT_GE(kind, 0);
    runner.Then([&](QDialog& keuze) {
      auto& kies = dynamic_cast<TCalcIgnoreErrorsForm&>(keuze);
      EXPECT_EQ(kies.Lijst()->item(kind)->checkState(), Qt::Checked);
      kies.Lijst()->item(kind)->setCheckState(Qt::Unchecked);
      kies.actOkExecute();
    });
    form.TeNegerenFouten();
    EXPECT_EQ(form.Lijst()->count(), 0);
    EXPECT_EQ(form.AantalLabel()->text().toStdString(), "0");
    form.SetModalResult(mrCancel);
  });
  EXPECT_EQ(Toon(visitor, 1), mrCancel);
  // A later check reads the choice from the settings.
  visitor.Reset();
  project->GetCalc()->Accept(visitor);
  EXPECT_EQ(visitor.AantalNietGefilterd(), 0);
  EXPECT_GT(visitor.ErrorCount(), 0);
}

}  // namespace

namespace {

// The project locator opens the project's information under "Project
// <code>" and answers whether it was confirmed; the invoice locator knows no
// spot.
TEST_F(ProjectErrorFormTest, ProjectAndInvoiceLocators) {
  // The project's information window, which this folder does not link.
  RegisterStandInForm("TprojectInfoForm", 1017);
  TZylSessionUI sessieUI;
  for (int antwoord : {mrOk, mrCancel}) {
    runner.Then([&](QDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle().toStdString(), "Project F1");
      dynamic_cast<TZylBaseForm&>(dialog).SetModalResult(antwoord);
    });
    std::unique_ptr<TObject> locator = sessieUI.CreateProjectSearcher(*project);
    EXPECT_EQ(dynamic_cast<TBaseUISearcher&>(*locator).goToSpot(), antwoord == mrOk);
  }
  std::unique_ptr<TObject> factuur = sessieUI.CreateFactuurSearcher();
  EXPECT_FALSE(dynamic_cast<TBaseUISearcher&>(*factuur).goToSpot());
}

}  // namespace

namespace {

// A long error is shown whole: it wraps inside the list's width, its row as
// high as its lines, and the list scrolls only up and down.
TEST_F(ProjectErrorFormTest, EachErrorIsShownWhole) {
  project->GetCalc()->GetHoofdProjectdeel(1)->SetName(
      "Achtergevel met de kozijnen van de keuken, de bijkeuken en de schuur aan de tuinzijde");
  TErrorVisitor visitor(CheckCalculatie);
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TprojectPartErrorForm&>(dialog);
    QListWidget* lijst = form.Lijst();
    ASSERT_EQ(lijst->count(), 3);
    const int breed = lijst->viewport()->width();
    for (int i = 0; i < lijst->count(); ++i) {
      const QRect rij = lijst->visualItemRect(lijst->item(i));
      const QRect tekst = lijst->fontMetrics().boundingRect(
          QRect(0, 0, rij.width(), 10000), Qt::TextWordWrap, lijst->item(i)->text());
      EXPECT_LE(rij.right(), breed) << i;
      EXPECT_GE(rij.height(), tekst.height()) << lijst->item(i)->text().toStdString();
    }
    EXPECT_GT(lijst->visualItemRect(lijst->item(1)).height(),
              lijst->visualItemRect(lijst->item(0)).height());
    EXPECT_FALSE(lijst->horizontalScrollBar()->isVisible());
    form.SetModalResult(mrOk);
  });
  EXPECT_EQ(Toon(visitor, 0), mrOk);
}

}  // namespace
