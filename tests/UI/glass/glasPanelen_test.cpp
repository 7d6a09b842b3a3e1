// The pane-distribution form, which the calculation never opens, and the
// code panel: what they are given is what they keep, and the panel's
// buttons raise their events.
#include <gtest/gtest.h>

#include "UI/glass/glasEditorU.h"
#include "UI/glass/verdeelRuitenFormU.h"
#include "classes/Glas/ruitU.h"
#include "glasDemoFixture.h"

TEST_F(TGlasDemoTest, TheDistributionFormKeepsWhatItIsGivenAndIsNeverNeeded) {
  EXPECT_FALSE(VerdeelGlasOverRegels());
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  TconcrRuitListO ruiten;
  ruiten.Add(new TconcrRuit());
  TConcrRuitPrjDlRglListO regels;
  regels.Add(new TConcrRuitPrjDlRgl());
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TverdeelRuitenForm&>(dialog);
    EXPECT_EQ(form.Regel(), regel);
    EXPECT_EQ(form.Ruiten(), &ruiten);
    EXPECT_EQ(form.RuitRegels(), &regels);
    EXPECT_EQ(form.RuitenPerRegel(), 3);
    form.OkButton()->click();
  });
  TverdeelRuitenForm form;
  EXPECT_EQ(form.Execute(*regel, ruiten, regels, 3), mrOk);
  EXPECT_TRUE(runner.Done());
}

TEST(GlasEditor, TheCodeIsShownAndOkAndAfbrekenRaiseTheirEvents) {
  TestApp();
  TGlasEditor editor;
  editor.resize(800, 600);
  editor.SetCode("8-12-5");
  EXPECT_EQ(editor.Code(), "8-12-5");
  int ok = 0, afbreken = 0;
  editor.OnOk = [&] { ++ok; };
  editor.OnAfbreken = [&] { ++afbreken; };
  editor.btnOk->click();
  editor.btnAfbreken->click();
  editor.btnAfbreken->click();
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(afbreken, 2);
}
