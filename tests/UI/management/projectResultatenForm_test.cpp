// "Resultaten per project" and "Resultaten per klant" opened by name as the
// main window opens them: "Start" over the chosen period fills the rows, the
// totals and the percentage with its warning as hint; the per-customer
// window sums per customer; "Afbreken" before a project empties grid and
// totals at once in both windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>

#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/management/managementRegistratieU.h"
#include "UI/management/projectResultatenFormU.h"
#include "UI/management/tijdvakFormU.h"
#include "UI/uiTestSupport.h"
#include "classes/klantU.h"
#include "compon/SortGrid.h"
#include "voorbeeldTekst.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ResultatenFormTest : public TMainSessionTest {
 protected:
  TScriptedRunner runner;

  ResultatenFormTest() {
    TestApp();
    RegisterManagementForms();
    ZylSession().CondWarnings().SetCondWarningEnabled(19, false);
  }

  // A delivered project of 2031 with stored totals, of customer klantId.
  TProject* Project(const std::string& code, int klantId, double inkomsten, double kosten,
                    int state = 2) {
    static int resultatenProjectId = 8000;
    TProject* p = NieuwProject(code, state, "Klant " + std::to_string(klantId));
    p->SetID(resultatenProjectId++);
    p->GetKlant()->SetID(klantId);
    p->SetStartDatum(EncodeDate(2031, 3, 1));
    p->SetCalcBedrag(1, static_cast<TMoney>(inkomsten * MoneyScale));
    p->SetMeerwerkBedrag(1, false, 0);
    p->SetVerbruikBedrag(0, static_cast<TMoney>(kosten * MoneyScale));
    return p;
  }

  // Opens the named window, sets the period to 2031 and presses "Start".
  void Open(const char* naam, const std::function<void(TBaseResultatenForm&)>& na,
            const std::function<void(TBaseResultatenForm&)>& tijdensWalk = nullptr) {
    runner.Then([&](QDialog& dialog) {
      auto& form = dynamic_cast<TBaseResultatenForm&>(dialog);
      form.Tijdvak()->SetPeriode(TDateRange(EncodeDate(2031, 1, 1), EncodeDate(2031, 12, 31)));
      QTimer tikker;
      if (tijdensWalk) {
        QObject::connect(&tikker, &QTimer::timeout, [&] {
          if (form.IsBusy()) tijdensWalk(form);
        });
        tikker.start(0);
      }
      form.StartKnop()->click();
      tikker.stop();
      na(form);
      form.SetModalResult(mrOk);
    });
    EXPECT_EQ(ExecuteFormByName(naam, nullptr), mrOk);
  }
};

TEST_F(ResultatenFormTest, PerProjectRowsTotalsAndPercentageHint) {
  Project("R1", 1, 3000, 1000);
  Project("R2", 2, 100, 120);
  Project("R3", 1, 0, 0, 1);  // in execution, not archived: not counted
  Open("TProjectResultatenForm", [](TBaseResultatenForm& base) {
    auto& form = dynamic_cast<TProjectResultatenForm&>(base);
    TSortGrid* grid = form.Grid();
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(0, 1), "R1");
    EXPECT_EQ(grid->Cells(3, 1), "01-03-2031");
    EXPECT_EQ(grid->Cells(4, 1), "opbrengst");
    EXPECT_EQ(grid->Cells(5, 1), "opgeleverd");
    EXPECT_EQ(grid->Cells(6, 1), "3000,00");
    EXPECT_EQ(grid->Cells(8, 1), "2000,00");
    EXPECT_EQ(grid->Cells(9, 1), "200,0%");
    EXPECT_EQ(grid->Cells(8, 2), "-20,00");
    // 3100 over 1120: 176.79 %, no warning.
    EXPECT_EQ(form.InkomstenLabel()->text().toStdString(), "€ 3100,00");
    EXPECT_EQ(form.WinstPercLabel()->text().toStdString(), "176,79%");
    EXPECT_TRUE(form.WinstPercLabel()->toolTip().isEmpty());
    EXPECT_TRUE(form.PrintKnop()->isEnabled());
  });
}

TEST_F(ResultatenFormTest, NoProjectGivesAnUncomputablePercentage) {
  Open("TProjectResultatenForm", [](TBaseResultatenForm& base) {
    auto& form = dynamic_cast<TProjectResultatenForm&>(base);
    EXPECT_EQ(form.Grid()->GetRowObject(1), nullptr);
    EXPECT_EQ(form.WinstPercLabel()->text().toStdString(), "?");
    EXPECT_EQ(form.WinstPercLabel()->toolTip().toStdString(), "Onberekenbaar percentage");
  });
}

TEST_F(ResultatenFormTest, PerCustomerSums) {
  Project("K1", 1, 1000, 500);
  Project("K2", 2, 200, 100);
  Project("K3", 1, 500, 500);
  Open("TProjectResultatenGroupByKlantForm", [](TBaseResultatenForm& form) {
    TSortGrid* grid = form.Grid();
    ASSERT_EQ(grid->RowCount(), 3);
    const int r1 = grid->Cells(0, 1) == "Klant 1" ? 1 : 2;
    EXPECT_EQ(grid->Cells(1, r1), "2");
    EXPECT_EQ(grid->Cells(2, r1), "1500,00");
    EXPECT_EQ(grid->Cells(4, r1), "500,00");
    EXPECT_EQ(grid->Cells(5, r1), "50,0%");
    EXPECT_EQ(grid->Cells(1, 3 - r1), "1");
  });
}

// Both windows open with every column at least as wide as its header text,
// before and after "Start", also when opened again with the layout they
// stored on closing.
TEST_F(ResultatenFormTest, EveryColumnOpensAsWideAsItsHeader) {
  Project("R1", 1, 3000, 1000);
  for (const char* naam : {"TProjectResultatenForm", "TProjectResultatenGroupByKlantForm",
                           "TProjectResultatenForm", "TProjectResultatenGroupByKlantForm"}) {
    auto kolommenBreedGenoeg = [naam](TBaseResultatenForm& form) {
      QApplication::processEvents();
      TSortGrid* grid = form.Grid();
      const QFontMetrics fm(grid->font());
      for (int c = 0; c < grid->ColCount(); ++c) {
        const QString kop = QString::fromStdString(grid->Cells(c, 0));
        EXPECT_GE(grid->ColWidths(c), fm.horizontalAdvance(kop)) << naam << ": " << kop.toStdString();
      }
    };
    runner.Then([&](QDialog& dialog) {
      auto& form = dynamic_cast<TBaseResultatenForm&>(dialog);
      kolommenBreedGenoeg(form);
      form.Tijdvak()->SetPeriode(TDateRange(EncodeDate(2031, 1, 1), EncodeDate(2031, 12, 31)));
      form.StartKnop()->click();
      kolommenBreedGenoeg(form);
      form.SetModalResult(mrOk);
    });
    EXPECT_EQ(ExecuteFormByName(naam, nullptr), mrOk);
  }
}

// "Print" shows the results letter: the period line, the window's rows under
// the print's headers and, per project, the totals row.
TEST_F(ResultatenFormTest, PrintPaintsPeriodRowsAndTotalsAtTheMarker) {
  Project("R1", 1, 3000, 1000);
  Project("R2", 2, 100, 120);
  struct Geval {
    const char* venster;
    std::vector<std::string> rijen;  // texts that follow one another
  };
  for (const Geval& g :
       {Geval{"TProjectResultatenForm",
              {"Projectcode", "offerte", "winstperc", "R1", "3000,00", "2000,00", "200,0%", "R2",
               "-20,00", "3100,00", "1120,00", "1980,00", "176,79%"}},
        Geval{"TProjectResultatenGroupByKlantForm",
              {"klant", "projecten", "offerteprijzen", "kostprijzen", "Klant ", "Klant "}}}) {
    std::string tekst;
    Open(g.venster, [&](TBaseResultatenForm& form) {
      runner.Then([&](QDialog& voorbeeld) {
        tekst = VoorbeeldTekst(voorbeeld);
        SluitVoorbeeld(voorbeeld);
      });
      form.PrintKnop()->click();
    });
    SCOPED_TRACE(g.venster);
    EXPECT_THAT(tekst, Not(HasSubstr("&&X&&")));
    size_t waar = tekst.find("Periode:");
    ASSERT_NE(waar, std::string::npos) << tekst;
    EXPECT_THAT(tekst, HasSubstr("van 01-01-2031 t/m 31-12-2031"));
    for (const std::string& stuk : g.rijen) {
      const size_t volgende = tekst.find(stuk, waar + 1);
      ASSERT_NE(volgende, std::string::npos) << stuk << "\n" << tekst;
      waar = volgende;
    }
  }
}

// The chosen period comes back when the window opens again; a window
// without a remembered period starts at the current year.
TEST_F(ResultatenFormTest, ThePeriodIsRememberedPerWindow) {
  Open("TProjectResultatenForm", [](TBaseResultatenForm&) {});
  auto periodeBijOpenen = [this](const char* naam) {
    TDateRange periode;
    runner.Then([&](QDialog& dialog) {
      auto& form = dynamic_cast<TBaseResultatenForm&>(dialog);
      form.Tijdvak()->GetPeriode(periode);
      form.SetModalResult(mrOk);
    });
    ExecuteFormByName(naam, nullptr);
    return periode;
  };
  const TDateRange terug = periodeBijOpenen("TProjectResultatenForm");
  EXPECT_EQ(terug.GetBegindatum(), EncodeDate(2031, 1, 1));
  EXPECT_EQ(terug.GetEinddatum(), EncodeDate(2031, 12, 31));
  TDateRange jaar;
  jaar.SetCurrentYear();
  const TDateRange anders = periodeBijOpenen("TProjectResultatenGroupByKlantForm");
  EXPECT_EQ(anders.GetBegindatum(), jaar.GetBegindatum());
  EXPECT_EQ(anders.GetEinddatum(), jaar.GetEinddatum());
}

// An abort seen before a project frees the walker's records: both windows
// let go of their rows at once, the per-project one of its totals too.
TEST_F(ResultatenFormTest, AbortBeforeAProjectEmptiesBothWindows) {
  for (int i = 0; i < 4; ++i)
    Project("A" + std::to_string(i), i + 1, 100, 50);
  for (const char* naam : {"TProjectResultatenForm", "TProjectResultatenGroupByKlantForm"}) {
    int rondes = -1;
    Open(
        naam,
        [&](TBaseResultatenForm& form) {
          EXPECT_EQ(form.Grid()->RowCount(), 2) << naam;
          EXPECT_EQ(form.Grid()->GetRowObject(1), nullptr) << naam;
          EXPECT_TRUE(form.StartKnop()->isEnabled()) << naam;
          if (auto* p = dynamic_cast<TProjectResultatenForm*>(&form)) {
            EXPECT_TRUE(p->InkomstenLabel()->text().isEmpty());
          }
        },
        [&](TBaseResultatenForm& form) {
          if (rondes < 0 && form.Grid()->GetRowObject(1) != nullptr) rondes = 0;
          // The round after the one that follows the first project.
          if (rondes >= 0 && rondes++ == 1) form.AfbrekenKnop()->click();
        });
    EXPECT_GT(rondes, 1) << naam;
  }
}

}  // namespace
