// The invoice editors on a started demo installation, opened by name as the
// main window opens them: percentage invoices with automatic amounts, the
// first sent and untouched by option changes, OK and reopening from the
// database; Cancel after deleting everything; a number taken by another
// program meanwhile refused at OK; the number-length question at opening;
// time-and-material invoices taking the unbilled bookings, moves in the
// distribution dialog undone by its Cancel and the editor's Cancel putting
// back invoices and links; the distribution dialog opened on one booking
// (also by the project error list's locator) and its remembered size and
// splitter; the read-only editors' button groups. With ZYL_FACTUUR_SHOT set, the editor
// with its totals row is saved to that file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "UI/factuur/RegieWerkFactuurFormU.h"
#include "UI/factuur/deelFacturenFormU.h"
#include "UI/factuur/verdeelVerbruikOverFacturenFormU.h"
#include "UI/zylSessionUIu.h"
#include "classes/btwU.h"
#include "classes/factuurHandlerU.h"
#include "classes/oudeFacturenU.h"
#include "classes/toeslagU.h"
#include "compon/SortGrid.h"
#include "compon/skplabel.h"
#include "facturenFixture.h"

namespace {

// A grid row's cells.
std::vector<std::string> Rij(TSortGrid* grid, int row) {
  std::vector<std::string> cellen;
  for (int c = 0; c < grid->ColCount(); ++c)
    cellen.push_back(grid->Cell(c, row));
  return cellen;
}

TEST_F(FacturenEditorTest, PercentageInvoicesSentOneUntouchedSavedAndReopened) {
  TProject* project = DemoProject();
  ASSERT_GT(project->GetProjectPrijs(0, true), 0);
  TFactuurHandler* h = project->GetFactuurHandler();
  FactuurStand eerste{};
  std::vector<std::vector<std::string>> rijen;
  const int result = Open(*project, [&](QDialog& d) {
    auto& form = dynamic_cast<TdeelFacturenForm&>(d);
    QApplication::processEvents();
    // First use: extra work in the last invoice, automatic amounts and
    // descriptions, by amounts.
    EXPECT_TRUE(form.cbMeerwerkVerwerken->isChecked());
    EXPECT_TRUE(form.cbVerdeelFactuurBedrag->isChecked());
    EXPECT_TRUE(form.cbAutoOms->isChecked());
    EXPECT_FALSE(form.cbProcenten->isChecked());
    EXPECT_EQ(form.Grid()->ColCount(), 7);
    form.cbProcenten->setChecked(true);
    form.ProcentenGeklikt();
    EXPECT_EQ(form.Grid()->ColCount(), 8);
    EXPECT_EQ(form.Grid()->Cell(3, 0), "Percentage");
    for (int i = 0; i < 3; ++i)
      form.actNewFactuur->trigger();
    ASSERT_EQ(h->AantalFacturen(0), 3);
    EXPECT_EQ(ui->CallsOf("AskStartFactuurNummer").size(), 1u);
    EXPECT_EQ(h->GetTotaalPercentage(), 100);
    EXPECT_TRUE(MoneyEqual(h->GetTotaalGefactureerd(0), project->GetProjectPrijs(0, true)));
    EXPECT_EQ(form.Grid()->RowCount(), 5);
    EXPECT_EQ(form.Grid()->Cell(0, 4), "Totalen");
    EXPECT_EQ(form.lblFactuurCnt->text(), "3");

    // The first is sent; the header counts it.
    TFactuur* f1 = h->GetFactuur(0);
    form.ZetVerstuurd(*f1, true);
    EXPECT_TRUE(f1->IsVerstuurd());
    EXPECT_EQ(form.lblGefactTotaalExcl->text().toStdString(), MoneyToStr(f1->GetBedrag(0, 1)));
    eerste = Stand(*h)[0];
    // Options switched: to amounts and back refused, descriptions manual and
    // automatic again; the sent one stays as it was.
    form.cbProcenten->setChecked(false);
    form.ProcentenGeklikt();
    form.cbProcenten->setChecked(true);
    form.ProcentenGeklikt();
    EXPECT_FALSE(form.cbProcenten->isChecked());
    EXPECT_EQ(ui->CallsOf("ShowMessage").back(),
              "U heeft al een factuur verzonden, die niet met procenten werkt.\r\nU kunt "
              "daarom niet alsnog met procenten gaan werken.");
    form.cbAutoOms->setChecked(false);
    form.AutoOmsGeklikt();
    form.cbAutoOms->setChecked(true);
    form.AutoOmsGeklikt();
    EXPECT_EQ(Stand(*h)[0], eerste);
    EXPECT_TRUE(MoneyEqual(h->GetTotaalGefactureerd(0), project->GetProjectPrijs(0, true)));
    for (int r = 0; r < 5; ++r)
      rijen.push_back(Rij(form.Grid(), r));
    form.Sluiten();
  });
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(result, mrOk);
  ASSERT_EQ(h->AantalFacturen(0), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(h->GetFactuur(i)->GetID(), -1);

  // Read again from the database: the same invoices, rows and options.
  h->WisFacturen();
  const std::vector<FactuurStand> opgeslagen = Stand(*h);
  ASSERT_EQ(opgeslagen.size(), 3u);
  eerste.id = opgeslagen[0].id;
  EXPECT_NE(eerste.id, -1);
  EXPECT_EQ(opgeslagen[0], eerste);
  Open(*project, [&](QDialog& d) {
    auto& form = dynamic_cast<TdeelFacturenForm&>(d);
    QApplication::processEvents();
    EXPECT_FALSE(form.cbProcenten->isChecked());
    for (int r = 0; r < 5; ++r)
      EXPECT_EQ(Rij(form.Grid(), r), rijen[static_cast<size_t>(r)]);
    form.Sluiten();
  });
  EXPECT_TRUE(runner.Done());
}

TEST_F(FacturenEditorTest, CancelAfterDeletingEverythingPutsBackInvoicesAndDocument) {
  TProject* project = DemoProject();
  TFactuurHandler* h = project->GetFactuurHandler();
  h->SetStandaardSoort(1, false);
  TFactuur* a = h->NieuweFactuur(TFactuur::StaticClass());
  a->SetPercentage(60, true);
  TFactuur* b = h->NieuweFactuur(TFactuur::StaticClass());
  b->SetPercentage(40, true);
  a->SetVerstuurd(true);
  a->SetBestandnaam(a->GetBestandnaam());
  h->update();
  const std::string pad = a->GetDocumentPad();
  ASSERT_FALSE(pad.empty());
  std::filesystem::create_directories(std::filesystem::path(pad).parent_path());
  std::ofstream(pad) << "{\\rtf1}";
  const std::vector<FactuurStand> voor = Stand(*h);

  ui->answers["Waarschuw"] = mrYes;
  const int result = Open(*project, [&](QDialog& d) {
    auto& form = dynamic_cast<TdeelFacturenForm&>(d);
    QApplication::processEvents();
    form.actClear->trigger();
    EXPECT_EQ(form.Handler()->AantalFacturen(0), 0);
    EXPECT_EQ(form.Grid()->RowCount(), 2);
    EXPECT_TRUE(std::filesystem::exists(pad));
    form.Afbreken();
  });
  EXPECT_EQ(result, mrCancel);
  const std::vector<std::string> vragen = ui->CallsOf("Waarschuw");
  ASSERT_FALSE(vragen.empty());
  EXPECT_EQ(vragen[0].rfind("Wissen alle facturen|U heeft verzonden facturen\r\nWeet u zeker", 0),
            0u);
  EXPECT_NE(project->GetFactuurHandler(), h);  // the copy is back
  EXPECT_EQ(Stand(*project->GetFactuurHandler()), voor);
  EXPECT_TRUE(std::filesystem::exists(pad));
  project->GetFactuurHandler()->WisFacturen();
  EXPECT_EQ(Stand(*project->GetFactuurHandler()), voor);  // and stored as before
}

// The invoice takes the next free code and says so; the window stays open
// on it once, then closes.
TEST_F(FacturenEditorTest, ANumberSavedElsewhereMeanwhileGivesTheNextFreeCodeAtOk) {
  TProject* project = DemoProject();
  TFactuurHandler* h = project->GetFactuurHandler();
  h->SetStandaardSoort(1, false);
  TFactuur* a = h->NieuweFactuur(TFactuur::StaticClass());
  a->SetPercentage(100, true);
  h->update();
  const std::vector<FactuurStand> voor = Stand(*h);
  const int gekozen = a->GetCodeInt() + 40;
  // One invoice while in execution is reported; closing goes on.
  ui->answers["Waarschuw"] = mrYes;

  int result = Open(*project, [&](QDialog& d) {
    auto& form = dynamic_cast<TdeelFacturenForm&>(d);
    QApplication::processEvents();
    TFactuur* f = form.Handler()->GetFactuur(0);
    f->SetCodeInt(gekozen);  // as the number editor puts it
    // Another program stores an invoice with that number.
    TProject* ander = NieuwProject("ANDER", 1);
    ander->update();
    auto* g = new TFactuur();
    g->SetPrefix(f->GetPrefix());
    g->SetJaar(f->GetJaar());
    g->SetCodeInt(gekozen);
    g->SetOmschrijving("elders");
    g->SetVerstuurd(true);
    ander->GetFactuurHandler()->VoegFactuurToe(g, true);
    ander->GetFactuurHandler()->update();
    ASSERT_NE(g->GetID(), -1);

    const std::string bezet = f->GetCode();
    form.Sluiten();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(f->GetCodeInt(), gekozen + 1);
    ASSERT_FALSE(Meldingen().empty());
    EXPECT_EQ(Meldingen().back(), "Het factuurnummer '" + bezet +
                                      "' is intussen al uitgegeven. De factuur krijgt code '" +
                                      f->GetCode() + "'.");
    EXPECT_EQ(form.Grid()->Cells(0, 1), f->GetCode());
    form.Afbreken();
  });
  EXPECT_EQ(result, mrCancel);
  h = project->GetFactuurHandler();
  h->WisFacturen();
  EXPECT_EQ(Stand(*h), voor);
}

TEST_F(FacturenEditorTest, NumberLengthQuestionAtOpening) {
  TProject* project = DemoProject();
  TFactuurHandler* h = project->GetFactuurHandler();
  TFactuur& kort = NieuweFactuur(*project, "F", 12);
  kort.SetCodeLengte(4);
  TFactuur& verstuurd = NieuweFactuur(*project, "F", 13, true);
  verstuurd.SetCodeLengte(4);
  const int lengte = ZylSession().GetFactuurNummerLengte();
  ASSERT_NE(lengte, 4);

  ui->answers["Waarschuw"] = mrCancel;
  EXPECT_EQ(Open(*project, nullptr), mrCancel);  // not shown
  EXPECT_EQ(runner.Runs(), 0);
  EXPECT_EQ(kort.GetCodeLengte(), 4);
  const std::vector<std::string> vragen = ui->CallsOf("Waarschuw");
  ASSERT_EQ(vragen.size(), 1u);
  EXPECT_NE(vragen[0].find(Format("De volgende facturen hebben niet nummerlengte %d", lengte)),
            std::string::npos);
  EXPECT_NE(vragen[0].find(kort.GetCode() + ", " + kort.GetName()), std::string::npos);
  EXPECT_EQ(vragen[0].find(verstuurd.GetCode() + ", "), std::string::npos);
  // The sent one cannot change: told apart.
  ASSERT_FALSE(Meldingen().empty());
  EXPECT_NE(Meldingen().back().find("al verstuurd"), std::string::npos);

  ui->answers["Waarschuw"] = mrYes;
  Open(*project, [](QDialog& d) { dynamic_cast<TbaseFacturenForm&>(d).Afbreken(); });
  // Cancel puts back the copy taken after the adjustment.
  EXPECT_NE(project->GetFactuurHandler(), h);
  TFactuurHandler* terug = project->GetFactuurHandler();
  EXPECT_EQ(terug->GetFactuur(0)->GetCodeLengte(), lengte);
  EXPECT_EQ(terug->GetFactuur(1)->GetCodeLengte(), 4);
}

// Types a cell as the grid does when it is left: editability, validation,
// then the checked or the old text.
bool TypFactuurCel(TbaseFacturenForm& form, TFactuur* f, int kolom, const std::string& tekst) {
  TSortGrid* grid = form.Grid();
  const int row = grid->IndexOfRowObject(f), col = form.GetGridKolom(kolom);
  bool bewerkbaar = false;
  grid->OnIsEditable(grid, col, row, bewerkbaar);
  if (!bewerkbaar) return false;
  std::string nieuw = tekst;
  bool geldig = true;
  const std::string oud = grid->Cell(col, row);
  grid->OnCellValidate(grid, col, row, oud, nieuw, geldig);
  grid->SetCells(col, row, geldig ? nieuw : oud);
  return geldig;
}

TEST_F(FacturenEditorTest, TypedPercentagesAndAmountsAreChecked) {
  TProject* project = DemoProject();
  ASSERT_TRUE(project->HasMeerwerk());
  const TMoney meerwerk = project->GetMeerwerkBedrag(1);
  ASSERT_GT(meerwerk, 0);
  Open(*project, [&](QDialog& d) {
    auto& form = dynamic_cast<TdeelFacturenForm&>(d);
    QApplication::processEvents();
    TFactuurHandler* h = form.Handler();
    form.cbVerdeelFactuurBedrag->setChecked(false);
    form.VerdeelBedragGeklikt();
    form.cbAutoOms->setChecked(false);
    form.AutoOmsGeklikt();
    form.cbProcenten->setChecked(true);
    form.ProcentenGeklikt();
    form.actNewFactuur->trigger();
    form.actNewFactuur->trigger();
    TFactuur* a = h->GetFactuur(0);
    TFactuur* b = h->GetFactuur(1);
    ASSERT_TRUE(b->HeeftMeerwerk());

    // Whole, not negative percentages; the amount in cents of the price
    // without extra work.
    EXPECT_FALSE(TypFactuurCel(form, a, fkTotaal, "10"));  // not in percentage mode
    EXPECT_FALSE(TypFactuurCel(form, a, fkPercentage, "-5"));
    EXPECT_EQ(Meldingen().back(), "percentage moet groter dan 0 zijn");
    EXPECT_FALSE(TypFactuurCel(form, a, fkPercentage, "12,5"));
    EXPECT_TRUE(TypFactuurCel(form, a, fkPercentage, "33"));
    EXPECT_EQ(a->GetPercentage(), 33);
    EXPECT_EQ(a->GetBedrag(1, 1), MulDivToCents(project->GetProjectPrijs(1, true), 33, 100));
    EXPECT_TRUE(TypFactuurCel(form, a, fkOmschrijving, "  Eerste termijn "));
    EXPECT_EQ(a->GetName(), "Eerste termijn");

    // By amounts: the last invoice must hold the extra work.
    form.cbProcenten->setChecked(false);
    form.ProcentenGeklikt();
    const size_t voor = Meldingen().size();
    EXPECT_FALSE(TypFactuurCel(form, b, fkTotaal, MoneyToStr(meerwerk - 10 * MoneyScale)));
    ASSERT_EQ(Meldingen().size(), voor + 1);
    EXPECT_EQ(Meldingen().back().rfind("Het meerwerk moet in de laatste factuur verwerkt "
                                       "worden.\r\nHet nieuwe bedrag €",
                                       0),
              0u);
    const TMoney bOud = b->GetBedrag(0, 1);
    EXPECT_EQ(b->GetBedrag(0, 1), bOud);
    EXPECT_TRUE(TypFactuurCel(form, b, fkTotaal, MoneyToStr(meerwerk + 50 * MoneyScale)));
    EXPECT_EQ(b->GetBedrag(0, 1), meerwerk + 50 * MoneyScale);
    EXPECT_EQ(form.Grid()->Cell(form.GetGridKolom(fkTotaal), 2), b->GetBedragTekst(0, 1));
    // More than the project price: accepted with the warning.
    EXPECT_TRUE(TypFactuurCel(form, a, fkTotaal, MoneyToStr(project->GetProjectPrijs(0, true))));
    EXPECT_EQ(Meldingen().back().rfind("Waarschuwing!\r\nU heeft nu meer (€ ", 0), 0u);

    // The extra work on its own invoice: a typed amount is checked, but the
    // cell shows the stored amount again.
    form.cbMeerwerkVerwerken->setChecked(false);
    form.MeerwerkVerwerkenGeklikt();
    ASSERT_TRUE(form.actNewMeerwerkFactuur->isEnabled());
    form.actNewMeerwerkFactuur->trigger();
    TFactuur* m = h->GetMeerwerkFactuur();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(form.actNewMeerwerkFactuur->isEnabled());
    const std::string getoond = m->GetBedragTekst(0, 1);
    EXPECT_TRUE(TypFactuurCel(form, m, fkTotaal, MoneyToStr(meerwerk * 3)));
    EXPECT_EQ(Meldingen().back().rfind("Het nieuwe meerwerk €", 0), 0u);
    EXPECT_EQ(m->GetBedrag(0, 1), meerwerk);
    EXPECT_EQ(form.Grid()->Cell(form.GetGridKolom(fkTotaal), form.Grid()->IndexOfRowObject(m)),
              getoond);
    form.Afbreken();
  });
  EXPECT_TRUE(runner.Done());
}

// Two invoices made automatically split the price 50/50, each with 21 % of
// its own amount as VAT; typing a percentage after a click on its cell says
// why it is refused while the invoices are made automatically, and is taken
// once that is switched off.
TEST_F(FacturenEditorTest, APercentageCellThatRefusesTypingSaysWhy) {
  TProject* project = DemoProject();
  Open(*project, [&](QDialog& d) {
    auto& form = dynamic_cast<TdeelFacturenForm&>(d);
    QApplication::processEvents();
    TFactuurHandler* h = form.Handler();
    // A click on a box's tick.
    auto klik = [](QCheckBox* box) {
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
      QApplication::processEvents();
    };
    if (!form.cbProcenten->isChecked()) klik(form.cbProcenten);
    if (!form.cbVerdeelFactuurBedrag->isChecked()) klik(form.cbVerdeelFactuurBedrag);
    ASSERT_TRUE(form.cbProcenten->isChecked());
    ASSERT_EQ(h->GetAutoBedrag(), 1);
    form.actNewFactuur->trigger();
    form.actNewFactuur->trigger();
    ASSERT_EQ(h->AantalFacturen(0), 2);
    for (int i = 0; i < 2; ++i) {
      TFactuur* f = h->GetFactuur(i);
      EXPECT_EQ(f->GetBtwBedrag(1), BtwBedrag(f->GetBedrag(1, 1), f->GetBtwPercentage()))
          << f->GetCode();
    }
    TSortGrid* grid = form.Grid();
    TFactuur* a = h->GetFactuur(0);
    const int rij = grid->IndexOfRowObject(a), kolom = form.GetGridKolom(fkPercentage);
    const int voor = a->GetPercentage();
    auto typ = [&](const char* tekst) {
      const QPoint op = grid->CellRect(kolom, rij).center();
      QWidget* doel = grid->viewport()->childAt(op);
      if (doel == nullptr || !doel->isVisible()) doel = grid->viewport();
      QTest::mouseClick(doel, Qt::LeftButton, {}, doel->mapFrom(grid->viewport(), op));
      QApplication::processEvents();
      QWidget* hier = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : grid;
      QTest::keyClicks(hier, tekst);
      QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : grid,
                      Qt::Key_Return);
      QApplication::processEvents();
    };
    const size_t meldingen = Meldingen().size();
    typ("40");
    EXPECT_EQ(a->GetPercentage(), voor);
    ASSERT_GT(Meldingen().size(), meldingen);
    EXPECT_NE(Meldingen().back().find("\"Facturen automatisch aanmaken\" uit"), std::string::npos)
        << Meldingen().back();
    klik(form.cbVerdeelFactuurBedrag);
    ASSERT_NE(h->GetAutoBedrag(), 1);
    typ("40");
    EXPECT_EQ(a->GetPercentage(), 40);
    form.Afbreken();
  });
  EXPECT_TRUE(runner.Done());
}

// An older letter printed 40 % at the rate of that day (9 %); a new-style
// invoice bills 30 % (with the extra work, as the last one) at today's
// 21 %. The totals row adds what the rows show, not the VAT of the whole
// project price.
TEST_F(FacturenEditorTest, TheTotalsRowAddsTheVatEachInvoicePrinted) {
  TProject* project = DemoProject();
  TFactuurHandler* h = project->GetFactuurHandler();
  const TMoney prijs = project->GetProjectPrijs(1, true);
  auto oud = std::make_unique<TOudeFactuur>();
  oud->nummer = 7;
  oud->soort = "Deelfactuur volgens offerte";
  oud->bedrag = MoneyPercentage(prijs, 40 * MoneyScale);
  oud->btw = BtwBedrag(oud->bedrag, 9 * MoneyScale);
  oud->datum = Today() - 30;
  const TMoney oudeBtw = oud->btw;
  h->VoegOudeFactuurToe(std::move(oud));
  h->SetStandaardSoort(1, false);
  TFactuur* nieuw = h->NieuweFactuur(TFactuur::StaticClass());
  nieuw->SetPercentage(30, true);
  const TMoney nieuweBtw = nieuw->GetBtwBedrag(0);
  std::vector<std::vector<std::string>> rijen;
  Open(*project, [&](QDialog& d) {
    auto& form = dynamic_cast<TdeelFacturenForm&>(d);
    QApplication::processEvents();
    for (int r = 0; r < form.Grid()->RowCount(); ++r)
      rijen.push_back(Rij(form.Grid(), r));
    form.Afbreken();
  });
  EXPECT_TRUE(runner.Done());
  ASSERT_EQ(rijen.size(), 4u);
  auto kolom = [&](const std::string& kop) {
    const auto it = std::find(rijen[0].begin(), rijen[0].end(), kop);
    EXPECT_NE(it, rijen[0].end()) << kop;
    return static_cast<size_t>(it - rijen[0].begin());
  };
  const size_t totaal = kolom("Totaal"), btwKolom = kolom("BTW"),
               incl = kolom("Totaal (incl. BTW)");
  EXPECT_EQ(rijen[1][btwKolom], MoneyToStr(oudeBtw));
  EXPECT_EQ(rijen[2][btwKolom], MoneyToStr(nieuweBtw));
  EXPECT_EQ(rijen[3][0], "Totalen");
  EXPECT_EQ(rijen[3][btwKolom], MoneyToStr(oudeBtw + nieuweBtw));
  for (size_t k : {totaal, btwKolom, incl})
    EXPECT_EQ(StrToMoney(rijen[3][k]), StrToMoney(rijen[1][k]) + StrToMoney(rijen[2][k])) << k;
}

// Another workstation printed an invoice with the older letters after this
// one read the project's: the window shows it when it opens.
TEST_F(FacturenEditorTest, AnInvoicePrintedElsewhereWithTheOlderLettersShowsWhenTheWindowOpens) {
  TProject* project = DemoProject();
  ASSERT_TRUE(project->GetFactuurHandler()->OudeFacturen().empty());
  TOudeFactuur elders;
  elders.nummer = 12;
  elders.soort = "Factuur volgens offerte";
  elders.bedrag = 100 * MoneyScale;
  elders.datum = Today();
  BewaarOudeFactuur(project->GetProjectMap(true), elders);
  std::vector<std::string> rij;
  Open(*project, [&](QDialog& d) {
    auto& form = dynamic_cast<TdeelFacturenForm&>(d);
    QApplication::processEvents();
    rij = Rij(form.Grid(), 1);
    form.Afbreken();
  });
  EXPECT_TRUE(runner.Done());
  ASSERT_FALSE(rij.empty());
  EXPECT_EQ(rij[0], "12");
  EXPECT_EQ(rij[1], "Factuur volgens offerte (oude stijl)");
}

TEST_F(FacturenEditorTest, TotalsRowColourAndScreenshot) {
  TProject* project = DemoProject();
  TFactuurHandler* h = project->GetFactuurHandler();
  h->SetStandaardSoort(1, false);
  h->NieuweFactuur(TFactuur::StaticClass())->SetPercentage(30, true);
  h->NieuweFactuur(TFactuur::StaticClass())->SetPercentage(70, true);
  h->GetFactuur(0)->SetVerstuurd(true);
  Open(*project, [&](QDialog& d) {
    auto& form = dynamic_cast<TdeelFacturenForm&>(d);
    QApplication::processEvents();
    TSortGrid* grid = form.Grid();
    auto kleur = [&](int row) {
      TFormatOptions f;
      TEditorKind kind = ekPlain;
      grid->OnGetCellFormat(grid, 1, row, TGridDrawState{}, f, kind);
      return f.Brush.Color;
    };
    EXPECT_EQ(kleur(1), clWhiteColor);
    EXPECT_EQ(kleur(3), FacturenTotaalKleur);
    EXPECT_EQ(FacturenTotaalKleur, 0x00B4DCu);
    if (const char* shot = std::getenv("ZYL_FACTUUR_SHOT")) {
      form.setMaximumWidth(QWIDGETSIZE_MAX);
      form.resize(1180, 560);
      QApplication::processEvents();
      form.SetupColumns();
      QApplication::processEvents();
      form.grab().save(QString::fromUtf8(shot));
    }
    form.Afbreken();
  });
  EXPECT_TRUE(runner.Done());
}

TEST_F(RegieFacturenTest, NewInvoiceTakesUnbilledBookingsAndCancelPutsLinksBack) {
  // One stored invoice carries the scaffold already.
  TFactuurHandler* h = project->GetFactuurHandler();
  auto* oud = static_cast<TRegiewerkFactuur*>(h->NieuweFactuur(TRegiewerkFactuur::StaticClass()));
  oud->KoppelBoeking(steiger, true);
  oud->SetOmschrijving("eerste");
  h->update();
  const std::vector<FactuurStand> voor = Stand(*h);

  const int result = Open(*project, [&](QDialog& d) {
    auto& form = dynamic_cast<TRegieWerkFactuurForm&>(d);
    QApplication::processEvents();
    EXPECT_TRUE(form.actShowVerbruikVerdeling->isEnabled());  // the ladder is unbilled
    form.actNewFactuur->trigger();
    ASSERT_EQ(form.Handler()->AantalFacturen(0), 2);
    TFactuur* nieuw = form.Handler()->GetFactuur(1);
    EXPECT_EQ(ladder->GetFactuur(), nieuw);
    // Described as the project, so that closing finds no blank description.
    ASSERT_FALSE(project->GetOmschrijving().empty());
    EXPECT_EQ(nieuw->GetName(), project->GetOmschrijving());
    // Whole, or cut to the header's room with the whole text in its tip.
    EXPECT_EQ(form.lblPrjOmschrijving->FullText().toStdString(), project->GetOmschrijving());
    EXPECT_EQ(nieuw->GetBedrag(0, 1), 25 * MoneyScale);
    form.actNewFactuur->trigger();  // nothing left for a third
    EXPECT_EQ(form.Handler()->GetFactuur(2)->GetBedrag(0, 1), 0);

    // The distribution dialog: moves that are cancelled come back.
    runner.Then([&](QDialog& dd) {
      auto& verdeel = dynamic_cast<TverdeelVerbruikOverFacturenForm&>(dd);
      EXPECT_EQ(verdeel.GekozenFactuur(), form.Handler()->GetFactuur(0));
      EXPECT_EQ(verdeel.grFactuurVerbruik->GetRowObject(1), steiger);
      verdeel.grFactuurVerbruik->MoveCurrent(0, 1, true, false);
      verdeel.UitFactuur();
      EXPECT_EQ(steiger->GetFactuur(), nullptr);
      EXPECT_EQ(verdeel.grOrderVerbruik->GetRowObject(1), steiger);
      verdeel.KiesFactuur(form.Handler()->GetFactuur(2));
      verdeel.AllesNaarFactuur();
      EXPECT_EQ(steiger->GetFactuur(), form.Handler()->GetFactuur(2));
      verdeel.CancelAction()->trigger();
    });
    form.SelecteerFactuur(form.Handler()->GetFactuur(0), fkCode);
    form.actShowVerbruikVerdeling->trigger();
    EXPECT_EQ(steiger->GetFactuur(), form.Handler()->GetFactuur(0));
    EXPECT_EQ(ladder->GetFactuur(), form.Handler()->GetFactuur(1));

    // Moved with OK, then the editor is cancelled.
    runner.Then([&](QDialog& dd) {
      auto& verdeel = dynamic_cast<TverdeelVerbruikOverFacturenForm&>(dd);
      verdeel.grFactuurVerbruik->MoveCurrent(0, 1, true, false);
      verdeel.UitFactuur();
      verdeel.OkAction()->trigger();
    });
    form.actShowVerbruikVerdeling->trigger();
    EXPECT_EQ(steiger->GetFactuur(), nullptr);
    form.Afbreken();
  });
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(result, mrCancel);
  TFactuurHandler* terug = project->GetFactuurHandler();
  EXPECT_EQ(Stand(*terug), voor);
  EXPECT_EQ(steiger->GetFactuur(), terug->GetFactuur(0));
  EXPECT_EQ(ladder->GetFactuur(), nullptr);
}

TEST_F(RegieFacturenTest, SentInvoiceCannotReceiveBookings) {
  TFactuurHandler* h = project->GetFactuurHandler();
  auto* f = static_cast<TRegiewerkFactuur*>(h->NieuweFactuur(TRegiewerkFactuur::StaticClass()));
  f->KoppelBoeking(steiger, true);
  f->SetOmschrijving("verstuurd");
  f->SetVerstuurd(true);
  h->NieuweFactuur(TRegiewerkFactuur::StaticClass())->SetOmschrijving("tweede");
  Open(*project, [&](QDialog& d) {
    auto& form = dynamic_cast<TRegieWerkFactuurForm&>(d);
    QApplication::processEvents();
    runner.Then([&](QDialog& dd) {
      auto& verdeel = dynamic_cast<TverdeelVerbruikOverFacturenForm&>(dd);
      EXPECT_TRUE(verdeel.IsAlleenLezen());
      verdeel.grOrderVerbruik->MoveCurrent(0, 1, true, false);
      verdeel.NaarFactuur();
      EXPECT_EQ(ladder->GetFactuur(), nullptr);
      EXPECT_EQ(Meldingen().back(), "De gekozen factuur (" + f->GetCode() +
                                        ") is al verzonden en kan dus niet meer bewerkt worden.");
      verdeel.OkAction()->trigger();
    });
    form.SelecteerFactuur(f, fkCode);
    form.actShowVerbruikVerdeling->trigger();
    form.Afbreken();
  });
  EXPECT_TRUE(runner.Done());
}

// The project error list's locator for a booking without invoice: nothing
// without a booking; refused while the project has at most one invoice;
// else the distribution on the first invoice with the booking selected
// above, reached when it closes with OK.
TEST_F(RegieFacturenTest, BookingLocatorOpensTheDistributionOnTheBooking) {
  TVerbruikAlgemeen* zeil = Boek("Zeil", 10);
  TFactuurHandler* h = project->GetFactuurHandler();
  const std::string nogGeen = "Er zijn nog geen facturen aangemaakt. Maak eerst facturen aan";
  struct Geval {
    const char* naam;
    int facturen;
    bool metBoeking;
    int antwoord;  // the dialog's, 0: not shown
    bool bereikt;
    std::string melding;
  };
  const Geval gevallen[] = {
      {"zonder boeking", 0, false, 0, false, ""},
      {"geen factuur", 0, true, 0, false, nogGeen},
      {"een factuur", 1, true, 0, false, nogGeen},
      {"twee facturen, Ok", 2, true, mrOk, true, ""},
      {"twee facturen, Afbreken", 2, true, mrCancel, false, ""},
  };
  TZylSessionUI sessieUI;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    while (h->AantalFacturen(0) < g.facturen) {
      auto* f = static_cast<TRegiewerkFactuur*>(h->NieuweFactuur(TRegiewerkFactuur::StaticClass()));
      f->SetOmschrijving("termijn");
      if (h->AantalFacturen(0) == 1) f->KoppelBoeking(steiger, false);
    }
    zeil->SetFactuur(nullptr);
    const size_t meldingen = Meldingen().size();
    if (g.antwoord != 0)
      runner.Then([&](QDialog& d) {
        auto& verdeel = dynamic_cast<TverdeelVerbruikOverFacturenForm&>(d);
        EXPECT_EQ(verdeel.windowTitle().toStdString(), "Verdeel verbruik over facturen");
        EXPECT_EQ(verdeel.GekozenFactuur(), h->GetFactuur(0));
        EXPECT_FALSE(verdeel.IsAlleenLezen());
        // The ladder stands before it among the unbilled.
        EXPECT_EQ(verdeel.grOrderVerbruik->GetRowObject(1), ladder);
        EXPECT_EQ(verdeel.grOrderVerbruik->GetCurrentRowObject(), zeil);
        // Selected in the program's blue with white text.
        const int rij = verdeel.grOrderVerbruik->Row();
        EXPECT_EQ(verdeel.grOrderVerbruik->GetSelectedColor(0, rij), ZylRGB(49, 106, 197));
        EXPECT_EQ(verdeel.grOrderVerbruik->GetSelectedFontColor(0, rij), clWhiteColor);
        verdeel.NaarFactuur();
        EXPECT_EQ(zeil->GetFactuur(), h->GetFactuur(0));
        (g.antwoord == mrOk ? verdeel.OkAction() : verdeel.CancelAction())->trigger();
      });
    std::unique_ptr<TObject> locator =
        sessieUI.CreateFactuurVerbruikSearcher(g.metBoeking ? zeil : nullptr);
    EXPECT_EQ(dynamic_cast<TBaseUISearcher&>(*locator).goToSpot(), g.bereikt);
    EXPECT_TRUE(runner.Done());
    if (g.melding.empty()) {
      EXPECT_EQ(Meldingen().size(), meldingen);
    } else {
      ASSERT_EQ(Meldingen().size(), meldingen + 1);
      EXPECT_EQ(Meldingen().back(), g.melding);
    }
    // Moved with OK it stays on the invoice; Afbreken puts it back.
    EXPECT_EQ(zeil->GetFactuur(), g.bereikt ? h->GetFactuur(0) : nullptr);
    if (g.bereikt) {
      // The error list saves the project after OK: the link is stored.
      EXPECT_TRUE(zeil->NeedsSaving());
      project->update();
      EXPECT_FALSE(zeil->NeedsSaving());
    }
  }
}

// Opened on a booking that is already invoiced, or without invoices, the
// distribution refuses; read-only it opens but moves nothing.
TEST_F(RegieFacturenTest, DistributionOnABooking) {
  TFactuurHandler* h = project->GetFactuurHandler();
  const std::string geen = "Er zijn geen facturen om het verbruik over te verdelen";
  TverdeelVerbruikOverFacturenForm leeg;
  EXPECT_EQ(leeg.ExecuteForBoeking(*ladder, false), mrCancel);
  ASSERT_FALSE(Meldingen().empty());
  EXPECT_EQ(Meldingen().back(), geen);

  auto* f = static_cast<TRegiewerkFactuur*>(h->NieuweFactuur(TRegiewerkFactuur::StaticClass()));
  f->KoppelBoeking(steiger, false);
  TverdeelVerbruikOverFacturenForm gefactureerd;
  const size_t meldingen = Meldingen().size();
  EXPECT_EQ(gefactureerd.ExecuteForBoeking(*steiger, false), mrCancel);
  ASSERT_EQ(Meldingen().size(), meldingen + 1);
  EXPECT_EQ(Meldingen().back(), geen);
  EXPECT_EQ(runner.Runs(), 0);

  runner.Then([&](QDialog& d) {
    auto& verdeel = dynamic_cast<TverdeelVerbruikOverFacturenForm&>(d);
    EXPECT_TRUE(verdeel.IsAlleenLezen());
    EXPECT_EQ(verdeel.grOrderVerbruik->GetCurrentRowObject(), ladder);
    EXPECT_FALSE(verdeel.actToFct->isEnabled());
    EXPECT_FALSE(verdeel.CancelButton()->isVisibleTo(&verdeel));
    verdeel.NaarFactuur();
    verdeel.OkAction()->trigger();
  });
  TverdeelVerbruikOverFacturenForm alleenLezen;
  EXPECT_EQ(alleenLezen.ExecuteForBoeking(*ladder, true), mrOk);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(ladder->GetFactuur(), nullptr);
}

// The distribution dialog opens again at the size it was left and with the
// grids meeting at the same share of its height.
TEST_F(RegieFacturenTest, DistributionRemembersItsSizeAndSplitter) {
  auto* f = static_cast<TRegiewerkFactuur*>(
      project->GetFactuurHandler()->NieuweFactuur(TRegiewerkFactuur::StaticClass()));
  float standaard = 0, gesleept = 0;
  runner.Then([&](QDialog& d) {
    auto& verdeel = dynamic_cast<TverdeelVerbruikOverFacturenForm&>(d);
    QApplication::processEvents();
    verdeel.resize(700, 520);
    QApplication::processEvents();
    standaard = verdeel.SplitterDeel();
    // Dragged down to three quarters of the grids' room.
    const QList<int> maten = verdeel.splitter->sizes();
    const int samen = maten[0] + maten[1];
    verdeel.splitter->setSizes({samen * 3 / 4, samen - samen * 3 / 4});
    gesleept = verdeel.SplitterDeel();
    verdeel.OkAction()->trigger();
  });
  runner.Then([&](QDialog& d) {
    auto& verdeel = dynamic_cast<TverdeelVerbruikOverFacturenForm&>(d);
    QApplication::processEvents();
    // The size it was left at, unless its content needs more.
    EXPECT_EQ(verdeel.size(), QSize(700, 520).expandedTo(verdeel.minimumSize()));
    EXPECT_NEAR(verdeel.SplitterDeel(), gesleept, 2.0 / verdeel.height());
    verdeel.CancelAction()->trigger();
  });
  for (int keer = 0; keer < 2; ++keer) {
    TverdeelVerbruikOverFacturenForm verdeel;
    verdeel.Execute(*f, false);
  }
  EXPECT_TRUE(runner.Done());
  EXPECT_GT(gesleept - standaard, 0.05f);
}

// Read-only, each editor keeps only the buttons the user may press, in
// groups no higher than their last button and a margin.
TEST_F(FacturenEditorTest, ReadOnlyEditorsKeepOnlyTheirButtons) {
  struct Geval {
    bool regie;
    std::vector<std::string> factuur, alleFacturen, onder;
  };
  const Geval gevallen[] = {
      {false, {"btnPrintFactuur"}, {}, {"btnSluit"}},
      {true, {"btnPrintFactuur"}, {"btnVerdeelVerbruik"}, {"btnSluit"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.regie ? "regiewerk" : "deelfacturen");
    TProject* project = DemoProject(g.regie);
    Open(
        *project,
        [&](QDialog& d) {
          auto& form = dynamic_cast<TbaseFacturenForm&>(d);
          QApplication::processEvents();
          auto zichtbaar = [&](QGroupBox* groep) {
            std::vector<std::string> namen;
            int onderkant = 0;
            for (auto* knop : groep->findChildren<QPushButton*>())
              if (knop->isVisibleTo(&form)) {
                namen.push_back(knop->objectName().toStdString());
                onderkant = std::max(onderkant, knop->geometry().bottom());
              }
            if (groep->isVisibleTo(&form)) {
              EXPECT_LE(groep->height(), onderkant + 30);
            }
            return groep->isVisibleTo(&form) ? namen : std::vector<std::string>{};
          };
          EXPECT_EQ(zichtbaar(form.grpFactuur), g.factuur);
          EXPECT_EQ(zichtbaar(form.grpAlleFacturen), g.alleFacturen);
          EXPECT_EQ(zichtbaar(form.grpBottom), g.onder);
          form.Sluiten();
        },
        true);
  }
  EXPECT_TRUE(runner.Done());
}

}  // namespace
