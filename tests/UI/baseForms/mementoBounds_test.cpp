// Remembered bounds on another screen: in proportion, within 95 % of it,
// back on the screen when they lie off it, and within the minimum size.
#include "UI/baseForms/mementoBoundsU.h"

#include <gtest/gtest.h>

#include "UI/baseForms/baseFrm.h"
#include "UI/uiTestSupport.h"

namespace {

class TBoundsForm : public TZylBaseForm {
  ZYL_FORM(TBoundsForm, TZylBaseForm, 1200)
 public:
  TBoundsForm() { setWindowState(Qt::WindowNoState); }
  bool FillsWorkArea() override { return false; }
};

class BoundsTest : public WidgetTest {};

TEST_F(BoundsTest, SavedOnOneScreenRestoresInProportionOnAnother) {
  TBoundsForm form;
  form.move(320, 256);
  form.resize(640, 512);
  auto list = BoundsToScaledList(form, QSize(1280, 1024));
  EXPECT_EQ(list->Values(), (std::vector<float>{256, 256, 768, 768}));
  TBoundsForm other;
  ApplyScaledBounds(list.get(), &other, QSize(1024, 768));
  EXPECT_EQ(other.pos(), QPoint(256, 192));
  EXPECT_EQ(other.size(), QSize(512, 384));
}

TEST_F(BoundsTest, BoundsOffTheScreenComeBackOntoIt) {
  struct Case {
    std::vector<float> stored;
    QRect expected;
  };
  const QSize screen(1000, 800);
  const Case cases[] = {
      // left and top at most 95 %, then moved so the window fits
      {{2000, 2000, 2400, 2300}, QRect(950, 760, 50, 40)},
      // negative positions start at 0
      {{-500, -300, 100, 200}, QRect(0, 0, 98, 156)},
      // wider than the screen: screen less 10
      {{0, 0, 3000, 3000}, QRect(0, 0, 990, 790)},
      // right before left: at least 10 wide
      {{512, 512, 0, 0}, QRect(500, 400, 10, 10)},
  };
  for (const Case& c : cases) {
    TBoundsForm form;
    form.setMinimumSize(1, 1);
    TFloatList list;
    list.SetValues(c.stored);
    ApplyScaledBounds(&list, &form, screen);
    EXPECT_EQ(QRect(form.pos(), form.size()), c.expected) << c.stored[0] << "," << c.stored[1];
  }
}

TEST_F(BoundsTest, MinimumSizeAndShortListsAndMaximisedForms) {
  TBoundsForm form;
  form.SetMinTrackSize(300, 200);
  form.setMinimumSize(1, 1);
  TFloatList list{0, 0, 100, 100};
  ApplyScaledBounds(&list, &form, QSize(1024, 1024));
  EXPECT_EQ(form.size(), QSize(300, 200));
  const QRect before(form.pos(), form.size());
  TFloatList shortList{1, 2, 3};
  ApplyScaledBounds(&shortList, &form, QSize(1024, 1024));
  EXPECT_EQ(QRect(form.pos(), form.size()), before);
  EXPECT_THROW(ApplyScaledBounds(nullptr, &form), EZylAssertion);
  EXPECT_EQ(FitRectToScreen(QRect(5, 6, 2000, 50), QSize(800, 600)), QRect(5, 6, 790, 50));
}

}  // namespace
