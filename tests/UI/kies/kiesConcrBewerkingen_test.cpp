// The changed-norm chooser through the session's user interface: every row
// starts ticked, unticking leaves an operation out, and anything but Ok
// chooses nothing.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "All/zylMoney.h"
#include "UI/kies/kiesConcrBewerkingenU.h"
#include "UI/kies/kiesRegistratieU.h"
#include "UI/uiTestSupport.h"
#include "UI/zylSessionUIu.h"
#include "calcDemoFixture.h"
#include "classes/bewerkingU.h"
#include "classes/veldRegels.h"
#include "compon/SortGrid.h"

// Drives the choosers that ask which operations take over a changed norm, price or article. The
// first test goes through the session's user interface; the second opens three related forms
// directly. Both offer a list of operations, change ticks or press a button from the scripted
// callback, and then look at the list of chosen operations. That list is reused between calls, so
// the tests also show that its old content does not survive a new choice.
class KiesConcrBewerkingen : public TCalcDemoTest {
 protected:
  KiesConcrBewerkingen() {
    TestApp();
    RegisterKiesForms();
  }
  TZylSessionUI sessionUI;
  TScriptedRunner runner;
};

TEST_F(KiesConcrBewerkingen, UntickedRowsAreLeftOutAndCancelChoosesNothing) {
  TPrjCompList aangeboden;
  // Takes up to three operations from the first two lines of the calculation, in line order, so
  // the first offered is the first of the first line that has any.
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < Regel(0, 0, r)->BewerkingCount() && aangeboden.Count() < 3; ++i)
      aangeboden.Add(Regel(0, 0, r)->GetBewerking(i));
  ASSERT_GE(aangeboden.Count(), 2);
  auto* eerste = dynamic_cast<TconcrBewerking*>(aangeboden.Get(0));
  // The separator is asked from the program, so the expected texts hold whether it is a comma or a
  // point.
  const std::string s(1, DecimalSeparatorChar());
  TPrjCompList gekozen;
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TKiesConcrBewerkingenForm&>(dialog);
    EXPECT_EQ(form.windowTitle().toStdString(), "Gewijzigde norm voor " +
                                                    eerste->GetBewerking()->GetName() + " op " +
                                                    eerste->GetBouwdeel()->GetName());
    // The norm is in ten-thousandths of a minute: 125000 / 10000 = 12.50. With position 0, rfind
    // tests whether the text starts with this, since more may follow the unit.
    EXPECT_EQ(form.lblNieuw->text().toStdString().rfind("12" + s + "50 min", 0), 0u);
    // One row above the operations is the header, so operation i stands in row i + 1 and the loop
    // below starts at 1.
    ASSERT_EQ(form.Grid()->RowCount(), aangeboden.Count() + 1);
    for (int r = 1; r < form.Grid()->RowCount(); ++r)
      EXPECT_TRUE(form.Grid()->GetChecked(0, r));
    // Column 0 holds the ticks, and row 1 is the first operation offered.
    form.Grid()->SetChecked(0, 1, false);
    EXPECT_FALSE(form.Grid()->GetChecked(0, 1));
    form.btnOk->click();
  });
  // The last argument is the new norm, the one shown in the label.
  EXPECT_EQ(sessionUI.KiesConcrBewerkingen(aangeboden, gekozen, 100000, 125000), mrOk);
  EXPECT_EQ(gekozen.Count(), aangeboden.Count() - 1);
  // A negative index means not in the list: the unticked operation is the one left out.
  EXPECT_LT(gekozen.IndexOf(eerste), 0);

  runner.Then([&](QDialog& dialog) {
    dynamic_cast<TKiesConcrBewerkingenForm&>(dialog).btnAfbreken->click();
  });
  EXPECT_EQ(sessionUI.KiesConcrBewerkingen(aangeboden, gekozen, 100000, 125000), mrCancel);
  // The list still held the choice of the first run, so cancel has to empty it and not merely add
  // nothing.
  EXPECT_EQ(gekozen.Count(), 0);
}

// The three choosers of the operations form: their caption, labels and extra
// columns, and a line without article shows empty article cells.
TEST_F(KiesConcrBewerkingen, ConsumptionPriceAndNewArticleChoosers) {
  // Operation 0 of a line has no article; 1 and 2 have one.
  TconcrBewerking* zonder = Regel(0, 0, 0)->GetBewerking(0);
  TconcrBewerking* met = Regel(0, 0, 0)->GetBewerking(1);
  TconcrBewerking* anderMet = Regel(0, 0, 1)->GetBewerking(1);
  ASSERT_EQ(zonder->GetConcrArtikel(), nullptr);
  ASSERT_NE(met->GetConcrArtikel(), nullptr);
  const std::string s(1, DecimalSeparatorChar());
  TPrjCompList aangeboden;
  // The order matters: these become rows 1, 2 and 3, and the first one supplies the names in the
  // captions.
  aangeboden.Add(met);
  aangeboden.Add(zonder);
  aangeboden.Add(anderMet);
  TPrjCompList gekozen;

  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TKiesConcrBewerkingArtikelForm&>(dialog);
    EXPECT_EQ(form.windowTitle().toStdString(), "Gewijzigde verbruiknorm voor " +
                                                    met->GetBewerking()->GetName() + " op " +
                                                    met->GetBouwdeel()->GetName() + " met artikel");
    // The new norm, 0.125, is shown with four decimals.
    EXPECT_EQ(form.lblNieuw->text().toStdString(), "0" + s + "1250");
    EXPECT_EQ(form.Grid()->ColCount(), 7);
    EXPECT_EQ(form.Grid()->Cells(6, 0), "oude norm");
    // Column 5 holds the article name and column 6 the old value. Row 2 is the line without
    // article, where both must be empty.
    EXPECT_EQ(form.Grid()->Cells(5, 1), met->GetConcrArtikel()->GetName());
    EXPECT_EQ(form.Grid()->Cells(5, 2), "");  // no article
    EXPECT_EQ(form.Grid()->Cells(6, 2), "");
    // Row 3 is the last operation added, which the checks after Execute expect to miss.
    form.Grid()->SetChecked(0, 3, false);
    form.btnOk->click();
  });
  TKiesConcrBewerkingArtikelForm verbruik;
  EXPECT_EQ(verbruik.Execute(aangeboden, gekozen, 0.125, 0.09), mrOk);
  // Two of three are left: the line without an article is chosen like the others as long as its
  // tick stays.
  EXPECT_EQ(gekozen.Count(), 2);
  EXPECT_LT(gekozen.IndexOf(anderMet), 0);

  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TKiesConcrBewerkingArtikelPrijsForm&>(dialog);
    // Here the title names the article and not the operation or building part, which is also why
    // the building part label is hidden.
    EXPECT_EQ(form.windowTitle().toStdString(),
              "Gewijzigde artikelprijs voor alle " + met->GetConcrArtikel()->GetName());
    EXPECT_EQ(form.lblBewerkingKop->text().toStdString(), "Artikel");
    EXPECT_TRUE(form.lblBouwdeel->isHidden());
    // The expected text takes the same conversion as the price passed to Execute, so it does not
    // depend on how an amount is written out.
    EXPECT_EQ(form.lblNieuw->text().toStdString(), MoneyToStr(StrToMoney("7" + s + "5")));
    EXPECT_EQ(form.Grid()->Cells(6, 0), "oude prijs");
    // The price with the decimals it is used with.
    EXPECT_EQ(form.Grid()->Cells(6, 1), BedragTekst(met->GetConcrArtikel()->GetPrijs(1)));
    form.btnAfbreken->click();
  });
  TKiesConcrBewerkingArtikelPrijsForm prijs;
  EXPECT_EQ(prijs.Execute(aangeboden, gekozen, StrToMoney("7" + s + "5"), 0), mrCancel);
  // The two operations of the previous run are gone after the cancel.
  EXPECT_EQ(gekozen.Count(), 0);

  // Taken from an operation that has one, so the new article is one the calculation already uses.
  TArtikel* nieuwArtikel = anderMet->GetConcrArtikel()->GetArtikel();
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TKiesConcrBewerkingenNewArtForm&>(dialog);
    EXPECT_EQ(form.windowTitle().toStdString(), "Gewijzigd artikel voor " +
                                                    met->GetBewerking()->GetName() + " op " +
                                                    met->GetBouwdeel()->GetName());
    EXPECT_EQ(form.lblNieuw->text().toStdString(), nieuwArtikel->GetName());
    // The value depends on the demo data, so just the unit of the time norm is checked.
    EXPECT_NE(form.lblTijdnorm->text().toStdString().find(" min/"), std::string::npos);
    EXPECT_EQ(form.Grid()->ColCount(), 8);
    EXPECT_EQ(form.Grid()->Cells(4, 0), "tijdnorm");
    EXPECT_EQ(form.Grid()->Cells(7, 0), "prijs");
    // The operation that was changed is passed apart from the list; the form keeps it and takes
    // its caption from it.
    EXPECT_EQ(form.Bewerking(), met);
    form.btnOk->click();
  });
  TPrjCompList anderen;
  anderen.Add(anderMet);
  TKiesConcrBewerkingenNewArtForm nieuw;
  EXPECT_EQ(nieuw.Execute(*met, anderen, gekozen, nieuwArtikel, nullptr), mrOk);
  // The changed operation is not among the offered ones, so just the one other operation comes
  // back.
  EXPECT_EQ(gekozen.Count(), 1);
}
