// The subtotal step: one button per allowed kind, the remembered kind
// checked when offered, else "per week", else the first; the choice is
// remembered and answered with the step result.
#include <gtest/gtest.h>

#include "UI/main/core/mainSessionFixture.h"
#include "UI/uiTestSupport.h"
#include "UI/weekstaat/weekstaatStappenU.h"
#include "classes/memento/memento.h"

namespace {

class TijdVakStap : public TMainSessionTest {
 protected:
  TijdVakStap() { TestApp(); }
  TScriptedRunner runner;
};

TEST_F(TijdVakStap, TheRememberedKindWhenOfferedElseWeekElseTheFirst) {
  struct TGeval {
    uint8_t toegestaan;
    int onthouden;  // -1: nothing remembered
    size_t knoppen;
    int gekozen;
  };
  for (const TGeval& g : {TGeval{7, 2, 3, 2}, TGeval{7, -1, 3, 1}, TGeval{3, 2, 2, 1},
                          TGeval{5, 1, 2, 0}, TGeval{1, 1, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << int(g.toegestaan) << " " << g.onthouden);
    TMemento& m = *ZylSession().GetFormState(1116, -1);
    m.SetIntListCount(0);
    if (g.onthouden >= 0) SetMementoIntArray(m, 0, {g.onthouden});
    TkiesTijdVakWizardForm stap;
    runner.Then([&](QDialog&) {
      EXPECT_EQ(stap.Keuzes().size(), g.knoppen);
      for (QAction* a : stap.BaseActions()->Actions())
        if (a->objectName() == "actNext") a->trigger();
    });
    int soort = -1;
    EXPECT_EQ(stap.Execute(g.toegestaan, soort), srNext);
    EXPECT_TRUE(runner.Done());
    EXPECT_EQ(soort, g.gekozen);
    ASSERT_EQ(m.IntListCount(), 1);
    EXPECT_EQ(m.IntList(0)->Get(0), g.gekozen);
  }
}

}  // namespace
