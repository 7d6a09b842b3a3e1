// Palentor's own start-up and main window in process, offscreen, on a fresh
// demo installation laid out as the install step lays it out, with a
// scripted painter answering every window: what the walks through the
// program share.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QtTest/QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "All/widgets/qtTestApp.h"
#include "All/widgets/zylComponents.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "DataAccess/zylSessionU.h"
#include "UI/baseForms/baseFrm.h"
#include "UI/baseForms/warnFormU.h"
#include "UI/brieven/prjMenuInitU.h"
#include "UI/calc/calcFormU.h"
#include "UI/firstUseFormU.h"
#include "UI/kies/kiesBouwdeelFormsU.h"
#include "UI/main/mainFormU.h"
#include "UI/project/projectInfoFormU.h"
#include "UI/projectGrids/mainGridsU.h"
#include "UI/relaties/klantenFormU.h"
#include "UI/settings/licentieHouderFormU.h"
#include "UI/splashFormU.h"
#include "UI/uiTestSupport.h"
#include "UI/wizard/ChoseWerkMateriaalKindFormU.h"
#include "UI/wizard/WantProjectCopyFormU.h"
#include "UI/wizard/werkadresformU.h"
#include "app/freshInstall.h"
#include "app/palentorProgram.h"
#include "classes/calcU.h"
#include "classes/klantU.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "common/tempFolder.h"
#include "compon/SortGrid.h"
#include "documents/docTestApp.h"

// The scripted user. The start-up form runs its start-up when shown, as
// the program's first activation of it does; every other form gets the
// script's next step. Each form met is noted (class and caption) so that a
// failure tells where the way went.
class TPainter : public TScriptedRunner {
 public:
  int RunModal(QDialog& form) override {
    auto* zyl = dynamic_cast<TZylBaseForm*>(&form);
    met.push_back(std::string(zyl != nullptr ? zyl->FormClass()->Name : "QDialog") + " \"" +
                  form.windowTitle().toStdString() + "\"");
    if (auto* splash = dynamic_cast<Tsplashform*>(&form)) {
      splash->setResult(0);
      splash->show();
      splash->RunStartup();
      QApplication::processEvents();
      if (auto* firma = splash->findChild<QLabel*>(QStringLiteral("lblFirma")))
        splashFirma = firma->text().toStdString();
      // The start-up's last message ends the form's run.
      EXPECT_FALSE(splash->isVisible());
      if (splash->isVisible()) splash->done(splash->result());
      return splash->result();
    }
    if (auto* article = dynamic_cast<TKiesArtikelForm2*>(&form)) {
      // Each operation of a chosen system asks its article: the first one
      // offered, every time.
      ++articlesAsked;
      article->setResult(0);
      article->show();
      QApplication::processEvents();
      if (article->lbIDObjecten->count() > 0) article->lbIDObjecten->setCurrentRow(0);
      article->btnKies->click();
      QApplication::processEvents();
      EXPECT_FALSE(article->isVisible()) << met.back();
      if (article->isVisible()) form.done(0);
      return article->result();
    }
    if (Done()) {
      // A window the script does not know: the way went astray, and a
      // wizard would only ask again.
      Tell(form);
      std::fprintf(stderr, "no answer for the last one\n");
      std::abort();
    }
    return TScriptedRunner::RunModal(form);
  }
  // The windows met, and what the last one says.
  void Tell(QDialog& form) const {
    for (const std::string& window : met)
      std::fprintf(stderr, "%s\n", window.c_str());
    if (auto* question = dynamic_cast<TwarnForm*>(&form))
      std::fprintf(stderr, "%s\n", question->Viewer()->toPlainText().toStdString().c_str());
    for (QLabel* label : form.findChildren<QLabel*>())
      if (!label->text().isEmpty())
        std::fprintf(stderr, "  %s\n", label->text().toStdString().c_str());
  }
  TPainter() { Current() = this; }
  ~TPainter() override { Current() = nullptr; }
  static TPainter*& Current() {
    static TPainter* painter = nullptr;
    return painter;
  }
  std::vector<std::string> met;
  int articlesAsked = 0;
  std::string splashFirma;  // the company the start-up form showed
};

// Waits for the condition while the events run; false when it did not come
// within the time.
inline bool WaitFor(const std::function<bool()>& condition, int ms = 10000) {
  return QTest::qWaitFor(condition, ms);
}

template <class F>
F& As(QDialog& dialog) {
  auto* f = dynamic_cast<F*>(&dialog);
  if (f == nullptr) {
    ADD_FAILURE() << "expected another window than " << dialog.windowTitle().toStdString();
    if (TPainter::Current() != nullptr) TPainter::Current()->Tell(dialog);
    std::abort();
  }
  return *f;
}

class TProgramTest : public ::testing::Test {
 protected:
  TProgramTest() {
    // A backup tool that backs up nothing: the close-down starts it when
    // the backup moment has come.
    const std::string backup = home.WriteFile("data/Palentor/bin/ZylBackup", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(backup, std::filesystem::perms::owner_all);
  }

  // Runs the program's main block with the scenario as its event loop; the
  // offscreen screen stands for a painter's screen of the least size.
  int RunProgram(const std::function<void(TMainForm&)>& scenario) {
    return install_.RunProgram(scenario, [](TProgramParts& parts) {
      parts.env.screenSize = [] { return QSize(kMinScreenWidth, kMinScreenHeight); };
    });
  }

 private:
  TFreshInstall install_;

 protected:
  TTempFolder& home = install_.home;
  std::string& bin = install_.bin;
  TPainter painter;
};

// ---- The painter's answers ----

using TStep = TScriptedRunner::TStep;

inline void Events() {
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
}

// Keys as the user types them, each to the control that has the focus.
inline void Typ(const QString& text) {
  for (QChar c : text)
    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  Events();
}

inline void Toets(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), key, mods);
  Events();
}

// A click in the grid's cell where a pointer lands: on the editor when it
// lies over the cell, else on the grid's viewport.
inline void KlikCel(TSortGrid* grid, int col, int row) {
  const QPoint op = grid->CellRect(col, row).center();
  QWidget* doel = grid->viewport()->childAt(op);
  if (doel == nullptr || !doel->isVisible()) doel = grid->viewport();
  QTest::mouseClick(doel, Qt::LeftButton, {}, doel->mapFrom(grid->viewport(), op));
  Events();
}

// A question of the program answered "Ja" (or its one button), its caption
// checked.
inline TStep Ja(const std::string& caption) {
  return [caption](QDialog& d) {
    auto& question = As<TwarnForm>(d);
    EXPECT_EQ(question.windowTitle().toStdString(), caption);
    QTest::mouseClick(question.JaButton(), Qt::LeftButton);
  };
}

// The message box that comes next: its text is kept, and it is closed.
inline TStep LeesMelding(std::string& tekst) {
  return [&tekst](QDialog& d) {
    tekst = As<QMessageBox>(d).text().toStdString();
    d.done(QMessageBox::Ok);
  };
}

// A warning that can be switched off, read and closed with "Ok".
inline TStep Read(const std::string& caption) {
  return [caption](QDialog& d) {
    auto& warning = As<TcondWarnForm>(d);
    EXPECT_EQ(warning.windowTitle().toStdString(), caption);
    warning.OkButton()->click();
  };
}

// The main window's row of the object on its current tab made current.
inline void SelectRow(TMainForm& main, TObject* row) {
  TSortGrid* grid = main.Grid(main.CurrentTab());
  for (int r = 1; r < MainGridView::RowCount(grid); ++r)
    if (MainGridView::RowObject(grid, r) == row) MainGridView::SetRow(grid, r);
  main.UpdateActies();
}

// Triggers the main window's action, which must be enabled.
inline void Trigger(TMainForm& main, const char* name) {
  QAction* action = main.Actie(name);
  ASSERT_NE(action, nullptr) << name;
  ASSERT_TRUE(action->isEnabled()) << name;
  action->trigger();
}

// A print-menu item of the selected row, which must be enabled.
inline void Print(TMainForm& main, const std::vector<std::string>& path) {
  QAction* item = main.PrjMenu().Item(path);
  ASSERT_NE(item, nullptr) << path.back();
  ASSERT_TRUE(item->isEnabled()) << path.back();
  item->trigger();
}

// The text of the PDF, with its first page rendered and checked not blank.
inline std::string ReadPdf(const std::string& pdf) {
  EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
  const std::string png = pdf + "-page1";
  PopplerTool("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", "-singlefile",
                           QString::fromStdString(pdf), QString::fromStdString(png)});
  QImage page(QString::fromStdString(png + ".png"));
  EXPECT_FALSE(page.isNull()) << pdf;
  int dark = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      dark += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(dark, 200) << pdf << ": the first page is blank";
  return PopplerTool("pdftotext", {QString::fromStdString(pdf), "-"});
}

// The company's details a painter types at the first start, by their key in
// userData.ini.
inline const std::vector<std::pair<std::string, std::string>>& BedrijfsgegevensProef() {
  static const std::vector<std::pair<std::string, std::string>> gegevens = {
      {"naam", "Schildersbedrijf De Kwast"},
      {"straat", "Verfstraat 1"},
      {"postcode", "3511 AB"},
      {"plaats", "Utrecht"},
      {"telefoon", "030-1234567"},
      {"btwnummer", "NL123456782B01"},
      {"kvkNummer", "30123456"},
      {"rekeningnummer", "NL91ABNA0417164300"}};
  return gegevens;
}

// The first start of a new installation: the painter's e-mail address
// asked, the company's details typed in the dialog offered next (or left
// for later), the first-use dialog confirmed.
inline void FirstStart(TPainter& painter, bool bedrijfsgegevens = true) {
  painter.Then([](QDialog& d) {
    auto& email = As<TaskEmailForm>(d);
    email.EmailEdit()->setText("schilder@example.org");
    QTest::mouseClick(email.OkButton(), Qt::LeftButton);
  });
  painter.Then([bedrijfsgegevens](QDialog& d) {
    auto& bedrijf = As<TLicentieHouderForm>(d);
    if (!bedrijfsgegevens) {
      QTest::mouseClick(bedrijf.CancelButton(), Qt::LeftButton);
      return;
    }
    for (const auto& [key, tekst] : BedrijfsgegevensProef()) {
      QTest::mouseClick(bedrijf.Veld(key), Qt::LeftButton);
      QTest::keyClicks(bedrijf.Veld(key), QString::fromStdString(tekst));
    }
    QTest::mouseClick(bedrijf.OkButton(), Qt::LeftButton);
  });
  painter.Then(
      [](QDialog& d) { QTest::mouseClick(As<TFirstUseForm>(d).OkButton(), Qt::LeftButton); });
}

// A new quotation for a new customer through the new-project wizard, the
// warning on a new quotation read; answers the project, selected. The kind
// of calculation is the radio chosen (the full one unless named). With
// earlier projects the wizard asks whether to copy from one: no.
inline TProject* NewProject(
    TMainForm& main, TPainter& painter, const std::string& klant, const std::string& omschrijving,
    QRadioButton* TChoseWerkmateriaalKindForm::*soort = &TChoseWerkmateriaalKindForm::rbFull,
    bool eerdereProjecten = false) {
  main.SetCurrentTab(0);
  painter.Then([klant](QDialog& d) {
    auto& f = As<TNieuwOfKiesKlantForm>(d);
    if (f.CurrentKlant() == nullptr || !f.CurrentKlant()->GetName().empty())
      f.klantToevoegen->trigger();
    f.edNaam->setText(QString::fromStdString(klant));
    f.NextExecute();
  });
  painter.Then([omschrijving](QDialog& d) {
    auto& f = As<TwerkAdresForm>(d);
    f.Edit(TwerkAdresForm::Straat)->setText("Kerkstraat 4");
    f.Edit(TwerkAdresForm::Plaats)->setText("Utrecht");
    f.Edit(TwerkAdresForm::Omschrijving)->setText(QString::fromStdString(omschrijving));
    f.VolgendeExecute();
  });
  painter.Then([soort](QDialog& d) {
    auto& f = As<TChoseWerkmateriaalKindForm>(d);
    (f.*soort)->click();
    f.VolgendeExecute();
  });
  if (eerdereProjecten) {
    painter.Then([](QDialog& d) {
      auto& f = As<TwantProjectCopyForm>(d);
      f.rbDontWantCopy->click();
      f.VolgendeExecute();
    });
  }
  painter.Then([](QDialog& d) { As<TBaseprojectInfoForm>(d).btnNext->click(); });
  // The wizard's starter ends with the wizard.
  painter.Then([](QDialog&) {});
  painter.Then(Read("Nieuw project"));
  Trigger(main, "nieuweCalculatie");
  EXPECT_TRUE(painter.Done());
  TProject* project = main.GeselecteerdProject();
  EXPECT_NE(project, nullptr);
  if (project != nullptr) {
    EXPECT_EQ(project->GetOmschrijving(), omschrijving);
  }
  return project;
}

// The calculation's first opening: a main part, a part and a line of the
// first building part offered; then the rest of the step on the line.
inline TStep NieuweRegel(TProjectDeelRegel*& regel, std::function<void(TcalcForm&)> daarna) {
  return [&regel, daarna](QDialog& d) {
    auto& calc = As<TcalcForm>(d);
    Events();
    calc.Actie("actNieuwHoofdprojectdeel")->trigger();
    Events();
    calc.Actie("NieuwProjectdeel")->trigger();
    Events();
    calc.Actie("NieuweProjectdeelRegel")->trigger();
    Events();
    auto* kiezer = FindChildOfClass<TKiesBouwdeelSoortCBForm>(&calc);
    ASSERT_NE(kiezer, nullptr);
    // The inner door, which the walks' figures were written for.
    const QList<QListWidgetItem*> deur =
        kiezer->lbIDObjecten->findItems("Deur binnen", Qt::MatchStartsWith);
    ASSERT_FALSE(deur.isEmpty());
    kiezer->lbIDObjecten->clearSelection();
    deur.front()->setSelected(true);
    kiezer->btnKies->click();
    Events();
    kiezer->btnAfbreken->click();
    Events();
    TBaseCalc* model = calc.Calc();
    ASSERT_EQ(model->HoofdProjectdeelCount(), 1);
    TBaseProjectDeel* deel = model->GetHoofdProjectdeel(0)->GetProjectdeel(0);
    ASSERT_NE(deel, nullptr);
    regel = dynamic_cast<TProjectDeelRegel*>(deel->GetRegelElt(0));
    ASSERT_NE(regel, nullptr);
    ASSERT_NE(regel->GetBouwdeel(), nullptr);
    calc.SelecteerRijObject(regel);
    calc.UpdateActions();
    daarna(calc);
    calc.Sluiten();
  };
}
