// The main window's "Maak factuur" and "Print projecten" on a started demo
// session with the real invoice-kind chooser and list print: the kind chosen
// for a quoted project decides which invoice letter runs and for what; a
// time-and-material project is not asked; "Afbreken" runs nothing; the list
// print gets the current tab's projects in the grid's order, on the demo's
// list texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include "UI/factuur/KiesFactuurSoortFormU.h"
#include "UI/factuur/factuurRegistratieU.h"
#include "UI/main/mainFormFixture.h"
#include "UI/printpreview/printPreViewBaseFormU.h"
#include "UI/printpreview/printPreviewRegistratieU.h"
#include "UI/uiTestSupport.h"
#include "classes/briefU.h"
#include "documents/docTestApp.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The user interface while the window acts: which invoice letter ran, for
// which object, with which project current.
class TFactuurBriefRuns : public TRecordingSessionUI {
 public:
  struct TRun {
    int brief;
    TIDObject* toon;
    TProject* huidig;
    bool operator==(const TRun&) const = default;
  };
  std::vector<TRun> runs;

  int executeFactuurBrief(TIDObject& brief, int n) override {
    auto* sessie = dynamic_cast<TZylSession*>(gSessionRoles.session);
    runs.push_back({n, dynamic_cast<TBrief&>(brief).GetToonObject(),
                    sessie != nullptr ? sessie->GetHuidigProject() : nullptr});
    return mrOk;
  }
};

class MaakFactuurTest : public TMainFormTest {
 protected:
  MaakFactuurTest() {
    RegisterFactuurNummeringForms();
    RegisterPrintPreviewForms();
    RegisterDemoBrieven(brieven);
  }
  // The chooser answered with the button (nullptr: "Afbreken").
  void Kies(QRadioButton* (TKiesFactuurSoortForm::*knop)() const) {
    runner.Then([knop](QDialog& d) {
      auto& form = dynamic_cast<TKiesFactuurSoortForm&>(d);
      if (knop == nullptr) {
        QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
        return;
      }
      (form.*knop)()->click();
      QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    });
  }
  size_t Beeps() const { return brieven.CallsOf("SystemBeep").size(); }

  TFactuurBriefRuns brieven;
  TScriptedRunner runner;
};

TEST_F(MaakFactuurTest, TheKindChosenForAQuotedProjectRunsItsLetter) {
  TProject* o = NieuwProject("O1", 1);
  TFactuur& gewoon = NieuweFactuur(*o, "F", 1);
  TFactuur& regie = NieuweFactuur(*o, "F", 2, false, TRegiewerkFactuur::StaticClass());
  TMainForm& form = Form();
  form.SetCurrentTab(1);
  ASSERT_NE(form.Actie("MaakFactuur"), nullptr);
  EXPECT_EQ(form.Actie("MaakFactuur")->text(), "Maak factuur");
  struct Case {
    const char* naam;
    QRadioButton* (TKiesFactuurSoortForm::*knop)() const;
    TObject* rij;
    std::vector<TFactuurBriefRuns::TRun> verwacht;  // empty: a beep, nothing runs
  };
  const Case cases[] = {
      // On the quote: the demo's quote invoice (class 3035) for the project.
      {"offerte", &TKiesFactuurSoortForm::rbOfferte, o, {{2004, nullptr, o}}},
      // Partial: the old partial-invoice letter for the project, also with
      // an invoice row selected.
      {"deel", &TKiesFactuurSoortForm::rbDeelfactuur, &gewoon, {{2045, nullptr, o}}},
      // Time and material: its letter for the selected time-and-material
      // invoice; none for another row.
      {"regie", &TKiesFactuurSoortForm::rbRegiewerk, &regie, {{302, &regie, o}}},
      {"regie zonder regiefactuur", &TKiesFactuurSoortForm::rbRegiewerk, &gewoon, {}},
      {"regie op de projectrij", &TKiesFactuurSoortForm::rbRegiewerk, o, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.naam);
    brieven.runs.clear();
    const size_t beeps = Beeps();
    Selecteer(c.rij);
    ASSERT_TRUE(form.Actie("MaakFactuur")->isEnabled());
    Kies(c.knop);
    form.Actie("MaakFactuur")->trigger();
    EXPECT_EQ(brieven.runs, c.verwacht);
    EXPECT_EQ(Beeps() - beeps, c.verwacht.empty() ? 1u : 0u);
  }
  // "Afbreken": nothing runs, nothing beeps.
  brieven.runs.clear();
  const size_t beeps = Beeps();
  Selecteer(o);
  Kies(nullptr);
  form.Actie("MaakFactuur")->trigger();
  EXPECT_TRUE(brieven.runs.empty());
  EXPECT_EQ(Beeps(), beeps);
  EXPECT_TRUE(runner.Done());
}

TEST_F(MaakFactuurTest, ATimeAndMaterialProjectIsNotAskedAndNeedsItsInvoiceSelected) {
  TProject* r = NieuwProject("R1", 1);
  r->SetRegiewerk(true);
  TFactuur& f = NieuweFactuur(*r, "F", 1, false, TRegiewerkFactuur::StaticClass());
  TMainForm& form = Form();
  form.SetCurrentTab(1);
  // No scripted step: a dialog would fail the test.
  Selecteer(&f);
  form.Actie("MaakFactuur")->trigger();
  EXPECT_EQ(brieven.runs, (std::vector<TFactuurBriefRuns::TRun>{{302, &f, r}}));
  Selecteer(r);
  form.Actie("MaakFactuur")->trigger();
  EXPECT_EQ(brieven.runs.size(), 1u);
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(runner.Runs(), 0);
  // Without a project nothing can be invoiced.
  form.SetCurrentTab(0);
  EXPECT_FALSE(form.Actie("MaakFactuur")->isEnabled());
}

TEST_F(MaakFactuurTest, PrintProjectenPrintsTheTabsProjectsInTheGridsOrder) {
  TProject* a = NieuwProject("P1", 1, "", "Schuur");
  const std::string factuur = NieuweFactuur(*a, "F", 1).GetCode();
  NieuwProject("P2", 1, "", "Dak");
  NieuwProject("P3", 1, "", "Hek");
  NieuwProject("Q9", 0, "", "Gevel");
  TMainForm& form = Form();
  form.SetCurrentTab(1);
  form.SorteerKolom(1, 0, false);
  const std::string pdf = home / "projecten.pdf";
  std::string caption;
  runner.Then([&](QDialog& d) {
    auto& preview = dynamic_cast<TPrintPreviewBaseForm&>(d);
    caption = preview.windowTitle().toStdString();
    preview.ExportPdf(pdf);
    preview.SetModified(false);
    preview.Actie("actSluit")->trigger();
  });
  form.Actie("PrintProjecten")->trigger();
  ASSERT_TRUE(runner.Done());
  EXPECT_EQ(caption, "Printen van de projecten");
  const std::string tekst = PopplerTool("pdftotext", {QString::fromStdString(pdf), "-"});
  // The demo's page (row 1) around its line (row 5) for every project.
  EXPECT_THAT(tekst, HasSubstr("Projecten"));
  EXPECT_THAT(tekst, HasSubstr("Projectcode"));
  const size_t p3 = tekst.find("P3"), p2 = tekst.find("P2"), p1 = tekst.find("P1");
  ASSERT_NE(p3, std::string::npos) << tekst;
  ASSERT_NE(p2, std::string::npos) << tekst;
  ASSERT_NE(p1, std::string::npos) << tekst;
  EXPECT_LT(p3, p2);
  EXPECT_LT(p2, p1);
  for (const char* rest : {"Hek", "Dak", "Schuur"})
    EXPECT_THAT(tekst, HasSubstr(rest));
  // Only the tab's projects, no invoice rows, no field left.
  for (const std::string& spoor :
       {factuur, std::string("Q9"), std::string("Gevel"), std::string("prjRegels"),
        std::string("projectcode"), std::string("MERGEFIELD")})
    EXPECT_THAT(tekst, Not(HasSubstr(spoor))) << spoor;
}

}  // namespace
