// The adder's two questions: which operations are invalid and what the user
// may do about it, and overwrite-or-add with the last answer remembered.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "All/Intlist.h"
#include "UI/calc/bewerkingVragenFormsU.h"
#include "UI/calc/calcRegistratieU.h"
#include "UI/zylSessionUIu.h"
#include "UI/uiTestSupport.h"
#include "classes/systeemU.h"

namespace {

class BewerkingVragen : public ::testing::Test {
 protected:
  // The application has to exist before a test body creates its first form.
  BewerkingVragen() { TestApp(); }
  TScriptedRunner runner;
};

}  // namespace

TEST_F(BewerkingVragen, TheInvalidOperationsAreRedAndTheButtonsAnswerOneOrTwo) {
  TBewerkingList bewerkingen;
  TBewerking a(1, true), b(2, true), c(3, true);
  a.SetName("Schuren");
  b.SetName("Menien");
  c.SetName("Aflakken");
  for (TBewerking* x : {&a, &b, &c})
    bewerkingen.Add(x);
  // Answer 1 belongs to JaButton and 2 to NeeButton. Each answer gets a new form, which the
  // handler can capture by reference because it runs within ExecuteOngeldig, while the form is
  // alive.
  for (int antwoord : {1, 2}) {
    TOngeldigeBewerkingenForm form;
    runner.Then([&](QDialog&) {
      EXPECT_EQ(form.windowTitle().toStdString(), "Ongeldige bewerkingen");
      ASSERT_EQ(form.Lijst()->count(), 3);
      EXPECT_EQ(form.Lijst()->item(1)->text().toStdString(), "Menien");
      // The list of invalid operations holds positions counted from zero, not ids: TIntList{1}
      // colours the second row, "Menien", whose id is 2. The valid row 0 keeps no background brush
      // at all.
      EXPECT_EQ(form.Lijst()->item(1)->background().color(), QColor(Qt::red));
      EXPECT_EQ(form.Lijst()->item(1)->foreground().color(), QColor(Qt::white));
      EXPECT_EQ(form.Lijst()->item(0)->background().style(), Qt::NoBrush);
      EXPECT_EQ(form.JaButton()->text().toStdString(), "OK");
      (antwoord == 1 ? form.JaButton() : form.NeeButton())->click();
    });
    EXPECT_EQ(form.ExecuteOngeldig(bewerkingen, TIntList{1}, nullptr, true), antwoord);
  }
}

TEST_F(BewerkingVragen, TheExplanationNamesTheBuildingPartAndTheButtonToPress) {
  const std::string systeem = TOngeldigeBewerkingenForm::Uitleg("Kozijn", true);
  // The first 85 characters are the opening sentence of 75, with the building part filled in, and
  // the first ten of the next one.
  EXPECT_EQ(systeem.substr(0, 85),
            "De onderstaande rode bewerkingen zijn niet mogelijk op het bouwdeel Kozijn.Deze ongel");
  EXPECT_NE(systeem.find("Hierdoor kan het gekozen systeem onvolledig worden! Er zijn 2 "
                         "mogelijkheden:\r\n\r\n1. Het programma gebruikt alleen de geldige "
                         "bewerkingen (Kies Ok)\r\n2. Het"),
            std::string::npos);
  // With false the text speaks of removal and names the buttons Ja and Afbreken, where the text
  // for true says Ok.
  const std::string los = TOngeldigeBewerkingenForm::Uitleg("Kozijn", false);
  EXPECT_NE(los.find("verwijderd worden. Er zijn nu 2 mogelijkheden:"), std::string::npos);
  EXPECT_NE(los.find("(Kies Ja)\r\n2. Het programma gebruikt geen enkele bewerking (Kies "
                     "Afbreken)."),
            std::string::npos);
}

TEST_F(BewerkingVragen, TheOverwriteQuestionRemembersTheLastAnswer) {
  TSysteem systeem;
  systeem.SetCode("N01");
  // A system is named by its code in the title. Without one, the flag chooses between the two
  // general questions.
  EXPECT_EQ(TAskBewerkingenCopyForm::Titel(&systeem, false),
            "Al toegepast stysteem N01 overschrijven");
  EXPECT_EQ(TAskBewerkingenCopyForm::Titel(nullptr, true), "Er staan al bewerkingen. Wat doen?");
  EXPECT_EQ(TAskBewerkingenCopyForm::Titel(nullptr, false), "overschrijven?");

  {  // First use: nothing checked, so Ok waits for a choice.
    // The answer is remembered outside the form, since each block makes a new one. This block
    // therefore needs a start where the question has not been answered yet.
    TAskBewerkingenCopyForm form;
    runner.Then([&](QDialog&) {
      EXPECT_FALSE(form.OverschrijfButton()->isChecked());
      EXPECT_FALSE(form.VoegToeButton()->isChecked());
      EXPECT_FALSE(form.OkButton()->isEnabled());
      form.VoegToeButton()->click();
      EXPECT_TRUE(form.OkButton()->isEnabled());
      form.OkButton()->click();
    });
    // Adding answers 1 and overwriting 0.
    EXPECT_EQ(form.ExecuteKopie(0, &systeem, false), 1);
  }
  {  // The last answer is checked: Ok at once. Afbreken answers 2.
    TAskBewerkingenCopyForm form;
    runner.Then([&](QDialog&) {
      EXPECT_TRUE(form.VoegToeButton()->isChecked());
      form.OverschrijfButton()->click();
      form.OkButton()->click();
    });
    EXPECT_EQ(form.ExecuteKopie(0, nullptr, false), 0);
    // The same form is run a second time, so its checked button must be set anew at each run: it
    // now shows the overwrite chosen just before, not the add it opened with.
    runner.Then([&](QDialog&) {
      EXPECT_TRUE(form.OverschrijfButton()->isChecked());
      form.CancelButton()->click();
    });
    EXPECT_EQ(form.ExecuteKopie(0, nullptr, false), 2);
  }
}

TEST_F(BewerkingVragen, TheSessionsUserInterfaceAsksThemByName) {
  // The session's user interface finds its dialogs through the form registry, so the forms are
  // registered before it is asked anything.
  RegisterCalcForms();
  TZylSessionUI ui;
  TSysteem systeem;
  systeem.SetCode("O02");
  runner.Then([](QDialog& dialoog) {
    EXPECT_EQ(dialoog.windowTitle().toStdString(), "Al toegepast stysteem O02 overschrijven");
    // The form is made inside the call and reaches the test only as a QDialog. The reference cast
    // throws if another dialog opened.
    auto& form = dynamic_cast<TAskBewerkingenCopyForm&>(dialoog);
    // Chosen explicitly, because which button is checked at the start depends on the answers given
    // by earlier tests.
    form.OverschrijfButton()->click();
    form.OkButton()->click();
  });
  EXPECT_EQ(ui.VraagBewerkingenKopie(0, &systeem, 0), 0);

  TBewerkingList bewerkingen;
  TBewerking a(1, true);
  a.SetName("Menien");
  bewerkingen.Add(&a);
  TIntList ongeldig{0};
  runner.Then([](QDialog& dialoog) {
    auto& form = dynamic_cast<TOngeldigeBewerkingenForm&>(dialoog);
    EXPECT_EQ(form.Lijst()->item(0)->background().color(), QColor(Qt::red));
    form.NeeButton()->click();
  });
  // The answers come through unchanged: NeeButton gives 2 here, as it does when the form is run
  // directly.
  EXPECT_EQ(ui.ShowOngeldigeBewerkingen(bewerkingen, nullptr, &ongeldig, false), 2);
}
