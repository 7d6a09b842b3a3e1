// Run-time layout: rows, spreads, alignment and the fit and scale sums.
#include "All/widgets/zylLayout.h"

#include <gtest/gtest.h>
#include <QLabel>

#include "All/zylBase.h"
#include "qtTestApp.h"

namespace {

// Places plain child widgets in a parent of fixed size and compares their coordinates with sums
// worked out by hand. The steps of the first test share the same three widgets, so a position set
// by one call is the starting point of the next. The parent is never shown, and its children still
// take part in the spreads; an explicit hide() is what takes a control out.
class LayoutTest : public WidgetTest {
 protected:
  // The parent owns the widget, so a test neither deletes it nor keeps it beyond the fixture.
  QWidget* Child(int w, int h) {
    auto* c = new QWidget(&parent);
    c->resize(w, h);
    return c;
  }
  QWidget parent;
};

TEST_F(LayoutTest, RowsAndSpreads) {
  parent.resize(400, 300);
  QWidget *a = Child(50, 20), *b = Child(60, 30), *c = Child(70, 10);
  // The 10 is shared over the two gaps, 5 each. The row is 50 + 60 + 70 + 10 = 190 wide and starts
  // at (400 - 190) / 2 = 105; b follows at 105 + 50 + 5 = 160.
  CenterRowHorizontally({a, b, c}, 10);
  EXPECT_EQ(a->x(), 105);
  EXPECT_EQ(b->x(), 160);
  EXPECT_EQ(c->x(), 225);

  b->hide();  // hidden controls take no place
  SpreadVisibleHorizontally({a, b, c}, 0);
  EXPECT_EQ(a->x(), 93);  // (400 - 120) / 3
  EXPECT_EQ(c->x(), 93 + 50 + 93);
  // The 10 is taken off the height before dividing and is added above the first control. The 5 is
  // a plain shift that stays out of the division.
  SpreadVisibleVertically({a, b, c}, 10, 5);
  EXPECT_EQ(a->y(), 5 + 10 + 86);  // (300 - 10 - 30) / 3 = 86
  EXPECT_EQ(c->y(), a->y() + 20 + 86);

  PlaceRightOf(a, c, 8);
  EXPECT_EQ(c->x(), ControlRight(a) + 8);
  EXPECT_EQ(VerticalCenter(c), VerticalCenter(a));
  // Half of the width of 400 is 200, and the gap of 10 is laid around that point: a ends at 195
  // and b starts at 205.
  PlaceAtPercentage(a, b, 50, 10);
  EXPECT_EQ(ControlRight(a), 195);
  EXPECT_EQ(b->x(), 205);
  // The first control has its top at 10, so its centre is at 20. The step of 40 runs from centre
  // to centre, whatever the heights: c is 10 high and has its centre at 60.
  StackVertically({a, c}, 10, 40);
  EXPECT_EQ(VerticalCenter(a), 20);
  EXPECT_EQ(VerticalCenter(c), 60);
  EXPECT_THROW(PlaceInRow({a, b}, {1, 2}), EZylAssertion);
  try {
    AlignLabelsToEdits({a, b}, {c});
    FAIL();
  } catch (const EZylAssertion& e) {
    EXPECT_NE(std::string(e.what()).find("Er zitten 2 labels en 1 edits"), std::string::npos);
  }
  QWidget orphan;
  EXPECT_THROW(CenterInParent(&orphan), EZylAssertion);
}

TEST_F(LayoutTest, ArraysMarkersAndSums) {
  parent.resize(400, 300);
  QWidget* a = Child(50, 20);
  auto* label = new QLabel(&parent);
  label->hide();
  EXPECT_EQ(VisibleControls({a, label}), TControlArray{a});
  EXPECT_EQ(ExcludeClass({a, label}, &QLabel::staticMetaObject), TControlArray{a});
  EXPECT_EQ(RemoveFromControlArray({a, label}, a), TControlArray{label});

  a->move(30, 40);
  QWidget* star = AddRequiredMarker(a);
  // The marker stands 5 to the right of the control, 30 + 50 + 5 = 85, at the same top.
  EXPECT_EQ(star->pos(), QPoint(85, 40));
  EXPECT_EQ(static_cast<QLabel*>(star)->text(), "*");

  // The spare width is odd: (100 - 21) / 2 is cut from 39.5 to 39.
  EXPECT_EQ(CenterRect(QRect(0, 0, 100, 50), QRect(0, 0, 21, 10)), QRect(39, 20, 21, 10));
  // The pair is a numerator and a denominator. A picture of 400 x 100 in a box of 200 x 200 gets
  // 200/400 and becomes 200 x 50; a smaller picture keeps 1/1 and is not enlarged.
  struct Case {
    int pw, ph, bw, bh;
    std::pair<int, int> expected;
  } cases[] = {{50, 50, 100, 100, {1, 1}},
               {100, 50, 100, 100, {100, 100}},  // as wide as the box: scaled by width
               {400, 100, 200, 200, {200, 400}},
               {100, 400, 200, 200, {200, 400}}};
  for (const Case& c : cases)
    EXPECT_EQ(ScaleToFitFactor(c.pw, c.ph, c.bw, c.bh), c.expected) << c.pw << "x" << c.ph;
}

}  // namespace
