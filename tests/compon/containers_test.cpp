// Group box spreading and centring, its rectangles and frame colour; the date
// selector's no-date state and button.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "All/widgets/qtTestApp.h"
#include "All/widgets/zylControls.h"
#include "compon/dateSelectorU.h"
#include "compon/zylGroupBox.h"

namespace {

// These tests drive two compound controls through their public calls and through clicks, then read
// geometry, state, text or pixels back. Each test builds its control on the fixture's form, which
// owns it and its children as their Qt parent. The steps within a test depend on each other, since
// later checks start from the caption, size or date left by earlier ones.
class ContainersTest : public WidgetTest {
 protected:
  QWidget form;
};

TEST_F(ContainersTest, GroupBoxSpreadsVisibleChildrenAndCentresAll) {
  auto* box = new TZylGroupBox(&form);
  box->SetCaption("Acties");
  box->resize(200, 100);
  auto* a = new QWidget(box);
  auto* b = new QWidget(box);
  auto* hidden = new QWidget(box);
  a->setGeometry(0, 5, 40, 20);
  b->setGeometry(0, 50, 60, 30);
  hidden->setGeometry(0, 0, 80, 10);
  hidden->hide();
  box->SetVCenter(true);
  // A height above zero keeps the next two checks meaningful: at zero they could not show the
  // caption's shift. Without it the 100 pixels divide as 24 + 20 + 2 + 30 + 24.
  const int c = box->HalfCaptionHeight();
  EXPECT_GT(c, 0);
  EXPECT_EQ(a->y(), 24 + c);
  EXPECT_EQ(b->y(), 46 + c);
  EXPECT_EQ(hidden->y(), 0);
  box->SetHCenter(true);
  // Half of what the width leaves over: (200 - 40) / 2 = 80, and likewise 70 and 60.
  EXPECT_EQ(a->x(), 80);
  EXPECT_EQ(b->x(), 70);
  EXPECT_EQ(hidden->x(), 60);  // hidden children are centred too
  box->SetCaption("  ");
  b->hide();
  box->ArrangeVertically();
  EXPECT_EQ(a->y(), 40);  // one child, blank caption: no caption offset
}

TEST_F(ContainersTest, GroupBoxRectanglesAndFrame) {
  auto* box = new TZylGroupBox(&form);
  box->resize(185, 80);
  EXPECT_EQ(box->GetContentRect(), QRect(4, 6, 185 - 8, 80 - 6 - 6));
  // Five pixels further in than the content rectangle on each side: 4 + 5 = 9 and 6 + 5 = 11.
  EXPECT_EQ(box->GetInnerRect(), QRect(9, 11, 185 - 18, 80 - 22));
  box->SetCaption("Titel");
  const QRect title = box->TitleRect();
  EXPECT_EQ(title.left(), 10);
  EXPECT_EQ(box->GetContentRect().top(), 6 + title.height() / 2);
  box->SetAlignment(Qt::AlignRight);
  // QRect's right() is left + width - 1, so one is added to reach the edge, 10 pixels from the
  // box's side.
  EXPECT_EQ(box->TitleRect().right() + 1, 185 - 10);
  const QImage img = box->grab().toImage();
  // The mask drops the alpha byte, leaving only red, green and blue to compare.
  EXPECT_EQ(img.pixel(4, 70) & 0xFFFFFF, ToQColor(clZylBorder).rgb() & 0xFFFFFF);
  EXPECT_EQ(img.pixel(50, 50) & 0xFFFFFF, ToQColor(clZylForm).rgb() & 0xFFFFFF);
}

TEST_F(ContainersTest, DateSelectorKnowsNoDateAndItsButtonTogglesIt) {
  auto* sel = new TDateSelector(&form);
  form.show();
  EXPECT_FALSE(sel->HasDate());
  EXPECT_EQ(sel->Button()->text(), "kies datum");
  TDateTime afternoon = EncodeDate(1800, 1, 1);
  afternoon -= 0.625;  // 15:00 on a day before 1899 counts backwards
  sel->Setdate(afternoon);
  EXPECT_FALSE(sel->HasDate());
  EXPECT_EQ(sel->Getdate(), EmptyDate);
  EXPECT_FALSE(sel->Picker()->isVisibleTo(sel));
  sel->Setdate(EncodeDate(2024, 3, 5));
  EXPECT_TRUE(sel->HasDate());
  EXPECT_EQ(sel->Button()->text(), "reset datum");
  EXPECT_EQ(sel->Getdate(), EncodeDate(2024, 3, 5));
  QTest::mouseClick(sel->Button(), Qt::LeftButton);
  EXPECT_FALSE(sel->HasDate());
  QTest::mouseClick(sel->Button(), Qt::LeftButton);
  EXPECT_TRUE(sel->HasDate());
  // The casts cut off the time of day, so only whole days are compared.
  EXPECT_EQ(static_cast<int>(sel->Getdate()), static_cast<int>(Today()));
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &form && w->isVisible()) w->hide();  // the calendar it opened
  // The picker takes the width percentage; the button keeps to the right.
  sel->resize(200, 23);
  EXPECT_EQ(sel->Picker()->width(), 104);
  // 110 + 90 = 200, so the button ends exactly at the selector's right edge.
  EXPECT_EQ(sel->Button()->geometry(), QRect(110, 0, 90, 23));
  QApplication::setActiveWindow(&form);
  sel->SetFocus();
  EXPECT_EQ(form.focusWidget(), sel->Button());
}

}  // namespace
