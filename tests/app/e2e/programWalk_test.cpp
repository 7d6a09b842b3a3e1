// A new user's walk through the program, in process: what the walk found
// wrong, each driven through the real windows. An error of the data layer in
// an action is shown with its code and the program goes on with the input
// kept; a measurement mended from the project check's error list is stored
// once and shows in the calculation's totals at once; an invoice an older
// letter printed is known to the invoice windows and asked about before a
// new one, none is made while another workstation edits the project, and
// the older partial invoice bills the share asked; the notice on
// rounding minutes shows its text and stays away once ticked off, also after
// the program's own close-down and a new start; the table check of
// "Onderhoud" shows the hourglass while it runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <string>

#include "All/widgets/zylControls.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/projectSlotU.h"
#include "UI/baseForms/warnFormU.h"
#include "UI/calc/calcFormU.h"
#include "UI/factuur/KiesFactuurSoortFormU.h"
#include "UI/factuur/StartFactuurNumberingU.h"
#include "UI/factuur/deelFacturenFormU.h"
#include "UI/kies/kiesSysteemBewerkingU.h"
#include "UI/management/projectPartErrorFormU.h"
#include "UI/printpreview/vraagDeelFactuurFormU.h"
#include "UI/quick/sigarendoosCalcFormU.h"
#include "UI/regel/bewerkingenFormU.h"
#include "UI/regel/meetstaatFormU.h"
#include "classes/bouwdeelU.h"
#include "classes/btwU.h"
#include "classes/calcU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/meetstaatU.h"
#include "classes/projectdeelU.h"
#include "kluis/kluisError.h"
#include "platform/osInfo.h"
#include "previewStep.h"
#include "programRun.h"

namespace {

class ProgramWalk : public TProgramTest {
 protected:
  void MeasurementMendedFromTheErrorList(bool inDeCalculatie);
};

// The measurement typed as the user does: 400 by 260 in the columns'
// centimetres; Return in the last cell adds a row, where, when asked, a
// side light 100 wide is typed without its height; then "Sluit", which
// takes the row Return added away when nothing was typed in it.
TStep Meet400Bij260(bool zijlicht) {
  return [zijlicht](QDialog& d) {
    auto& meetstaat = As<TOfferteRegelForm>(d);
    TSortGrid* grid = meetstaat.Grid();
    Events();
    ASSERT_NE(grid->Cells(2, 0).find("(cm)"), std::string::npos) << grid->Cells(2, 0);
    for (const auto& [col, waarde] : {std::pair{2, "400"}, std::pair{4, "260"}}) {
      KlikCel(grid, col, 1);
      Typ(QString::fromLatin1(waarde));
      Toets(Qt::Key_Return);
    }
    EXPECT_EQ(meetstaat.Regel()->ConcrBouwdeelCount(), 2) << "Return added no row";
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(meetstaat.lblTotAantal->text().toStdString(), "1");  // the new row counts not
    if (zijlicht) {
      Typ("Zijlicht");
      Toets(Qt::Key_Tab);
      Toets(Qt::Key_Tab);
      Typ("100");
      Toets(Qt::Key_Tab);
    }
    meetstaat.Actie("Sluit")->trigger();
    EXPECT_EQ(meetstaat.Regel()->ConcrBouwdeelCount(), zijlicht ? 2 : 1);
  };
}

// The calculation's first opening made into a priced line: a building part
// measured 400 by 260 (and, when asked, a side light without height), the
// rounding notice read, the first system offered put on it.
void RegelMetSysteem(TPainter& painter, TProjectDeelRegel*& regel, bool zijlicht,
                     std::function<void(TcalcForm&)> verder = {}) {
  painter.Then(Ja("Indeling van het project maken"));
  painter.Then(NieuweRegel(regel, [&regel, verder](TcalcForm& calc) {
    calc.Actie("Meetstaat")->trigger();
    Events();
    calc.SelecteerRijObject(regel);
    calc.UpdateActions();
    calc.Actie("SystemenBewerkingen")->trigger();
    Events();
    if (verder) verder(calc);
  }));
  painter.Then(Meet400Bij260(zijlicht));
  painter.Then(Read("Afronden van minuten"));
  painter.Then([](QDialog& d) {
    auto& bewerkingen = As<TBewerkingenSystemenForm>(d);
    bewerkingen.VoegSysteemToe();
    Events();
    bewerkingen.SetModalResult(mrOk);
  });
  painter.Then([](QDialog& d) {
    auto& kies = As<TKiesSysteemForm>(d);
    ASSERT_GT(kies.Grid()->RowCount(), 1);
    kies.Grid()->SetRow(1);
    kies.btnKies->click();
  });
}

// The area of the line's measurements in m2 (four implied decimals).
TMoney Oppervlakte(TProjectDeelRegel& regel) {
  TMoney som = 0;
  for (int i = 0; i < regel.ConcrBouwdeelCount(); ++i) {
    bool heeftOmtrek = false, heeftOppervlakte = false;
    TMoney oppervlakte = 0, omtrek = 0;
    OmtrekEnOppervlakte(*regel.GetConcrBouwdeel(i), true, heeftOmtrek, oppervlakte, omtrek,
                        heeftOppervlakte);
    som += oppervlakte;
  }
  return som;
}

// An installation whose maker data names no update address: asked by hand
// for an update, the program says so instead of asking an empty address.
TEST_F(ProgramWalk, AnUpdateCheckByHandWithoutAnAddressSaysSo) {
  FirstStart(painter);
  RunProgram([&](TMainForm& main) {
    std::string melding;
    painter.Then(LeesMelding(melding));
    Trigger(main, "actCheckUpdates");
    ASSERT_TRUE(painter.Done());
    EXPECT_EQ(melding,
              "Voor deze installatie is geen internetadres ingesteld waar het programma naar "
              "updates kan zoeken.");
    EXPECT_FALSE(main.UpdateLoopt());
    Trigger(main, "Afsluiten");
  });
}

// "Onderhoud" checks and repairs every table: the hourglass stands over the
// program for as long as the check runs, and the pointer is back after it.
TEST_F(ProgramWalk, TheTableCheckOfOnderhoudShowsTheHourglassWhileItRuns) {
  FirstStart(painter);
  RunProgram([&](TMainForm& main) {
    // The check lets the events run at each table; each time the pointer is
    // looked at.
    std::vector<int> seen;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&seen] {
      const QCursor* pointer = QApplication::overrideCursor();
      seen.push_back(pointer != nullptr ? int(pointer->shape()) : -1);
    });
    look.start();
    Trigger(main, "Onderhoud");
    look.stop();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), int(Qt::WaitCursor)), int(seen.size()));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    Trigger(main, "Afsluiten");
  });
}

TEST_F(ProgramWalk, AFailureOfTheDataLayerInAnActionIsShownAndTheProgramGoesOn) {
  FirstStart(painter);
  std::string code;
  RunProgram([&](TMainForm& main) {
    TProject* project = NewProject(main, painter, "Bouwbedrijf Aalders", "Kozijnen");
    ASSERT_NE(project, nullptr);
    code = project->GetCode();
    // Another seat holds the projects' table from now on.
    TKluisWriteFault vorige = SetKluisWriteFault([](const std::string& tabel) {
      if (tabel == "project") RaiseTableError(KLUIS_LOCKED, tabel);
    });
    painter.Then([](QDialog& d) {
      auto& info = As<TprojectInfoForm>(d);
      Events();
      QTest::mouseClick(info.edOmschrijving, Qt::LeftButton);
      QTest::keyClick(info.edOmschrijving, Qt::Key_End);
      QTest::keyClicks(info.edOmschrijving, " en deuren");
      QTest::mouseClick(info.btnSluit, Qt::LeftButton);
    });
    std::string melding;
    painter.Then(LeesMelding(melding));
    Trigger(main, "actToonProjectInfo");
    ASSERT_TRUE(painter.Done());
    EXPECT_NE(melding.find("Kan record met id"), std::string::npos) << melding;
    EXPECT_NE(melding.find("Foutcode: 10241"), std::string::npos) << melding;
    // The program goes on with what was typed.
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.IsClosed());
    EXPECT_EQ(project->GetOmschrijving(), "Kozijnen en deuren");
    EXPECT_EQ(main.GeselecteerdProject(), project);
    // The seat lets go; the program's own close-down stores it.
    SetKluisWriteFault(vorige);
    Trigger(main, "Afsluiten");
    EXPECT_TRUE(main.IsClosed());
  });
  RunProgram([&](TMainForm& main) {
    TProject* project = ZylSession().FindProjectByCode(code);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetOmschrijving(), "Kozijnen en deuren");
    Trigger(main, "Afsluiten");
  });
}

// The item of the window's menus under the menu of that title.
QAction* MenuItem(QWidget& window, const QString& menuTitle, const QString& item) {
  for (QMenu* menu : window.findChildren<QMenu*>())
    if (menu->title().remove(QLatin1Char('&')) == menuTitle)
      for (QAction* a : menu->actions())
        if (a->text().remove(QLatin1Char('&')) == item) return a;
  return nullptr;
}

// The project check's error list, met when the quotation is printed: its
// line on the side light names the building part, the project part and the
// row; a double click on it opens the measurement at the missing height,
// where 80 is typed; both windows closed.
void MendFromTheErrorList(TPainter& painter, std::vector<std::string>& fouten) {
  painter.Then([&fouten](QDialog& d) {
    auto& lijst = As<TprojectPartErrorForm>(d);
    Events();
    QListWidget* l = lijst.Lijst();
    int hoogte = -1;
    for (int i = 0; i < l->count(); ++i) {
      fouten.push_back(l->item(i)->text().toStdString());
      if (fouten.back().find("'Zijlicht'") != std::string::npos) hoogte = i;
    }
    ASSERT_GE(hoogte, 0);
    EXPECT_NE(fouten[hoogte].find("Bij het bouwdeel '"), std::string::npos) << fouten[hoogte];
    EXPECT_NE(fouten[hoogte].find(" van projectdeel "), std::string::npos) << fouten[hoogte];
    EXPECT_NE(fouten[hoogte].find("bij de afmeting 'hoogte' een vreemde waarde : 0,00"),
              std::string::npos)
        << fouten[hoogte];
    const QPoint op = l->visualItemRect(l->item(hoogte)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, op);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, op);
    Events();
    if (lijst.isVisible()) lijst.CancelAction()->trigger();
  });
  painter.Then([](QDialog& d) {
    auto& meetstaat = As<TOfferteRegelForm>(d);
    Events();
    TSortGrid* grid = meetstaat.Grid();
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Cells(0, grid->Row()), "Zijlicht");
    Typ("80");
    Toets(Qt::Key_Return);
    meetstaat.Actie("Sluit")->trigger();
  });
}

// The quotation printed from the calculation's own menu while it is open, or
// from the main window's print menu once it is closed; either way the mend
// from the error list leaves the rows of 400 by 260 and 100 by 80, each
// once, in the calculation, in the letter and on disk.
void ProgramWalk::MeasurementMendedFromTheErrorList(bool inDeCalculatie) {
  FirstStart(painter);
  std::string code;
  RunProgram([&](TMainForm& main) {
    TProject* project = NewProject(main, painter, "Verfhuis Jansen", "Voorgevel");
    ASSERT_NE(project, nullptr);
    code = project->GetCode();
    TProjectDeelRegel* regel = nullptr;
    std::vector<std::string> fouten;
    const std::string eerste = home / "offerte-met-fout.pdf";
    // Measured with a side light whose height is missing.
    RegelMetSysteem(painter, regel, true, [&](TcalcForm& calc) {
      ASSERT_EQ(regel->ConcrBouwdeelCount(), 2);
      if (!inDeCalculatie) return;
      QAction* offerte = MenuItem(calc, "Offertes", "Offerte");
      ASSERT_NE(offerte, nullptr);
      offerte->trigger();
      Events();
    });
    if (inDeCalculatie) {
      MendFromTheErrorList(painter, fouten);
      // The quotation goes on once the list is closed.
      painter.Then(AnswerShowVat(true));
      painter.Then(ExportPreviewAndClose(eerste));
    }
    Trigger(main, "OpenOfferteAct");
    ASSERT_TRUE(painter.Done()) << (fouten.empty() ? "" : fouten.front());
    if (!inDeCalculatie) {
      MendFromTheErrorList(painter, fouten);
      painter.Then(AnswerShowVat(true));
      painter.Then(ExportPreviewAndClose(eerste));
      SelectRow(main, project);
      Print(main, {"Calculatie", "Offertes", "Offerte"});
      ASSERT_TRUE(painter.Done()) << (fouten.empty() ? "" : fouten.front());
    }
    EXPECT_FALSE(fouten.empty());
    EXPECT_EQ(ReadPdf(eerste).find("22,40"), std::string::npos);
    // The calculation as the main window holds it.
    regel = dynamic_cast<TProjectDeelRegel*>(
        project->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0)->GetRegelElt(0));
    ASSERT_NE(regel, nullptr);
    EXPECT_EQ(regel->ConcrBouwdeelCount(), 2);
    EXPECT_EQ(Oppervlakte(*regel), 112000);
    // The quotation now.
    const std::string pdf = home / "offerte.pdf";
    painter.Then(AnswerShowVat(true));
    painter.Then(ExportPreviewAndClose(pdf));
    SelectRow(main, project);
    Print(main, {"Calculatie", "Offertes", "Offerte"});
    ASSERT_TRUE(painter.Done());
    const std::string offerte = ReadPdf(pdf);
    EXPECT_EQ(offerte.find("22,40"), std::string::npos) << offerte;
    EXPECT_NE(offerte.find(MoneyToStr(project->GetCalc()->GetTotaalInclBtw(1))), std::string::npos)
        << offerte;
    Trigger(main, "Afsluiten");
  });
  // What is stored: the rows of 400 by 260 and 100 by 80.
  RunProgram([&](TMainForm& main) {
    TProject* project = ZylSession().FindProjectByCode(code);
    ASSERT_NE(project, nullptr);
    project->load();
    TBaseCalc* calc = project->GetCalc();
    ASSERT_NE(calc, nullptr);
    auto* regel = dynamic_cast<TProjectDeelRegel*>(
        calc->GetHoofdProjectdeel(0)->GetProjectdeel(0)->GetRegelElt(0));
    ASSERT_NE(regel, nullptr);
    EXPECT_EQ(regel->ConcrBouwdeelCount(), 2);
    EXPECT_EQ(Oppervlakte(*regel), 112000);
    Trigger(main, "Afsluiten");
  });
}

TEST_F(ProgramWalk, AMeasurementMendedFromTheErrorListIsStoredOnce) {
  MeasurementMendedFromTheErrorList(true);
}

TEST_F(ProgramWalk, AMeasurementMendedFromTheErrorListAtTheMainWindowIsStoredOnce) {
  MeasurementMendedFromTheErrorList(false);
}

// "Controleer calculatie" in the calculation: the mend from its error list
// (the side light's missing height typed in the measurement, "Sluit")
// changes the totals,
// and the panel shows them at once, its VAT by the rule the quotation
// prints.
TEST_F(ProgramWalk, TheCalculationsTotalsFollowAMeasurementMendedFromItsCheck) {
  FirstStart(painter);
  RunProgram([&](TMainForm& main) {
    ASSERT_NE(NewProject(main, painter, "Verfhuis Jansen", "Zijgevel"), nullptr);
    TProjectDeelRegel* regel = nullptr;
    std::vector<std::string> fouten;
    std::string voor;
    RegelMetSysteem(painter, regel, true, [&](TcalcForm& calc) {
      voor = calc.TotExclBtwLabel()->text().toStdString();
      QAction* controleer = calc.Actie("actCheck");
      ASSERT_NE(controleer, nullptr);
      EXPECT_EQ(controleer->text(), "Controleer calculatie");
      controleer->trigger();
      Events();
      TBaseCalc* model = calc.Calc();
      ASSERT_EQ(Oppervlakte(*regel), 112000);  // 10,40 and 0,80 m2
      const TMoney excl = model->GetTotaalExclBtw(1);
      EXPECT_NE(voor, MoneyToStr(excl)) << "the mend changed no total";
      EXPECT_EQ(calc.TotExclBtwLabel()->text().toStdString(), MoneyToStr(excl));
      EXPECT_EQ(calc.BtwLabel()->text().toStdString(),
                MoneyToStr(BtwBedrag(excl, model->GetBtwPerc())));
      EXPECT_EQ(calc.TotInclBtwLabel()->text().toStdString(),
                MoneyToStr(InclBtw(excl, model->GetBtwPerc())));
    });
    // The error list's line on the side light opens the measurement, where
    // its missing height is typed and the window closed with "Sluit".
    MendFromTheErrorList(painter, fouten);
    Trigger(main, "OpenOfferteAct");
    ASSERT_TRUE(painter.Done()) << (fouten.empty() ? "" : fouten.front());
    EXPECT_FALSE(fouten.empty());
    Trigger(main, "Afsluiten");
  });
}

// The push button of the calculation's "Bewerken" panel with the caption,
// clicked as the user clicks it.
void KlikKnop(QWidget& venster, const char* tekst) {
  for (QPushButton* knop : venster.findChildren<QPushButton*>())
    if (knop->text() == QString::fromUtf8(tekst)) {
      ASSERT_TRUE(knop->isEnabled()) << tekst;
      QTest::mouseClick(knop, Qt::LeftButton);
      Events();
      return;
    }
  FAIL() << "no button " << tekst;
}

// "Nieuw bouwdeelsoort" in a quick calculation filled by "Standaard
// calculatie": the chooser opens beside the editor (the price-per-unit one
// also owns the notice on material costs it showed on opening), and the
// building part chosen with "Kies" becomes the first line of the part
// selected; closing the editor with that line's unit and price left empty
// asks to remove it.
TEST_F(ProgramWalk, NieuwBouwdeelsoortInAQuickCalculationAddsTheChosenPart) {
  FirstStart(painter);
  RunProgram([&](TMainForm& main) {
    for (QRadioButton* TChoseWerkmateriaalKindForm::*soort :
         {&TChoseWerkmateriaalKindForm::rbPrijsPerEenheid, &TChoseWerkmateriaalKindForm::rbUren}) {
      const bool prijs = soort == &TChoseWerkmateriaalKindForm::rbPrijsPerEenheid;
      SCOPED_TRACE(prijs ? "prijs per eenheid" : "uren");
      ASSERT_NE(NewProject(main, painter, "Verfhuis Jansen", "Voorgevel", soort), nullptr);
      painter.Then(Ja("Indeling van het project maken"));
      if (prijs) painter.Then(Read("Materiaalkosten"));
      TBaseProjectDeel* voorgevel = nullptr;
      TBouwdeel* gekozen = nullptr;
      painter.Then([&](QDialog& d) {
        auto& calc = As<TbaseSigarendoosCalcForm>(d);
        Events();
        KlikKnop(calc, "Standaard calculatie");
        TBaseCalc* model = calc.Calc();
        ASSERT_GE(model->HoofdProjectdeelCount(), 1);
        THoofdProjectdeel* huis = model->GetHoofdProjectdeel(model->HoofdProjectdeelCount() - 1);
        voorgevel = huis->GetProjectdeel(0);
        ASSERT_EQ(voorgevel->GetName(), "Voorgevel");
        KlikCel(calc.Grid(), 0, calc.RijVan(voorgevel));
        ASSERT_EQ(calc.HuidigElement(), voorgevel);
        const int regels = voorgevel->RegelCount();
        KlikKnop(calc, "Nieuw bouwdeelsoort");
        auto* kiezer = FindChildOfClass<TKiesBouwdeelSoortCBForm>(&calc);
        ASSERT_NE(kiezer, nullptr);
        ASSERT_TRUE(kiezer->isVisible());
        QListWidget* lijst = kiezer->lbIDObjecten;
        ASSERT_GT(lijst->count(), 0);
        QTest::mouseClick(lijst->viewport(), Qt::LeftButton, {},
                          lijst->visualItemRect(lijst->item(0)).center());
        gekozen = dynamic_cast<TBouwdeel*>(ItemObject(lijst->item(0)));
        ASSERT_NE(gekozen, nullptr);
        QTest::mouseClick(kiezer->btnKies, Qt::LeftButton);
        Events();
        ASSERT_EQ(voorgevel->RegelCount(), regels + 1);
        auto* regel = dynamic_cast<TBaseProjectdeelRegel*>(voorgevel->GetRegelElt(0));
        ASSERT_NE(regel, nullptr);
        EXPECT_EQ(regel->GetBouwdeel(), gekozen);
        QTest::mouseClick(kiezer->btnAfbreken, Qt::LeftButton);
        Events();
        EXPECT_FALSE(kiezer->isVisible());
        KlikKnop(calc, "Sluit");
      });
      if (prijs) painter.Then(Ja("Fouten in regels"));
      Trigger(main, "OpenOfferteAct");
      ASSERT_TRUE(painter.Done());
    }
    Trigger(main, "Afsluiten");
  });
}

TEST_F(ProgramWalk, TheRoundingNoticeShowsItsTextAndStaysAwayOnceTickedOff) {
  FirstStart(painter);
  std::string melding;
  // The line's operations twice: the notice comes the first time only.
  auto bewerkingenTweemaal = [](TProjectDeelRegel*& regel) {
    return [&regel](TcalcForm& calc) {
      for (int keer = 0; keer < 2; ++keer) {
        if (regel == nullptr)
          regel = dynamic_cast<TProjectDeelRegel*>(
              calc.Calc()->GetHoofdProjectdeel(0)->GetProjectdeel(0)->GetRegelElt(0));
        calc.SelecteerRijObject(regel);
        calc.UpdateActions();
        calc.Actie("SystemenBewerkingen")->trigger();
        Events();
      }
    };
  };
  auto bewerkingenOk = [](QDialog& d) { As<TBewerkingenSystemenForm>(d).SetModalResult(mrOk); };
  RunProgram([&](TMainForm& main) {
    NewProject(main, painter, "Verfhuis Jansen", "Achtergevel");
    TProjectDeelRegel* regel = nullptr;
    painter.Then(Ja("Indeling van het project maken"));
    painter.Then(NieuweRegel(regel, [&](TcalcForm& calc) {
      calc.Actie("Meetstaat")->trigger();
      Events();
      bewerkingenTweemaal(regel)(calc);
    }));
    painter.Then(Meet400Bij260(false));
    painter.Then([&](QDialog& d) {
      auto& notice = As<TcondWarnForm>(d);
      EXPECT_EQ(notice.windowTitle().toStdString(), "Afronden van minuten");
      melding = notice.Melding()->text().toStdString();
      QTest::mouseClick(notice.WantNoWarning(), Qt::LeftButton);
      notice.OkButton()->click();
    });
    painter.Then(bewerkingenOk);
    painter.Then(bewerkingenOk);
    Trigger(main, "OpenOfferteAct");
    ASSERT_TRUE(painter.Done());
    Trigger(main, "Afsluiten");
  });
  EXPECT_NE(melding.find("Alle minuten worden direct afgerond op hele minuten."), std::string::npos)
      << melding;
  // Started again: the notice stays away, and the calculation's columns
  // were kept (no question to restore them).
  RunProgram([&](TMainForm& main) {
    TProjectDeelRegel* regel = nullptr;
    painter.Then([&](QDialog& d) {
      auto& calc = As<TcalcForm>(d);
      Events();
      bewerkingenTweemaal(regel)(calc);
      calc.Sluiten();
    });
    painter.Then(bewerkingenOk);
    painter.Then(bewerkingenOk);
    main.SetCurrentTab(0);
    SelectRow(main, ZylSession().GetProject(0));
    Trigger(main, "OpenOfferteAct");
    EXPECT_TRUE(painter.Done());
    Trigger(main, "Afsluiten");
  });
}

// A project in execution with its quotation: the line of 400 by 260 with
// the first system.
TProject* ProjectInUitvoering(TMainForm& main, TPainter& painter, const std::string& naam) {
  TProject* project = NewProject(main, painter, "Verfhuis Jansen", naam);
  if (project == nullptr) return nullptr;
  TProjectDeelRegel* regel = nullptr;
  RegelMetSysteem(painter, regel, false);
  Trigger(main, "OpenOfferteAct");
  EXPECT_TRUE(painter.Done());
  SelectRow(main, project);
  Trigger(main, "NaarOrders");
  EXPECT_EQ(project->GetProjectState(), 1);
  SelectRow(main, project);
  return project;
}

// "Maak factuur" with the kind chosen in its chooser.
TStep KiesFactuurSoort(QRadioButton* (TKiesFactuurSoortForm::*knop)() const) {
  return [knop](QDialog& d) {
    auto& soort = As<TKiesFactuurSoortForm>(d);
    // On its round button: the row is wider than its caption.
    QRadioButton* rb = (soort.*knop)();
    QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(8, rb->height() / 2));
    EXPECT_TRUE(rb->isChecked());
    QTest::mouseClick(soort.OkButton(), Qt::LeftButton);
  };
}

// The invoice window's "Nieuw" button.
QPushButton* NieuwKnop(TdeelFacturenForm& form) {
  auto* knop = form.findChild<QPushButton*>(QStringLiteral("btnNewFactuur"));
  EXPECT_NE(knop, nullptr);
  return knop;
}

// The question before a new invoice of a project with a printed one: its
// text kept, answered with the button.
TStep NieuweFactuurVraag(std::string& tekst, bool ja) {
  return [&tekst, ja](QDialog& d) {
    auto& vraag = As<TwarnForm>(d);
    EXPECT_EQ(vraag.windowTitle().toStdString(), "Nieuwe factuur");
    tekst = vraag.Viewer()->toPlainText().toStdString();
    QTest::mouseClick(ja ? vraag.JaButton() : vraag.NeeButton(), Qt::LeftButton);
  };
}

// The invoice on the quotation printed by the older letter is known to the
// project: the invoice window shows its number and amount and nothing left
// to invoice, and a new invoice is asked first; "Nee" makes none, "Ja"
// meets the refusal of a project invoiced in full.
TEST_F(ProgramWalk, AnInvoicePrintedOnTheQuotationIsShownAndAskedAboutBeforeANewOne) {
  FirstStart(painter);
  RunProgram([&](TMainForm& main) {
    TProject* project = ProjectInUitvoering(main, painter, "Garage");
    ASSERT_NE(project, nullptr);
    const TMoney excl = RoundMoneyToCents(project->GetCalc()->GetTotaalExclBtw(1));
    const TMoney incl = project->GetCalc()->GetTotaalInclBtw(1);
    const std::string pdf = home / "factuur-offerte.pdf";
    painter.Then(KiesFactuurSoort(&TKiesFactuurSoortForm::rbOfferte));
    painter.Then(ExportPreviewAndClose(pdf));
    Trigger(main, "MaakFactuur");
    ASSERT_TRUE(painter.Done());
    const std::string factuur = ReadPdf(pdf);
    EXPECT_NE(factuur.find("Factuurnummer: 1"), std::string::npos) << factuur;
    EXPECT_NE(factuur.find(MoneyToStr(incl)), std::string::npos) << factuur;

    std::string vraag;
    std::vector<std::string> rij;
    std::string nogTeVersturen, aantal;
    painter.Then(Read("Facturen nummeren"));
    painter.Then([&](QDialog& d) {
      auto& invoices = As<TdeelFacturenForm>(d);
      Events();
      TSortGrid* grid = invoices.Grid();
      for (int c = 0; c < grid->ColCount(); ++c)
        rij.push_back(grid->Cells(c, 1));
      nogTeVersturen = invoices.lblNogTeFact->text().toStdString();
      aantal = invoices.lblFactuurCnt->text().toStdString();
      QTest::mouseClick(NieuwKnop(invoices), Qt::LeftButton);
      Events();
      EXPECT_EQ(invoices.Handler()->AantalFacturen(0), 0);
      QTest::mouseClick(NieuwKnop(invoices), Qt::LeftButton);
      Events();
      EXPECT_EQ(invoices.Handler()->AantalFacturen(0), 0);
      invoices.Sluiten();
    });
    painter.Then(NieuweFactuurVraag(vraag, false));
    std::string ja, weigering;
    painter.Then(NieuweFactuurVraag(ja, true));
    painter.Then(LeesMelding(weigering));
    Trigger(main, "actFacturen");
    ASSERT_TRUE(painter.Done());
    ASSERT_GE(rij.size(), 6u);
    EXPECT_EQ(rij[0], "1");
    EXPECT_NE(std::find(rij.begin(), rij.end(), MoneyToStr(excl)), rij.end());
    EXPECT_NE(std::find(rij.begin(), rij.end(), MoneyToStr(incl)), rij.end());
    EXPECT_EQ(nogTeVersturen, MoneyToStr(0));
    EXPECT_EQ(aantal, "1");
    EXPECT_EQ(vraag, "Voor dit project is al factuur 1 van " + MoneyToStr(incl) +
                         " afgedrukt.\nToch een nieuwe factuur maken?");
    EXPECT_EQ(weigering.find("Het hele factuurbedrag is al verzonden"), 0u) << weigering;
    EXPECT_EQ(project->GetFactuurHandler()->AantalFacturen(0), 0);
    Trigger(main, "Afsluiten");
  });
}

// While another workstation edits the project, "Maak factuur" says so and
// makes no invoice: no number is issued. Once the project is free the
// invoice gets the first number.
TEST_F(ProgramWalk, NoInvoiceOnTheQuotationIsMadeWhileAnotherWorkstationEditsTheProject) {
  FirstStart(painter);
  RunProgram([&](TMainForm& main) {
    TProject* project = ProjectInUitvoering(main, painter, "Garage");
    ASSERT_NE(project, nullptr);
    TKluisData& data = *ZylSession().Data();
    std::string melding;
    {
      // The other workstation's lock: an open of its own on the lock file.
      TProjectSloten ander(data.GetDatabaseDir(kZyl2));
      std::string houder;
      ASSERT_TRUE(ander.Neem(project->GetID(), houder));
      painter.Then(KiesFactuurSoort(&TKiesFactuurSoortForm::rbOfferte));
      painter.Then(LeesMelding(melding));
      Trigger(main, "MaakFactuur");
      ASSERT_TRUE(painter.Done());
    }
    EXPECT_EQ(melding.rfind("Dit project wordt op een andere plek bewerkt (computer: " +
                                platform::ComputerName() + ")",
                            0),
              0u)
        << melding;
    EXPECT_NE(melding.find("Er wordt nu geen factuur voor dit project gemaakt."), std::string::npos)
        << melding;
    EXPECT_EQ(data.GetFactuurNummer(), 0) << "no number issued";
    EXPECT_TRUE(project->GetFactuurHandler()->OudeFacturen().empty());

    const std::string pdf = home / "factuur-vrij.pdf";
    painter.Then(KiesFactuurSoort(&TKiesFactuurSoortForm::rbOfferte));
    painter.Then(ExportPreviewAndClose(pdf));
    Trigger(main, "MaakFactuur");
    ASSERT_TRUE(painter.Done());
    EXPECT_NE(ReadPdf(pdf).find("Factuurnummer: 1"), std::string::npos);
    EXPECT_EQ(data.GetFactuurNummer(), 1);
    EXPECT_EQ(project->GetFactuurHandler()->OudeFacturen().size(), 1u);
    Trigger(main, "Afsluiten");
  });
}

// "Deelfactuur" opens the older partial invoice for the percentage asked.
// The installation numbers its invoices per year: the project's first
// invoice then gets the plain first-number question, which proposes the
// number after the one the older letter printed, and bills the rest; the
// older letter once more continues its running number above it.
TEST_F(ProgramWalk, TheOlderPartialInvoiceAsksItsShareAndTheNextInvoiceBillsTheRest) {
  FirstStart(painter);
  RunProgram([&](TMainForm& main) {
    TProject* project = ProjectInUitvoering(main, painter, "Schuur");
    ASSERT_NE(project, nullptr);
    const TMoney excl = RoundMoneyToCents(project->GetCalc()->GetTotaalExclBtw(1));

    const std::string pdf = home / "deelfactuur.pdf";
    std::string voorgesteld;
    painter.Then(KiesFactuurSoort(&TKiesFactuurSoortForm::rbDeelfactuur));
    painter.Then([&](QDialog& d) {
      auto& vraag = As<TvraagDeelFactuurForm>(d);
      voorgesteld = vraag.PercentageEdit()->text().toStdString();
      QTest::keyClick(vraag.PercentageEdit(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(vraag.PercentageEdit(), "40");
      QTest::keyClick(vraag.PercentageEdit(), Qt::Key_Return);
    });
    painter.Then(ExportPreviewAndClose(pdf));
    Trigger(main, "MaakFactuur");
    ASSERT_TRUE(painter.Done()) << ::testing::PrintToString(painter.met);
    EXPECT_EQ(voorgesteld, "100");
    const std::string deel = ReadPdf(pdf);
    EXPECT_NE(deel.find("Factuurnummer: 1"), std::string::npos) << deel;
    EXPECT_NE(deel.find("Deelfactuur: 40 % van de offerte"), std::string::npos) << deel;
    const TMoney veertig = MulDivToCents(project->GetCalc()->GetTotaalExclBtw(1), 40, 100);
    EXPECT_NE(deel.find(MoneyToStr(veertig)), std::string::npos) << deel;

    // A new invoice in the project's invoices: asked first, then numbered
    // after it, for the rest; the first number is asked above the older
    // letter's under yearly numbering too (they print no year).
    ASSERT_EQ(ZylSession().GetFactuurNummeringPerJaar(), 1);
    int nummer = -1;
    bool oudeStijl = true;
    std::string vraag;
    painter.Then(Read("Facturen nummeren"));
    painter.Then([&](QDialog& d) {
      auto& invoices = As<TdeelFacturenForm>(d);
      Events();
      QTest::mouseClick(NieuwKnop(invoices), Qt::LeftButton);
      Events();
      invoices.Sluiten();
    });
    painter.Then(NieuweFactuurVraag(vraag, true));
    painter.Then([&](QDialog& d) {
      auto& start = As<TStartFactuurNumbering>(d);
      oudeStijl = dynamic_cast<TStartFactuurNumberingWithOldStyleForm*>(&d) != nullptr;
      nummer = start.edFctNumber()->text().toInt();
      QTest::mouseClick(start.OkButton(), Qt::LeftButton);
    });
    // Two invoices, the older letter's counted: closing asks nothing about
    // a single invoice.
    Trigger(main, "actFacturen");
    ASSERT_TRUE(painter.Done());
    EXPECT_TRUE(oudeStijl);
    EXPECT_EQ(nummer, 2);
    EXPECT_EQ(vraag.find("Voor dit project is al factuur 1 van "), 0u) << vraag;
    TFactuurHandler* facturen = project->GetFactuurHandler();
    ASSERT_EQ(facturen->AantalFacturen(0), 1);
    EXPECT_EQ(facturen->GetFactuur(0)->GetCodeInt(), 2);
    EXPECT_EQ(facturen->GetFactuur(0)->GetBedrag(1, 1), excl - veertig);

    // The invoices now cover the quote: "Deelfactuur" proposes 0 % and says
    // that nothing is left; OK on it is refused, "Afbreken" prints nothing.
    SelectRow(main, project);
    std::string rest, over, weigering;
    painter.Then(KiesFactuurSoort(&TKiesFactuurSoortForm::rbDeelfactuur));
    painter.Then(NieuweFactuurVraag(vraag, true));
    painter.Then([&](QDialog& d) {
      auto& deel = As<TvraagDeelFactuurForm>(d);
      rest = deel.PercentageEdit()->text().toStdString();
      if (deel.MeldingLabel()->isVisible()) over = deel.MeldingLabel()->text().toStdString();
      QTest::keyClick(deel.PercentageEdit(), Qt::Key_Return);
      EXPECT_TRUE(deel.isVisible()) << "refused: the dialog stays";
      QTest::mouseClick(deel.CancelButton(), Qt::LeftButton);
    });
    painter.Then(LeesMelding(weigering));
    Trigger(main, "MaakFactuur");
    ASSERT_TRUE(painter.Done()) << ::testing::PrintToString(painter.met);
    EXPECT_EQ(rest, "0");
    EXPECT_EQ(over, "De offerte is al helemaal gefactureerd: er is niets meer te factureren.");
    EXPECT_EQ(weigering, "Het percentage moet een heel getal groter dan 0 en ten hoogste 100 zijn");
    EXPECT_EQ(facturen->AantalFacturen(0), 1);
    EXPECT_EQ(facturen->OudeFacturen().size(), 1u);

    // The older letter once more: asked, then its next number, above this
    // year's invoice 2 (the letter prints no year).
    SelectRow(main, project);
    const std::string tweede = home / "factuur-offerte-2.pdf";
    painter.Then(KiesFactuurSoort(&TKiesFactuurSoortForm::rbOfferte));
    painter.Then(NieuweFactuurVraag(vraag, true));
    painter.Then(ExportPreviewAndClose(tweede));
    Trigger(main, "MaakFactuur");
    ASSERT_TRUE(painter.Done());
    EXPECT_NE(ReadPdf(tweede).find("Factuurnummer: 3"), std::string::npos);
    Trigger(main, "Afsluiten");
  });
}

}  // namespace
