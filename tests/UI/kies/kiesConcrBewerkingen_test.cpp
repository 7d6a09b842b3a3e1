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
#include "compon/SortGrid.h"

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
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < Regel(0, 0, r)->BewerkingCount() && aangeboden.Count() < 3; ++i)
      aangeboden.Add(Regel(0, 0, r)->GetBewerking(i));
  ASSERT_GE(aangeboden.Count(), 2);
  auto* eerste = dynamic_cast<TconcrBewerking*>(aangeboden.Get(0));
  const std::string s(1, DecimalSeparatorChar());
  TPrjCompList gekozen;
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TKiesConcrBewerkingenForm&>(dialog);
    EXPECT_EQ(form.windowTitle().toStdString(), "Gewijzigde norm voor " +
                                                    eerste->GetBewerking()->GetName() + " op " +
                                                    eerste->GetBouwdeel()->GetName());
    EXPECT_EQ(form.lblNieuw->text().toStdString().rfind("12" + s + "50 min", 0), 0u);
    ASSERT_EQ(form.Grid()->RowCount(), aangeboden.Count() + 1);
    for (int r = 1; r < form.Grid()->RowCount(); ++r)
      EXPECT_TRUE(form.Grid()->GetChecked(0, r));
    form.Grid()->SetChecked(0, 1, false);
    EXPECT_FALSE(form.Grid()->GetChecked(0, 1));
    form.btnOk->click();
  });
  EXPECT_EQ(sessionUI.KiesConcrBewerkingen(aangeboden, gekozen, 100000, 125000), mrOk);
  EXPECT_EQ(gekozen.Count(), aangeboden.Count() - 1);
  EXPECT_LT(gekozen.IndexOf(eerste), 0);

  runner.Then([&](QDialog& dialog) {
    dynamic_cast<TKiesConcrBewerkingenForm&>(dialog).btnAfbreken->click();
  });
  EXPECT_EQ(sessionUI.KiesConcrBewerkingen(aangeboden, gekozen, 100000, 125000), mrCancel);
  EXPECT_EQ(gekozen.Count(), 0);
}
