// Painted buttons: modal result only by the mouse, dialog keys, the pressed
// look under the mouse, and the colours the look fixes.
#include "compon/zylButtons.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QtTest/QTest>

#include "All/widgets/qtTestApp.h"
#include "All/widgets/zylControls.h"
#include "compon/zylGraphics.h"

namespace {

// Sends mouse and key events to painted buttons in a shown dialog and checks the click counters,
// the button state, the dialog's visibility and single pixels. The fixture's two buttons only
// count their clicks; each test gives them the role it needs, such as default, cancel or a modal
// result. Tests of the look make their own button, since the expected pixels depend on its exact
// size.
class ButtonsTest : public WidgetTest {
 protected:
  ButtonsTest() {
    dialog.resize(300, 120);
    ok->setGeometry(10, 10, 75, 32);
    cancel->setGeometry(100, 10, 75, 32);
    ok->setText("Ok");
    cancel->setText("Afbreken");
    SetOnClick(ok, [this](QObject*) { ++okClicks; });
    SetOnClick(cancel, [this](QObject*) { ++cancelClicks; });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Lets the showing and activation be handled before a test sets the focus.
    QApplication::processEvents();
  }
  QDialog dialog;
  TZylBitButton* ok = new TZylBitButton(&dialog);
  TZylBitButton* cancel = new TZylBitButton(&dialog);
  int okClicks = 0, cancelClicks = 0;
};

TEST_F(ButtonsTest, ModalResultTakesEffectOnlyThroughTheMouse) {
  cancel->SetModalResult(2);
  cancel->setFocus();
  // Both keys do click, which brings the counter to 2, but the dialog stays open; the mouse click
  // after them closes it with result 2.
  QTest::keyClick(cancel, Qt::Key_Space);
  QTest::keyClick(cancel, Qt::Key_Return);
  EXPECT_EQ(cancelClicks, 2);
  EXPECT_TRUE(dialog.isVisible());
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(cancelClicks, 3);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 2);
}

TEST_F(ButtonsTest, EnterClicksTheDefaultButtonAndEscapeTheCancelButton) {
  ok->SetDefault(true);
  cancel->SetCancel(true);
  auto* edit = new QLineEdit(&dialog);
  // A child added after its parent was shown stays hidden until it is shown itself, and a hidden
  // edit could not take the focus.
  edit->show();
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(cancelClicks, 1);
  // Enter on a focused button clicks that button, not the default one.
  cancel->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), cancel);
  QTest::keyClick(cancel, Qt::Key_Enter);
  EXPECT_EQ(cancelClicks, 2);
  EXPECT_EQ(okClicks, 1);
  // The keys must start from the edit again, not from a button that is about to be disabled.
  edit->setFocus();
  ok->setEnabled(false);
  cancel->setEnabled(false);
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(cancelClicks, 2);
}

TEST_F(ButtonsTest, AGraphicButtonLooksNormalWhileTheMouseIsOutside) {
  auto* b = new TZylGraphicButton(&dialog);
  b->setGeometry(10, 60, 75, 32);
  b->show();
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(b->Pressed());
  // Built by hand to state that the left button is still held, at a point outside the 75 × 32
  // button. A move changes no button itself, hence NoButton before LeftButton.
  QMouseEvent move(QEvent::MouseMove, QPointF(200, 200), b->mapToGlobal(QPointF(200, 200)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(b, &move);
  EXPECT_FALSE(b->Pressed());
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 200));
}

// Renders the widget afresh on each call, so a state change shows at once. The mask drops the
// alpha byte, and expected colours need the same mask because qRgb sets alpha to 255.
QRgb Pixel(QWidget* w, int x, int y) {
  return w->grab().toImage().pixel(x, y) & 0xFFFFFF;
}

TEST_F(ButtonsTest, TheLookFixesItsColours) {
  auto* b = new TZylGraphicButton(&dialog);
  b->setGeometry(10, 60, 80, 30);
  b->show();
  const int W = 80, H = 30;
  EXPECT_EQ(Pixel(b, W / 2, 2), qRgb(206, 231, 255) & 0xFFFFFF);      // top highlight
  EXPECT_EQ(Pixel(b, W / 2, H - 3), qRgb(105, 130, 238) & 0xFFFFFF);  // bottom highlight
  EXPECT_EQ(Pixel(b, W / 2, 5), qRgb(253, 253, 253) & 0xFFFFFF);      // gradient starts light
  EXPECT_EQ(Pixel(b, W / 2, 1), qRgb(0, 60, 116) & 0xFFFFFF);         // inner frame
  b->setEnabled(false);
  EXPECT_EQ(Pixel(b, W / 2, H / 2 - 8), qRgb(241, 241, 237) & 0xFFFFFF);
  EXPECT_EQ(Pixel(b, W / 2, 1), qRgb(196, 195, 191) & 0xFFFFFF);

  auto* img = new TZylImgButton(&dialog);
  img->setObjectName("btnZonderActie");
  img->show();
  // No geometry was set, so this is the size the button gives itself.
  EXPECT_EQ(img->size(), QSize(48, 48));
  EXPECT_EQ(Pixel(img, 1, 1), qRgb(255, 0, 0) & 0xFFFFFF);
}

TEST_F(ButtonsTest, HoverRaisesEnterOnceAndShowsTheOrangeFrame) {
  auto* b = new TZylGraphicButton(&dialog);
  b->setGeometry(10, 60, 80, 30);
  b->show();
  int enters = 0;
  b->OnEnter = [&] { ++enters; };
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(b, &enter);
  // A second enter without a leave between them must not raise OnEnter again.
  QApplication::sendEvent(b, &enter);
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(b->MouseOver());
  EXPECT_EQ(Pixel(b, 40, 3), qRgb(248, 179, 48) & 0xFFFFFF);
}

}  // namespace
