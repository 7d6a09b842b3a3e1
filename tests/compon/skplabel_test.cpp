// Labels: wrapping with the fixed test font, margins, transparency, the cut
// line and the shortened path.
#include "compon/skplabel.h"

#include <gtest/gtest.h>

#include "All/widgets/qtTestApp.h"

namespace {

// Gives the parent a fixed font of 12 pixels that its child labels inherit, so wrapping does not
// depend on the desktop's font. The labels are made with new and belong to the parent, which
// deletes them.
class LabelTest : public WidgetTest {
 protected:
  LabelTest() {
    QFont f("DejaVu Sans");
    f.setPixelSize(12);
    parent.setFont(f);
    parent.resize(400, 300);
  }
  QWidget parent;
};

TEST_F(LabelTest, WrapsAtSpacesThenAfterHyphenOrSlashElseHard) {
  auto* label = new TSKPLabel(&parent);
  // With no margin set, 120 pixels leave 112 to wrap in, as 4 go off at either side.
  label->resize(120, 100);
  const QFontMetrics m(label->font());
  struct Case {
    QString caption;
    QStringList lines;
  };
  // The first caption holds backslashes and letters, not control characters; together they count
  // as one line break. A space, hyphen or slash at a break stays at the end of the upper line.
  const Case cases[] = {
      {"een\\n\\rtwee", {"een", "twee"}},
      {"korte tekst", {"korte tekst"}},
      {"schilderwerk aan de buitenkant", {"schilderwerk aan ", "de buitenkant"}},
      {"buiten-schilderwerk", {"buiten-", "schilderwerk"}},
      {"mappen/bestandjes", {"mappen/", "bestandjes"}},
  };
  for (const Case& c : cases) {
    label->SetCaption(c.caption);
    EXPECT_EQ(label->DisplayLines(), c.lines) << c.caption.toStdString();
  }
  // A word longer than the wrap width is cut hard at the width.
  label->SetCaption("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  const QStringList lines = label->DisplayLines();
  ASSERT_GE(lines.size(), 2);
  // The first line stays under the wrap width and one more letter would reach it, so the cut falls
  // at the last letter that fits. Joining the lines gives the caption back: no letter is lost or
  // added.
  EXPECT_LT(m.horizontalAdvance(lines[0]), label->WrapWidth());
  EXPECT_GE(m.horizontalAdvance(lines[0] + "a"), label->WrapWidth());
  EXPECT_EQ(lines.join(""), label->Caption());
}

TEST_F(LabelTest, MeasuresByMarginsAndAlignment) {
  auto* label = new TSKPLabel(&parent);
  label->resize(100, 60);
  EXPECT_EQ(label->WrapWidth(), 100 - 2 * 0 - 2 * 4);
  label->SetLeftMargin(-3);
  // A negative margin is not kept; it reads back as 4.
  EXPECT_EQ(label->LeftMargin(), 4);
  label->SetRightMargin(10);
  // The margin of 10 counts at both sides, which leaves 72 pixels.
  EXPECT_EQ(label->WrapWidth(), 100 - 20 - 8);
  label->SetCaption("a b");
  label->SetVAlignment(vaCenter);
  EXPECT_EQ(label->FirstLineTop(), (60 - label->LineHeight()) / 2);
  label->SetBorderThickness(2);
  label->SetVAlignment(vaBottom);
  // Aligned to the bottom, the line stays clear of the border of 2 pixels and 2 more.
  EXPECT_EQ(label->FirstLineTop(), 60 - label->LineHeight() - 2 - 2);
  label->SetWrap(false);
  label->SetCaption("eerste\nTweede");
  EXPECT_EQ(label->DisplayLines().size(), 2);  // split, but only the first is painted
}

TEST_F(LabelTest, ATransparentLabelPaintsNeitherBackgroundNorBorder) {
  // The parent paints itself red, so red in the picture means the label left that pixel alone.
  parent.setAutoFillBackground(true);
  QPalette pal = parent.palette();
  pal.setColor(QPalette::Window, Qt::red);
  parent.setPalette(pal);
  auto* label = new TSKPLabel(&parent);
  label->setGeometry(10, 10, 80, 30);
  label->SetBorderThickness(2);
  label->SetColor(clWhiteColor);
  QImage opaque = parent.grab().toImage();
  // The label starts at x 10, so pixel 10 lies on its left border and pixel 50 inside it. The mask
  // drops the alpha byte.
  EXPECT_EQ(opaque.pixel(10, 25) & 0xFFFFFF, ToQColor(clZylBorder).rgb() & 0xFFFFFF);
  EXPECT_EQ(opaque.pixel(50, 25) & 0xFFFFFF, 0xFFFFFFu);
  label->SetTransparent(true);
  QImage clear = parent.grab().toImage();
  EXPECT_EQ(clear.pixel(10, 25) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(clear.pixel(50, 25) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(LabelTest, ChopAndFileNameLabelsShortenWhatDoesNotFit) {
  auto* chop = new TChopLabel(&parent);
  chop->resize(60, 18);
  chop->SetCaption("Een veel te lange omschrijving");
  EXPECT_TRUE(chop->ShownText().endsWith("..."));
  // Without its three dots the shown text must be the start of the caption.
  EXPECT_TRUE(QString("Een veel te lange omschrijving").startsWith(chop->ShownText().chopped(3)));
  chop->SetCaption("Kort");
  EXPECT_EQ(chop->ShownText(), "Kort");

  const QFontMetrics m(parent.font());
  const QString path = "C:\\Program Files\\Palentor\\data\\brief.rtf";
  // The limit is exactly the width of the expected text: the directories between drive and file
  // name give way to dots. With more room, as in the next case, the last directory stays.
  EXPECT_EQ(MinimizeName(path, m, m.horizontalAdvance("C:\\...\\brief.rtf")), "C:\\...\\brief.rtf");
  EXPECT_EQ(MinimizeName("/home/schilder/documenten/offerte.rtf", m,
                         m.horizontalAdvance("/.../documenten/offerte.rtf")),
            "/.../documenten/offerte.rtf");
  auto* file = new TFileNameLabel(&parent);
  // The label gets 12 pixels more than the text, where MinimizeName was given the bare width.
  file->resize(m.horizontalAdvance("C:\\...\\brief.rtf") + 12, 18);
  file->SetCaption(path);
  EXPECT_EQ(file->ShownText(), "C:\\...\\brief.rtf");
}

}  // namespace
