// "Open staande uren" opened by name as the main window opens it: the walk
// on first activation fills the rows and the totals, refused projects in
// execution land in the selection info; "Afbreken" during the walk empties
// grid and totals at once; closing during the walk aborts it and closes once
// the walker returned.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include <QTimer>

#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/management/managementRegistratieU.h"
#include "UI/management/prjOverzUrenTeDoenFormU.h"
#include "UI/management/projectenSelectieInfoFormU.h"
#include "UI/uiTestSupport.h"
#include "classes/orders.h"
#include "classes/verbruikU.h"
#include "compon/SortGrid.h"
#include "voorbeeldTekst.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class UrenTeDoenFormTest : public TMainSessionTest {
 protected:
  TScriptedRunner runner;

  UrenTeDoenFormTest() {
    TestApp();
    RegisterManagementForms();
  }

  // A project of the session with an id of its own and hours worked.
  TProject* Project(const std::string& code, int state, double minuten, TDateTime uitvoer,
                    bool regie = false) {
    static int urenFormProjectId = 7000;
    TProject* p = NieuwProject(code, state, "Klant " + code);
    p->SetID(urenFormProjectId++);
    p->SetUitvoerDatum(uitvoer);
    if (regie) p->SetRegiewerk(true);
    if (minuten > 0) {
      auto* v = new TVerbruikPersoneel();
      v->SetTijd(minuten);
      v->SetDatum(EncodeDate(2026, 3, 2));
      p->GetOrder()->AddVerbruik(v, false);
    }
    return p;
  }

  int Open(TScriptedRunner::TStep step,
           const std::function<void(TprjOverzUrenTeDoenForm&)>& tijdensWalk = nullptr) {
    runner.Then(std::move(step));
    std::unique_ptr<TZylBaseForm> form =
        CreateFormOfClass(FindFormClassByName("TprjOverzUrenTeDoenForm"), nullptr);
    auto& uren = dynamic_cast<TprjOverzUrenTeDoenForm&>(*form);
    // Fires once per round of events; the walk runs them between projects.
    QTimer tikker;
    if (tijdensWalk) {
      QObject::connect(&tikker, &QTimer::timeout, [&] {
        if (uren.Walker() != nullptr && uren.Walker()->IsBusy()) tijdensWalk(uren);
      });
      tikker.start(0);
    }
    return uren.Execute();
  }
};

TEST_F(UrenTeDoenFormTest, WalkFillsRowsTotalsAndSelectionInfo) {
  Project("U2", 1, 30, EncodeDate(2026, 6, 1));
  Project("U1", 1, 90, EncodeDate(2026, 5, 1));
  Project("O1", 0, 0, EncodeDate(2026, 4, 1));
  Project("R1", 1, 0, EncodeDate(2026, 4, 1), true);
  const int result = Open([](QDialog& dialog) {
    auto& form = dynamic_cast<TprjOverzUrenTeDoenForm&>(dialog);
    TSortGrid* grid = form.Grid();
    ASSERT_EQ(grid->RowCount(), 3);      // header and the two accepted projects
    EXPECT_EQ(grid->Cells(0, 1), "U1");  // earliest execution day first
    EXPECT_EQ(grid->Cells(0, 2), "U2");
    EXPECT_EQ(grid->Cells(2, 1), "Klant U1");
    EXPECT_EQ(grid->Cells(3, 1), "01-05-2026");
    EXPECT_EQ(grid->Cells(5, 1), "1:30");
    // Nothing calculated: nothing of the worked hours counts.
    EXPECT_EQ(form.GewerktLabel()->text().toStdString(), "0:00");
    EXPECT_EQ(form.NogTeWerkenLabel()->text().toStdString(), "0:00");
    // Only the refused project in execution, not the quotation.
    TSortGrid* info = form.SelectieInfo()->Grid();
    EXPECT_EQ(info->Cells(0, 1), "R1");
    EXPECT_EQ(info->Cells(4, 1), " is regiewerk. De hoeveelheid uren is daarom onbekend.");
    EXPECT_EQ(info->RowCount(), 2);
    EXPECT_TRUE(form.PrintKnop()->isEnabled());
    EXPECT_FALSE(form.AfbrekenKnop()->isEnabled());
    form.SetModalResult(mrOk);
  });
  EXPECT_EQ(result, mrOk);
}

// "Print" shows the management letter with the rows in the grid's order
// at its marker, under the two-line header.
TEST_F(UrenTeDoenFormTest, PrintPaintsTheRowsAtTheLettersMarker) {
  Project("U2", 1, 30, EncodeDate(2026, 6, 1));
  Project("U1", 1, 90, EncodeDate(2026, 5, 1));
  std::string tekst;
  std::string titel;
  Open([&](QDialog& dialog) {
    auto& form = dynamic_cast<TprjOverzUrenTeDoenForm&>(dialog);
    runner.Then([&](QDialog& voorbeeld) {
      tekst = VoorbeeldTekst(voorbeeld);
      titel = voorbeeld.windowTitle().toStdString();
      EXPECT_EQ(QApplication::overrideCursor(), nullptr);
      SluitVoorbeeld(voorbeeld);
    });
    form.PrintKnop()->click();
    form.SetModalResult(mrOk);
  });
  EXPECT_EQ(titel, "Open staande uren");
  EXPECT_THAT(tekst, HasSubstr("Open staande uren"));
  EXPECT_THAT(tekst, Not(HasSubstr("$++++$")));
  const size_t kop = tekst.find("uitvoer");
  const size_t tweedeKop = tekst.find("(calc.)");
  const size_t u1 = tekst.find("U1\t");
  const size_t u2 = tekst.find("U2\t");
  ASSERT_NE(kop, std::string::npos) << tekst;
  ASSERT_NE(u1, std::string::npos) << tekst;
  ASSERT_NE(u2, std::string::npos) << tekst;
  EXPECT_LT(kop, tweedeKop);
  EXPECT_LT(tweedeKop, u1);
  EXPECT_LT(u1, u2);  // earliest execution day first, as in the grid
  // Code, description, customer, execution day and the three hour texts.
  const std::string rij = tekst.substr(u1, tekst.find('\n', u1) - u1);
  EXPECT_THAT(rij, HasSubstr("Klant U1"));
  EXPECT_THAT(rij, HasSubstr("01-05-2026"));
  EXPECT_THAT(rij, HasSubstr("1:30"));
}

// Events are processed after each project and before the next. An abort
// seen after a project ends the walk with its rows and totals; one seen
// before a project frees the records, and the window empties grid and
// totals at once.
TEST_F(UrenTeDoenFormTest, AbortAfterOrBeforeAProject) {
  for (int i = 0; i < 4; ++i)
    Project("A" + std::to_string(i), 1, 60, EncodeDate(2026, 5, 1 + i));
  struct Geval {
    int wachtRondes;  // rounds of events after the first row appeared
    int rijen;
    bool rijObject;
  };
  for (const Geval g : {Geval{0, 2, true}, Geval{1, 2, false}}) {
    int rondes = -1;
    const int result = Open(
        [&](QDialog& dialog) {
          auto& form = dynamic_cast<TprjOverzUrenTeDoenForm&>(dialog);
          EXPECT_EQ(form.Grid()->RowCount(), g.rijen) << g.wachtRondes;
          EXPECT_EQ(form.Grid()->GetRowObject(1) != nullptr, g.rijObject) << g.wachtRondes;
          EXPECT_EQ(form.Grid()->Cells(0, 1), g.rijObject ? "A0" : "") << g.wachtRondes;
          EXPECT_FALSE(form.Walker()->IsBusy());
          EXPECT_TRUE(form.SelectieInfoKnop()->isEnabled());
          form.SetModalResult(mrOk);
        },
        [&](TprjOverzUrenTeDoenForm& form) {
          if (rondes < 0 && form.Grid()->GetRowObject(1) != nullptr) rondes = 0;
          if (rondes >= 0 && rondes++ == g.wachtRondes) {
            EXPECT_TRUE(form.AfbrekenKnop()->isEnabled());
            form.AfbrekenKnop()->click();
          }
        });
    EXPECT_GT(rondes, g.wachtRondes);
    EXPECT_EQ(result, mrOk);
  }
}

TEST_F(UrenTeDoenFormTest, ClosingDuringTheWalkClosesOnceTheWalkerReturned) {
  for (int i = 0; i < 3; ++i)
    Project("C" + std::to_string(i), 1, 60, EncodeDate(2026, 5, 1 + i));
  bool gesloten = false;
  const int result = Open(
      [&](QDialog& dialog) {
        // Already closed by the time the walk ended.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(gesloten);
      },
      [&](TprjOverzUrenTeDoenForm& form) {
        if (!gesloten) {
          gesloten = true;
          form.close();
          // Still open while the walker runs.
          EXPECT_TRUE(form.isVisible());
        }
      });
  EXPECT_EQ(result, mrCancel);
}

}  // namespace
