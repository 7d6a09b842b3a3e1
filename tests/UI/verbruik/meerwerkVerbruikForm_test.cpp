// The extra-work window on the demo project: extra work accepted for a fixed
// amount shows and stores its amount and invoice text, refuses an amount
// under 0.02 and an empty text; switched back to time and material the fields
// empty and closing asks nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include "UI/uiTestSupport.h"
#include "UI/verbruik/meerwerkVerbruikFormU.h"
#include "UI/verbruik/verbruikRegistratieU.h"
#include "classes/orders.h"
#include "demoCatalogusFixture.h"
#include "demoProject.h"

namespace {

class MeerwerkVerbruikTest : public TDemoCatalogusTest {
 protected:
  MeerwerkVerbruikTest() {
    TestApp();
    RegisterVerbruikForms();
    ZorgVoorDemoArtikelen(catalogus);
    project = MaakDemoProject(catalogus);
  }
  // The window's own messages (the demo project's VAT rate is not among the
  // session's, which the results panel reports).
  std::vector<std::string> Meldingen() {
    std::vector<std::string> eigen;
    for (const std::string& m : ui.CallsOf("ShowMessage"))
      if (m.find("btw") == std::string::npos) eigen.push_back(m);
    return eigen;
  }
  std::unique_ptr<TProject> project;
  TScriptedRunner runner;
};

TEST_F(MeerwerkVerbruikTest, AcceptedAmountAndInvoiceTextAreCheckedAndStored) {
  ASSERT_TRUE(project->GetMwAangenomen());
  TmeerwerkVerbruikForm form;
  runner.Then([&](QDialog&) {
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle().toStdString().rfind("Meerwerk", 0), 0u);
    EXPECT_EQ(form.cbMwAangenomen->currentIndex(), 1);
    EXPECT_FALSE(form.Collapsed());
    EXPECT_EQ(form.edMwAangenomenBedrag->text().toStdString(),
              project->MwAangenomenBedragAsString());
    EXPECT_EQ(form.edMwAangenomenRegel->text().toStdString(), "meerwerk volgens afspraak");
    EXPECT_TRUE(form.edMwAangenomenBedrag->isEnabled());
    EXPECT_TRUE(form.imgAangenomenUpDown->isVisibleTo(&form));
    EXPECT_FALSE(form.Projecten()->isEnabled());
    const int open = form.pnlMwAangenomen->height();

    // 0.01 is refused, 0.02 is accepted; then the invoice text must be there.
    form.edMwAangenomenBedrag->setText("0,01");
    form.Sluiten();
    EXPECT_TRUE(form.isVisible());
    form.edMwAangenomenBedrag->setText("0,02");
    form.edMwAangenomenRegel->clear();
    form.Sluiten();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Meldingen(), (std::vector<std::string>{
                               "Het bedrag voor aangenomen meerwerk moet groter dan 0 zijn",
                               "De factuurtekst is nog leeg."}));
    // Typing the amount already reaches the project.
    form.edMwAangenomenBedrag->setText("1250");
    EXPECT_EQ(project->GetMwAangenomenBedrag(), 1250 * MoneyScale);
    form.edMwAangenomenRegel->clear();
    QTest::keyClicks(form.edMwAangenomenRegel, "Extra kozijn");

    // Folding the panel keeps what was typed.
    QTest::mouseClick(form.imgAangenomenUpDown, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(form.Collapsed());
    EXPECT_LT(form.pnlMwAangenomen->height(), open);
    EXPECT_EQ(form.edMwAangenomenRegel->text().toStdString(), "Extra kozijn");
    form.Sluiten();
  });
  form.Execute(project->GetMeerWerk(), false, false, nullptr, -1);
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(project->GetMwAangenomen());
  EXPECT_EQ(project->GetMwAangenomenBedrag(), 1250 * MoneyScale);
  EXPECT_EQ(project->GetMwAangenomenRgl(), "Extra kozijn");
  EXPECT_NE(project->GetID(), -1);  // the project was saved
}

TEST_F(MeerwerkVerbruikTest, BackToTimeAndMaterialEmptiesTheFieldsAndAsksNothing) {
  TmeerwerkVerbruikForm form;
  runner.Then([&](QDialog&) {
    QApplication::processEvents();
    form.cbMwAangenomen->setCurrentIndex(0);
    emit form.cbMwAangenomen->activated(0);
    QApplication::processEvents();
    EXPECT_FALSE(project->GetMwAangenomen());
    EXPECT_TRUE(form.Collapsed());
    EXPECT_EQ(form.edMwAangenomenBedrag->text(), QString());
    EXPECT_EQ(form.edMwAangenomenRegel->text(), QString());
    EXPECT_FALSE(form.edMwAangenomenBedrag->isEnabled());
    EXPECT_FALSE(form.edMwAangenomenRegel->isEnabled());
    EXPECT_FALSE(form.imgAangenomenUpDown->isVisibleTo(&form));
    form.Sluiten();
  });
  form.Execute(project->GetMeerWerk(), false, false, nullptr, -1);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Meldingen(), std::vector<std::string>{});
  EXPECT_FALSE(project->GetMwAangenomen());
}

TEST_F(MeerwerkVerbruikTest, ReadOnlyChangesNothing) {
  const TMoney bedrag = project->GetMwAangenomenBedrag();
  TmeerwerkVerbruikForm form;
  runner.Then([&](QDialog&) {
    QApplication::processEvents();
    EXPECT_FALSE(form.cbMwAangenomen->isEnabled());
    EXPECT_TRUE(form.edMwAangenomenBedrag->isReadOnly());
    EXPECT_TRUE(form.edMwAangenomenRegel->isReadOnly());
    form.edMwAangenomenBedrag->setText("0");
    form.Sluiten();  // no check: nothing is stored
  });
  form.Execute(project->GetMeerWerk(), true, false, nullptr, -1);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Meldingen(), std::vector<std::string>{});
  EXPECT_EQ(project->GetMwAangenomenBedrag(), bedrag);
}

}  // namespace
