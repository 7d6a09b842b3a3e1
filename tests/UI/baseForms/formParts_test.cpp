// Smaller parts of the forms: the faded icons, menu items with objects,
// fitting a form to a control, the pending grid edit, minimising, web help,
// coloured list items and the waste bin.
#include <gtest/gtest.h>

#include <QDragMoveEvent>
#include <QLineEdit>

#include "All/zylShell.h"
#include "UI/baseForms/baseFrm.h"
#include "UI/baseForms/iconsU.h"
#include "UI/baseForms/menuItemObj.h"
#include "UI/baseForms/trashFormU.h"
#include "UI/baseForms/zylDialogUtilsU.h"
#include "UI/uiTestSupport.h"
#include "platform/process.h"

namespace {

// The base form asks these questions through virtual methods. Here the answers come from public
// fields, so a test can choose the main form and the rightmost control after construction.
class TPartsForm : public TZylBaseForm {
  ZYL_FORM(TPartsForm, TZylBaseForm, 1300)
 public:
  explicit TPartsForm(QWidget* owner = nullptr) : TZylBaseForm(owner) {}
  bool FillsWorkArea() override { return false; }
  bool IsMainForm() override { return main; }
  void GetRightControl(QWidget*& control, int& margin) override {
    control = right;
    margin = 8;
  }
  QWidget* right = nullptr;
  bool main = false;
};

// Counts the commits instead of storing an edit, so a test can tell one commit from none or from
// two.
class TEditingGrid : public QWidget, public TPendingEditHolder {
 public:
  using QWidget::QWidget;
  void CommitPendingEdit() override { ++commits; }
  int commits = 0;
};

class PartsTest : public WidgetTest {
 protected:
  TRecordingUI ui;
  TFormsSession session;
};

TEST_F(PartsTest, DisabledIconsKeepAThirdOfTheirAlpha) {
  QImage icon(2, 1, QImage::Format_ARGB32);
  icon.setPixel(0, 0, qRgba(10, 20, 30, 255));
  icon.setPixel(1, 0, qRgba(10, 20, 30, 100));
  const QImage faded = MakeDisabledPng(icon);
  // The alpha is divided by three and rounded down: 255 gives 85 and 100 gives 33. The colour
  // itself stays, as the red of 10 shows.
  EXPECT_EQ(qAlpha(faded.pixel(0, 0)), 85);
  EXPECT_EQ(qAlpha(faded.pixel(1, 0)), 33);
  EXPECT_EQ(qRed(faded.pixel(0, 0)), 10);
  // An image with a palette comes back unchanged.
  QImage palette = icon.convertToFormat(QImage::Format_Indexed8);
  EXPECT_EQ(MakeDisabledPng(palette), palette);
  TdmIcons& icons = dmIcons();
  icons.icons->Add(icon);
  icons.MakeDisabledIcons();
  // dmIcons hands out a reference to icons that may already hold others, so the two counts are
  // compared with each other and not with a fixed number.
  EXPECT_EQ(icons.iconsDisabled->Count(), icons.icons->Count());
}

TEST_F(PartsTest, MenuItemsCarryTheirObject) {
  TMenuItemObj item;
  TObject customer;
  TObject* clicked = nullptr;
  // Disabled beforehand to show that Setup enables the item again. A disabled action ignores
  // trigger, so the handler below depends on it too.
  item.setEnabled(false);
  item.Setup("Klant openen", &customer, [&](TMenuItemObj& sender) { clicked = sender.fObj; });
  EXPECT_TRUE(item.isEnabled());
  EXPECT_EQ(item.text(), "Klant openen");
  item.trigger();
  EXPECT_EQ(clicked, &customer);
  // An item without an object is refused with an assertion, so a handler may count on fObj being
  // set.
  EXPECT_THROW(item.Setup("x", nullptr, {}), EZylAssertion);
}

TEST_F(PartsTest, FitsToTheRightControlAndCommitsThePendingEdit) {
  TPartsForm form;
  form.resize(300, 200);
  auto* wide = new QWidget(&form);
  // The right edge lies at 250 + 120 = 370, outside the form of 300. Fitting has to widen the form
  // to 378 with the margin of 8 and leave the height alone.
  wide->setGeometry(250, 10, 120, 20);
  form.right = wide;
  form.show();
  form.FitToContents();
  EXPECT_EQ(form.width(), 250 + 120 + 8);
  EXPECT_EQ(form.height(), 200);

  auto* grid = new TEditingGrid(&form);
  auto* cell = new QLineEdit(grid);
  grid->show();
  // The focus counts for the application only in an active window, so the form is activated before
  // the cell takes the focus.
  QApplication::setActiveWindow(&form);
  cell->setFocus();
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&form, &deactivate);
  EXPECT_EQ(grid->commits, 1);
  // The search goes up through the parents: the cell lies in the grid, while the other control has
  // just the form above it and gives null.
  EXPECT_EQ(EnclosingSortGrid(cell), grid);
  EXPECT_EQ(EnclosingSortGrid(wide), nullptr);
}

TEST_F(PartsTest, MinimisingADialogMinimisesTheMainWindow) {
  TPartsForm mainForm, dialog;
  mainForm.main = true;
  mainForm.show();
  dialog.show();
  dialog.showMinimized();
  // The window state change is handled through events, so these must run before the states are
  // read.
  QApplication::processEvents();
  EXPECT_FALSE(dialog.isMinimized());
  EXPECT_TRUE(mainForm.isMinimized());
}

TEST_F(PartsTest, WebHelpOpensTheAddressOrShowsWhyNot) {
  // The opener is a setting of the whole process, so it is kept here and put back at the end. The
  // checks in between are EXPECTs, which do not leave the test early.
  const platform::OpenerSettings old = platform::Opener();
  // The command "true" succeeds without doing anything, so no browser opens during the test.
  platform::SetOpener({"true", 2000});
  TPartsForm form;
  form.ShowWebHelp();
  EXPECT_TRUE(ui.messages.empty());
  // An address that is a file and not a web page is not opened; the user gets one message instead.
  session.helpUrl = "file:///etc/passwd";
  form.ShowWebHelp();
  EXPECT_EQ(ui.messages.size(), 1u);
  platform::SetOpener(old);
}

TEST_F(PartsTest, ColouredListItems) {
  TNamedIdObject item(7, true);
  item.SetName("Muur");
  QImage img(100, 20, QImage::Format_RGB32);
  QPainter p(&img);
  DrawColoredItem(p, img.rect(), true, clNavy, clWhiteColor, &item, QFont());
  // Drawn over the lower half of the first item. The flag chooses the background: navy for the
  // selected item, the given yellow for the other.
  DrawColoredItem(p, QRect(0, 10, 100, 10), false, clNavy, ZylRGB(255, 255, 0), &item, QFont());
  p.end();
  // Read at the far right, away from the caption. The mask drops the alpha byte, so the colours
  // alone are compared.
  EXPECT_EQ(img.pixel(99, 0) & 0xFFFFFF, 0x000080u);
  EXPECT_EQ(img.pixel(99, 19) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(img.pixel(2, 5) & 0xFFFFFF, 0x000080u);  // the caption starts 6 pixels in
}

TEST_F(PartsTest, WasteBinOpensUnderAnItemAndClosesAfter) {
  TTrashForm bin;
  EXPECT_EQ(bin.size(), QSize(132, 73));
  int drops = 0;
  bin.SetDropHandlers([](QDragMoveEvent*) { return true; }, [&](QDropEvent*) { ++drops; });
  EXPECT_FALSE(bin.IsOpen());
  bin.ShowOpen();
  EXPECT_TRUE(bin.IsOpen());
  QEvent leave(QEvent::Leave);
  // The pointer leaving the window is imitated by sending the event directly, and that is enough
  // to close the bin.
  QApplication::sendEvent(&bin, &leave);
  EXPECT_FALSE(bin.IsOpen());
}

}  // namespace
