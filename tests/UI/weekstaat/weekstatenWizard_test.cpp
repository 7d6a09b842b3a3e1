// The time-sheet wizard on a started demo session with stored staff hours
// around New Year: a period without hours is refused and asked again, the
// staff and the subtotal kind are chosen, and the week statement's PDF shows
// the weeks with their own dates, the rows, the subtotal and the total. With
// one staff member the staff step is skipped and "Vorige" in the subtotal
// step goes back to the period.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "All/widgets/zylControls.h"
#include "DataAccess/kluisData.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/printpreview/printPreviewRegistratieU.h"
#include "UI/stamgegevensStappen.h"
#include "UI/weekstaat/baseDatumRangeFormU.h"
#include "UI/weekstaat/printPrevWeekstaatFormU.h"
#include "UI/weekstaat/weekstaatRegistratieU.h"
#include "UI/weekstaat/weekstaatStappenU.h"
#include "UI/weekstaat/weekstatenWizardU.h"
#include "UI/wizardStarterRunner.h"
#include "classes/orders.h"
#include "classes/verbruikU.h"
#include "documents/docTestApp.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class WeekstatenWizard : public TMainSessionTest {
 protected:
  WeekstatenWizard() {
    TestApp();
    RegisterPrintPreviewForms();
    RegisterWeekstaatForms();
    project = NieuwProject("P-2025", 1, "de Bakker", "Schilderwerk woning");
    project->savenew();
  }
  Tpersoneel* Lid(const std::string& naam, const std::string& sofi = "") {
    auto p = std::make_unique<Tpersoneel>(-1, true);
    p->SetName(naam);
    p->SetSofinummer(sofi);
    p->savenew();
    p->SetNeedsSaving(false);
    Tpersoneel* raw = p.release();
    ZylSession().AddPersoneel(raw);
    return raw;
  }
  void Uren(Tpersoneel* lid, double minuten, TDateTime datum) {
    BoekUren(*project, lid, minuten, datum);
  }
  void KiesPeriode(TDateTime van, TDateTime tot) { runner.Then(DatumPeriode(van, tot)); }

  TProject* project = nullptr;
  TScriptedRunner runner;
};

TEST_F(WeekstatenWizard, WeekStatementsAroundNewYearToPdf) {
  Tpersoneel* jan = Lid("Jansen", "123456782");
  Tpersoneel* piet = Lid("Pietersen");
  Uren(jan, 120, EncodeDate(2025, 12, 22));  // week 52 of 2025
  Uren(jan, 90, EncodeDate(2025, 12, 29));   // week 1 of 2026
  Uren(jan, 30, EncodeDate(2026, 1, 2));     // week 1 of 2026, merged
  Uren(piet, 60, EncodeDate(2025, 12, 31));  // week 1 of 2026
  Uren(piet, 45, EncodeDate(2025, 12, 23));  // week 52 of 2025

  // The years of the booked hours; a past year has 53 weeks.
  runner.Then([](QDialog& d) {
    auto& stap = dynamic_cast<TDatumRangeWizardForm&>(d);
    ASSERT_EQ(stap.cbJaren->count(), 2);
    EXPECT_EQ(stap.cbJaren->itemText(0).toStdString(), "2025");
    stap.cbJaren->setCurrentIndex(0);
    EXPECT_EQ(stap.cbmWeekNrs->count(), 53);
    // First a period without hours: refused, the step comes again.
    stap.rbData->setChecked(true);
    SetDateSilently(stap.dtpStart, EncodeDate(2024, 3, 1));
    SetDateSilently(stap.dtpEnd, EncodeDate(2024, 3, 31));
    stap.actNextExecute();
  });
  KiesPeriode(EncodeDate(2025, 12, 22), EncodeDate(2026, 1, 4));
  runner.Then([](QDialog& d) {
    auto& stap = dynamic_cast<TKiesPersoneelWizardForm&>(d);
    EXPECT_EQ(stap.lbLeft->count(), 2);
    EXPECT_FALSE(stap.actNext->isEnabled());
    stap.btnAllRightClick();
    EXPECT_TRUE(stap.actNext->isEnabled());
    stap.actNext->trigger();
  });
  runner.Then([](QDialog& d) {
    auto& stap = dynamic_cast<TkiesTijdVakWizardForm&>(d);
    // Thirteen days over two months: every kind, per week checked.
    ASSERT_EQ(stap.Keuzes().size(), 3u);
    EXPECT_EQ(stap.Keuzes()[1]->text().toStdString(), "subtotaal per week");
    EXPECT_EQ(stap.ChosenKind(), 1);
    BasisActie(stap, "actNext")->trigger();
  });
  const std::string pdf = home / "weekstaten.pdf";
  runner.Then([&](QDialog& d) {
    auto& staat = dynamic_cast<TprintPrevWeekstaatWeekForm&>(d);
    EXPECT_EQ(staat.windowTitle().toStdString(), "Weekstaat");
    staat.ExportPdf(pdf);
    staat.SetModified(false);
    staat.Actie("actSluit")->trigger();
  });
  TWeekstatenwizard wizard;
  EXPECT_EQ(wizard.Execute(), 1);
  ASSERT_TRUE(runner.Done());
  EXPECT_TRUE(wizard.Finished());
  EXPECT_THAT(ui->CallsOf("ShowMessage"),
              Contains("Er zijn voor deze periode geen gewerkte uren bijgehouden"));
  EXPECT_EQ(wizard.GekozenPersoneel().Count(), 2);
  EXPECT_EQ(wizard.Groep().Count(), 4);

  const std::string tekst = PopplerTool("pdftotext", {QString::fromStdString(pdf), "-"});
  SCOPED_TRACE(tekst);
  EXPECT_THAT(tekst, HasSubstr("Gewerkt per week"));
  const size_t week52 = tekst.find("Week 52");
  const size_t week1 = tekst.find("Week 1");
  ASSERT_NE(week52, std::string::npos);
  ASSERT_NE(week1, std::string::npos);
  EXPECT_LT(week52, week1);
  EXPECT_THAT(tekst, HasSubstr("(22-12-2025 - 28-12-2025)"));
  EXPECT_THAT(tekst, HasSubstr("(29-12-2025 - 04-01-2026)"));
  EXPECT_THAT(tekst, HasSubstr("Jansen (123456782)"));
  EXPECT_THAT(tekst, HasSubstr("Pietersen"));
  EXPECT_THAT(tekst, HasSubstr("P-2025"));
  EXPECT_THAT(tekst, HasSubstr("de Bakker"));
  // Jan's two hours in week 52, his two in week 1 merged, Piet's hours.
  EXPECT_THAT(tekst, HasSubstr("2:00"));
  EXPECT_THAT(tekst, HasSubstr("0:45"));
  EXPECT_THAT(tekst, HasSubstr("Totaal"));
  EXPECT_THAT(tekst, HasSubstr("5:45"));
  EXPECT_THAT(tekst, Not(HasSubstr("#!!!!#")));
}

TEST_F(WeekstatenWizard, OneMemberSkipsTheStaffStepAndBackLeadsToThePeriod) {
  Tpersoneel* jan = Lid("Jansen");
  Uren(jan, 60, EncodeDate(2026, 3, 9));
  // Monday to Wednesday of one week: none only.
  KiesPeriode(EncodeDate(2026, 3, 9), EncodeDate(2026, 3, 11));
  runner.Then([](QDialog& d) {
    auto& stap = dynamic_cast<TkiesTijdVakWizardForm&>(d);
    ASSERT_EQ(stap.Keuzes().size(), 1u);
    EXPECT_EQ(stap.Keuzes()[0]->text().toStdString(), "geen subtotalen");
    BasisActie(stap, "actPrev")->trigger();
  });
  runner.Then([](QDialog& d) {
    auto& stap = dynamic_cast<TDatumRangeWizardForm&>(d);
    BasisActie(stap, "actCancel")->trigger();
  });
  TWeekstatenwizard wizard;
  EXPECT_EQ(wizard.Execute(), 1);
  EXPECT_TRUE(runner.Done());
  EXPECT_FALSE(wizard.Finished());
  EXPECT_EQ(wizard.GekozenPersoneel().Count(), 1);
  EXPECT_EQ(wizard.ToegestaneSoorten(), 1);
  EXPECT_EQ(wizard.FormCount(), 1);
}

TEST_F(WeekstatenWizard, WithoutStaffTheWizardDoesNotStart) {
  TWeekstatenwizard wizard;
  EXPECT_EQ(wizard.Execute(), 1);
  EXPECT_EQ(runner.Runs(), 0);
  ASSERT_EQ(ui->CallsOf("ShowMessage").size(), 1u);
  EXPECT_EQ(ui->CallsOf("ShowMessage")[0], "Er is geen personeel om een overzicht te kunnen maken");
}

TEST_F(WeekstatenWizard, OpenedByNameItsStarterIsNeverSeenAndEndsWithTheWizard) {
  Uren(Lid("Jansen"), 60, EncodeDate(2026, 3, 9));
  TEchteStarterRunner echt(runner);
  runner.Then([](QDialog& d) {
    BasisActie(dynamic_cast<TDatumRangeWizardForm&>(d), "actCancel")->trigger();
  });
  std::unique_ptr<TZylBaseForm> starter =
      CreateFormOfClass(FindFormClassByName("TWeekstatenwizard"), nullptr);
  EXPECT_EQ(starter->ShowModal(), 1);
  EXPECT_TRUE(runner.Done());
  EXPECT_FALSE(echt.StarterOnScreen());
  EXPECT_FALSE(starter->isVisible());
}

}  // namespace
