// The article and general-cost pages in the consumption window on the demo
// project: two articles chosen at once (one packaged) and their quantities
// typed, the read-only total, another article through the ellipsis, and a
// general cost of time-and-material work with the automatic profit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include "UI/uiTestSupport.h"
#include "UI/verbruik/VerbruikAlgemeenFormU.h"
#include "UI/verbruik/kiesArtikelForm3U.h"
#include "UI/verbruik/verbruikArtikelFormU.h"
#include "UI/verbruik/verbruikFormU.h"
#include "UI/verbruik/verbruikRegistratieU.h"
#include "classes/orders.h"
#include "classes/verbruikU.h"
#include "classes/verpakkingU.h"
#include "compon/SortGrid.h"
#include "demoCatalogusFixture.h"
#include "demoProject.h"

namespace {

class VerbruikPaginaTest : public TDemoCatalogusTest {
 protected:
  VerbruikPaginaTest() {
    TestApp();
    RegisterVerbruikForms();
    ZorgVoorDemoArtikelen(catalogus);
    primer = catalogus.GetArtikelById(301);
    gloss = catalogus.GetArtikelById(302);
    // The gloss comes in tins of 2.5 of its unit.
    TVerpakking blik(gloss);
    blik.SetGegevens(catalogus.GetVerpakkingSoort(0), gloss->GetEenheid(), 2.5);
    gloss->SetVerpakking(&blik);
    primer->VerwijderVerpakking();
    project = MaakDemoProject(catalogus);
  }
  // A cell typed as the grid hands it over for checking; answers whether it
  // was accepted, with the text the cell then shows.
  static bool Typ(TSortGrid* grid, int col, int row, const std::string& tekst,
                  std::string* getoond = nullptr) {
    std::string nieuw = tekst;
    bool geldig = true;
    grid->OnCellValidate(grid, col, row, grid->Cells(col, row), nieuw, geldig);
    if (getoond != nullptr) *getoond = nieuw;
    return geldig;
  }
  static bool Bewerkbaar(TSortGrid* grid, int col, int row) {
    bool kan = false;
    grid->OnIsEditable(grid, col, row, kan);
    return kan;
  }
  static int RijVan(TSortGrid* grid, TArtikel* artikel) {
    for (int row = 1; row < grid->RowCount(); ++row)
      if (grid->Cells(0, row) == artikel->GetName()) return row;
    return -1;
  }
  TArtikel* primer = nullptr;
  TArtikel* gloss = nullptr;
  std::unique_ptr<TProject> project;
  TScriptedRunner runner;
};

TEST_F(VerbruikPaginaTest, TwoArticlesChosenAndTheirQuantitiesTyped) {
  ASSERT_NE(catalogus.VerpakkingSoortCount(), 0);
  TOfferteVerbruikForm form;
  TOrder* order = project->GetOrder();
  runner.Then([&](QDialog&) {
    auto* page = dynamic_cast<TVerbruikArtikelForm*>(form.CurrentPage());
    ASSERT_NE(page, nullptr);
    TSortGrid* grid = page->Grid();
    EXPECT_EQ(grid->Cells(0, 0), "artikel");
    EXPECT_EQ(grid->ColCount(), 8);  // not time-and-material
    form.NieuwVerbruik();
    ASSERT_EQ(order->AantalVerbruikArtikel(), 2);
    const int rijPrimer = RijVan(grid, primer), rijGloss = RijVan(grid, gloss);
    ASSERT_GT(rijPrimer, 0);
    ASSERT_GT(rijGloss, 0);
    EXPECT_EQ(grid->Cells(5, rijGloss), catalogus.GetVerpakkingSoort(0)->GetName());
    EXPECT_EQ(page->HintAt(5, rijGloss), gloss->GetVerpakking()->GetOmschrijving(false));
    EXPECT_EQ(page->HintAt(5, rijPrimer), "");
    EXPECT_EQ(page->HintAt(4, rijGloss), "");

    // Quantities in display units: tins for the gloss.
    std::string getoond;
    EXPECT_TRUE(Typ(grid, 4, rijGloss, "2", &getoond));
    EXPECT_EQ(getoond, "2,0");
    auto* glossBoeking = page->RowBooking(rijGloss);
    EXPECT_DOUBLE_EQ(glossBoeking->GetAantal(), 5);
    EXPECT_TRUE(Typ(grid, 4, rijPrimer, "3,5"));
    EXPECT_EQ(grid->Cells(7, rijGloss), glossBoeking->GetTotaleKostenTekst(0));
    // Refused: the old value stays.
    EXPECT_FALSE(Typ(grid, 4, rijPrimer, "-1"));
    EXPECT_FALSE(Typ(grid, 6, rijPrimer, "-1"));
    const std::vector<std::string> meldingen = ui.CallsOf("ShowMessage");
    ASSERT_GE(meldingen.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(meldingen.end() - 2, meldingen.end()),
              (std::vector<std::string>{"Verbruik mag niet negatief zijn",
                                        "De prijs mag niet negatief zijn"}));
    EXPECT_EQ(grid->Cells(4, rijPrimer), "3,5");
    // The total cannot be typed in; the date comes from the picker.
    EXPECT_FALSE(Bewerkbaar(grid, 7, rijPrimer));
    EXPECT_TRUE(Bewerkbaar(grid, 6, rijPrimer));
    const std::string datum = grid->Cells(2, rijPrimer);
    EXPECT_TRUE(Typ(grid, 2, rijPrimer, "01-01-2000", &getoond));
    EXPECT_EQ(getoond, datum);
    form.Sluiten();
  });
  runner.Then([&](QDialog& dialog) {
    auto& kies = dynamic_cast<TKiesArtikelForm3&>(dialog);
    EXPECT_TRUE(kies.rbJustInOfferte->isChecked());
    kies.lbIDObjecten->selectAll();
    kies.btnKies->click();
  });
  form.Execute(order, false, false, nullptr, -1);
  EXPECT_TRUE(runner.Done());
  ASSERT_EQ(order->AantalVerbruikArtikel(), 2);
  const TMoney totaal = order->GetTotaalArtikel(0);
  EXPECT_GT(totaal, 0);

  // Closing stored them: read back, the gloss still counts in tins.
  ASSERT_NE(project->GetID(), -1);
  order->WisVerbruik();
  order->load();
  ASSERT_EQ(order->AantalVerbruikArtikel(), 2);
  EXPECT_EQ(order->GetTotaalArtikel(0), totaal);
  for (int i = 0; i < 2; ++i) {
    TVerbruikArtikel* v = order->GetVerbruikArtikel(i);
    if (v->GetArtikel() != gloss) continue;
    ASSERT_TRUE(v->HeeftVerpakking());
    EXPECT_DOUBLE_EQ(v->GetAantal(), 5);
  }
}

TEST_F(VerbruikPaginaTest, AnotherArticleKeepsTheQuantityOnlyForTheSameDisplayUnit) {
  TOrder* order = project->GetOrder();
  auto* boeking = new TVerbruikArtikel();
  boeking->SetArtikel(gloss);
  boeking->SetAantal(5);
  order->AddVerbruik(boeking, true);
  TOfferteVerbruikForm form;
  runner.Then([&](QDialog&) {
    auto* page = dynamic_cast<TVerbruikArtikelForm*>(form.CurrentPage());
    ASSERT_NE(page, nullptr);
    const int row = page->Grid()->IndexOfRowObject(boeking);
    page->ChangeArtikel(row);  // cancelled
    EXPECT_EQ(boeking->GetArtikel(), gloss);
    page->ChangeArtikel(row);  // the gloss again
    EXPECT_DOUBLE_EQ(boeking->GetAantal(), 5);
    page->ChangeArtikel(row);  // the primer: no tins
    EXPECT_EQ(boeking->GetArtikel(), primer);
    EXPECT_DOUBLE_EQ(boeking->GetAantal(), 0);
    EXPECT_EQ(page->Grid()->Cells(0, row), primer->GetName());
    form.Sluiten();
  });
  runner.Then(
      [](QDialog& dialog) { dynamic_cast<TKiesArtikelForm3&>(dialog).btnAfbreken->click(); });
  for (TArtikel* keuze : {gloss, primer})
    runner.Then([keuze](QDialog& dialog) {
      auto& kies = dynamic_cast<TKiesArtikelForm3&>(dialog);
      for (int i = 0; i < kies.lbIDObjecten->count(); ++i)
        if (kies.lbIDObjecten->item(i)->text().toStdString() == keuze->GetName())
          kies.lbIDObjecten->setCurrentRow(i);
      kies.btnKies->click();
    });
  form.Execute(order, false, false, nullptr, -1);
  EXPECT_TRUE(runner.Done());
}

// A page without bookings shows one empty row: a click on its "..." (the
// first click of a double-click too: the choice then takes the rest) opens
// the article choice, and the articles chosen are booked as "Nieuw" books
// them.
TEST_F(VerbruikPaginaTest, TheEmptyRowsEllipsisChoosesTheArticlesToBook) {
  TOrder* order = project->GetOrder();
  ASSERT_EQ(order->AantalVerbruikArtikel(), 0);
  TOfferteVerbruikForm form;
  // Where a pointer lands: on the editor when it lies over the cell, else
  // on the grid's viewport.
  const auto klik = [&](TSortGrid* grid, QPoint op) {
    if (!form.isActiveWindow()) {
      // A closed choice hands the activation back, as the window manager does.
      form.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QWidget* doel = grid->viewport()->childAt(op);
    if (doel == nullptr || !doel->isVisible()) doel = grid->viewport();
    QTest::mouseClick(doel, Qt::LeftButton, {}, doel->mapFrom(grid->viewport(), op));
    QApplication::processEvents();
  };
  runner.Then([&](QDialog&) {
    auto* page = dynamic_cast<TVerbruikArtikelForm*>(form.CurrentPage());
    ASSERT_NE(page, nullptr);
    TSortGrid* grid = page->Grid();
    ASSERT_EQ(grid->RowCount(), 2);
    ASSERT_EQ(page->RowBooking(1), nullptr);
    const QRect cel = grid->CellRect(0, 1);
    const QPoint knop(cel.right() - 4, cel.center().y());
    klik(grid, cel.center());  // the cell, not its button: nothing opens
    klik(grid, knop);
    EXPECT_EQ(order->AantalVerbruikArtikel(), 0);  // the choice was cancelled
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    klik(grid, knop);
    ASSERT_EQ(order->AantalVerbruikArtikel(), 1);
    EXPECT_EQ(order->GetVerbruikArtikel(0)->GetArtikel(), primer);
    EXPECT_EQ(grid->Cells(0, grid->Row()), primer->GetName());
    // A booking without a quantity goes when the window closes.
    EXPECT_TRUE(Typ(grid, 4, grid->Row(), "3"));
    form.Sluiten();
  });
  runner.Then(
      [](QDialog& dialog) { dynamic_cast<TKiesArtikelForm3&>(dialog).btnAfbreken->click(); });
  runner.Then([&](QDialog& dialog) {
    auto& kies = dynamic_cast<TKiesArtikelForm3&>(dialog);
    for (int i = 0; i < kies.lbIDObjecten->count(); ++i)
      if (kies.lbIDObjecten->item(i)->text().toStdString() == primer->GetName())
        kies.lbIDObjecten->setCurrentRow(i);
    kies.btnKies->click();
  });
  form.Execute(order, false, false, nullptr, -1);
  EXPECT_TRUE(runner.Done());
  // Closing stored the booking with its quantity.
  order->WisVerbruik();
  order->load();
  ASSERT_EQ(order->AantalVerbruikArtikel(), 1);
  EXPECT_EQ(order->GetVerbruikArtikel(0)->GetArtikel(), primer);
}

TEST_F(VerbruikPaginaTest, GeneralCostWithTheAutomaticProfit) {
  project->SetRegiewerk(true);
  project->SetMwAangenomen(false);
  TOrder* order = project->GetOrder();
  TregieWerkVerbruikForm form;
  runner.Then([&](QDialog&) {
    form.KiesPagina(vpAlgemeen);
    auto* page = dynamic_cast<TVerbruikAlgemeenForm*>(form.CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->ShowsWinstPercentage());
    EXPECT_TRUE(form.WinstPercGroup()->isVisibleTo(&form));
    TSortGrid* grid = page->Grid();
    EXPECT_EQ(grid->ColCount(), 5);
    form.AutoWinstPercBox()->setChecked(true);
    form.WinstPercEdit()->setText("20");
    form.NieuwVerbruik();
    ASSERT_EQ(order->AantalVerbruikAlgemeen(), 1);
    TVerbruikAlgemeen* v = order->GetVerbruikAlgemeen(0);
    const int row = grid->IndexOfRowObject(v);
    EXPECT_DOUBLE_EQ(v->GetAantal(), 1);
    EXPECT_TRUE(Typ(grid, 0, row, "Steiger"));
    std::string getoond;
    EXPECT_TRUE(Typ(grid, 3, row, "100", &getoond));
    EXPECT_EQ(getoond, "100,00");
    EXPECT_EQ(grid->Cells(4, row), "120,00");
    EXPECT_EQ(v->GetTotaleKosten(1), 120 * MoneyScale);
    EXPECT_FALSE(Typ(grid, 3, row, "honderd"));
    EXPECT_EQ(v->GetTotaleKosten(0), 100 * MoneyScale);
    // An invalid percentage counts as 20.
    form.WinstPercEdit()->setText("x");
    EXPECT_TRUE(Typ(grid, 3, row, "50"));
    EXPECT_EQ(grid->Cells(4, row), "60,00");
    // Without the automatic profit the sales total stays.
    form.AutoWinstPercBox()->setChecked(false);
    EXPECT_TRUE(Typ(grid, 3, row, "10"));
    EXPECT_EQ(grid->Cells(4, row), "60,00");
    form.Sluiten();
  });
  form.Execute(order, false, false, nullptr, -1);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(order->GetTotaalAlgemeen(1), 60 * MoneyScale);
}

}  // namespace

// A booking's date typed as a day the month does not have is refused with a
// message; the booking keeps its date.
TEST_F(VerbruikPaginaTest, ATypedDayTheMonthLacksIsRefusedWithAMessage) {
  TOfferteVerbruikForm form;
  TOrder* order = project->GetOrder();
  runner.Then([&](QDialog&) {
    auto* page = dynamic_cast<TVerbruikArtikelForm*>(form.CurrentPage());
    ASSERT_NE(page, nullptr);
    TSortGrid* grid = page->Grid();
    form.NieuwVerbruik();
    const int rij = RijVan(grid, primer);
    ASSERT_GT(rij, 0);
    const TDateTime datum = page->RowBooking(rij)->GetDatum();
    const std::string cel = grid->Cells(2, rij);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    grid->setFocus();
    grid->FocusCell(2, rij, true);
    QTest::keyClick(grid, Qt::Key_Return);
    TXDateTimePicker* picker = grid->DatePicker();
    ASSERT_TRUE(picker->isVisible());
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(picker, QStringLiteral("31022026"));
    EXPECT_EQ(picker->text(), "31-02-2026");
    const size_t voor = ui.CallsOf("ShowMessage").size();
    QTest::keyClick(picker, Qt::Key_Return);
    const std::vector<std::string> meldingen = ui.CallsOf("ShowMessage");
    ASSERT_EQ(meldingen.size(), voor + 1);
    EXPECT_EQ(meldingen.back(), "'31-02-2026' is geen geldige datum");
    EXPECT_EQ(page->RowBooking(rij)->GetDatum(), datum);
    EXPECT_EQ(grid->Cells(2, rij), cel);
    // A real day is taken.
    QTest::keyClick(grid, Qt::Key_Left);
    grid->FocusCell(2, rij, true);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(picker->isVisible());
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(picker, QStringLiteral("28022026"));
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(ui.CallsOf("ShowMessage").size(), voor + 1);
    EXPECT_EQ(grid->Cells(2, rij), "28-02-2026");
    form.Sluiten();
  });
  runner.Then([&](QDialog& dialog) {
    auto& kies = dynamic_cast<TKiesArtikelForm3&>(dialog);
    kies.lbIDObjecten->selectAll();
    kies.btnKies->click();
  });
  form.Execute(order, false, false, nullptr, -1);
  EXPECT_TRUE(runner.Done());
}
