// Windows in the font they are shown in: the scale of a font against the
// design font, the design scaled once when a form is first shown, a dialog
// never smaller than its content (also from remembered bounds), and
// hand-placed captions that grow where there is room.
#include "UI/baseForms/formScaleU.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/baseForms/mementoBoundsU.h"
#include "UI/uiTestSupport.h"

namespace {

QFont PixelFont(const char* family, int pixels) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  return font;
}

TEST(FontScale, AgainstTheDesignFontAndNeverBelowIt) {
  TestApp();
  // The design font itself (its metric-compatible twin) scales nothing; a
  // larger font scales both ways, each by its own measure; a smaller one
  // keeps the design.
  const TFontScale design = FontScaleOf(PixelFont("Liberation Sans", 14));
  EXPECT_NEAR(design.x, 1.0, 0.01);
  EXPECT_NEAR(design.y, 1.0, 0.01);
  const TFontScale larger = FontScaleOf(PixelFont("Liberation Sans", 21));
  EXPECT_NEAR(larger.x, 1.5, 0.03);
  EXPECT_NEAR(larger.y, 1.5, 0.03);
  EXPECT_TRUE(FontScaleOf(PixelFont("Liberation Sans", 9)).IsOne());
  const TFontScale scale{1.25, 1.5};
  EXPECT_EQ(scale.X(100), 125);
  EXPECT_EQ(scale.Y(100), 150);
}

// A dialog as the program's are made: a check box in the top panel's layout,
// a hand-placed caption and edit, and the buttons of the bottom panel.
class TSmallDialog : public TZylbaseDialogCancelOkForm {
 public:
  TSmallDialog()
      : box(new QCheckBox(QStringLiteral("BTW tonen"), TopPanel())),
        caption(new QLabel(QStringLiteral("Percentage"), this)),
        edit(new QWidget(this)) {
    auto* layout = new QHBoxLayout(TopPanel());
    layout->addWidget(box);
    SetDesign(240, 60, 41);
  }
  QCheckBox* box;
  QLabel* caption;
  QWidget* edit;
};

class FormScaleTest : public WidgetTest {
 protected:
  ~FormScaleTest() override { QApplication::setFont(desktop_); }
  void UseFont(int pixels) {
    QFont font = desktop_;
    font.setPixelSize(pixels);
    QApplication::setFont(font);
  }
  QFont desktop_ = QApplication::font();
};

TEST_F(FormScaleTest, ADialogIsNeverSmallerThanItsContentNorItsRememberedBounds) {
  // As designed (240 x 60) the check box would lie behind the buttons.
  TSmallDialog designed;
  designed.show();
  EXPECT_GE(designed.TopPanel()->height(), designed.box->sizeHint().height());
  EXPECT_TRUE(designed.TopPanel()->rect().contains(designed.box->geometry()));
  EXPECT_GE(designed.width(), 240);
  // Bounds remembered at the design's size grow to the content as well, and
  // the user cannot drag it smaller.
  TSmallDialog remembered;
  TFloatList bounds;
  const QSize screen = ScreenSize();
  bounds.SetValues({100.0f * 1024 / screen.width(), 100.0f * 1024 / screen.height(),
                    340.0f * 1024 / screen.width(), 160.0f * 1024 / screen.height()});
  ApplyScaledBounds(&bounds, &remembered);
  EXPECT_GE(remembered.height() - 41, remembered.box->sizeHint().height());
  EXPECT_GE(remembered.minimumHeight(), remembered.minimumSizeHint().height());
}

TEST_F(FormScaleTest, InALargerFontTheDesignIsScaledOnceByItsEdges) {
  UseFont(21);  // one and a half times the design font
  TSmallDialog dialog;
  dialog.caption->setGeometry(10, 10, 50, 20);
  dialog.edit->setGeometry(60, 10, 40, 20);  // right next to the caption
  dialog.edit->setFixedHeight(20);
  dialog.show();
  const TFontScale scale = FontScaleOf(dialog.font());
  EXPECT_EQ(dialog.edit->height(), scale.Y(20));
  EXPECT_EQ(dialog.edit->x(), scale.X(60));
  // Neighbours stay neighbours: scaled by their edges, not their widths.
  EXPECT_EQ(dialog.caption->x() + dialog.caption->width(), dialog.edit->x());
  EXPECT_GE(dialog.width(), scale.X(240));
  // Shown again: not scaled again.
  dialog.hide();
  dialog.show();
  EXPECT_EQ(dialog.edit->x(), scale.X(60));
}

TEST_F(FormScaleTest, AHandPlacedCaptionGrowsWhereThereIsRoom) {
  QWidget window;
  window.resize(400, 100);
  auto* free = new QLabel(QStringLiteral("Werktijd per week"), &window);
  free->setGeometry(10, 10, 20, 20);
  auto* blocked = new QLabel(QStringLiteral("Loon (verkoop)"), &window);
  blocked->setGeometry(10, 50, 20, 20);
  auto* neighbour = new QWidget(&window);
  neighbour->setGeometry(32, 50, 100, 20);
  MakeRoomForTexts(window);
  EXPECT_GE(free->width(), free->minimumSizeHint().width());
  EXPECT_EQ(free->pos(), QPoint(10, 10));
  EXPECT_EQ(blocked->geometry(), QRect(10, 50, 20, 20));
}

}  // namespace
