// The model's units: what the API gives in twips is where the layout puts
// it, and "arial" is printed with Liberation Sans; a document laid out for
// an editor's screen still writes and prints in twips.
#include "documents/rtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "docTestApp.h"
#include "documents/pdfRender.h"
#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"

namespace {

class DocumentUnits : public DocTest {};

TEST_F(DocumentUnits, ArialIsLiberationSans) {
  const QFont font = MakeFont("arial", 12, false, false);
  EXPECT_EQ(QFontInfo(font).family().toStdString(), "Liberation Sans");
  // Liberation Sans is metric-compatible: "M" is 0.833 em, 12 points = 240 twips.
  EXPECT_NEAR(TextWidthTwips(font, "M"), 0.833 * 240, 1);
}

TEST_F(DocumentUnits, TemplateFontsPrintWithTheirMetricTwins) {
  const std::pair<const char*, const char*> twins[] = {{"Arial", "Liberation Sans"},
                                                       {"Times New Roman", "Liberation Serif"},
                                                       {"Courier New", "Liberation Mono"},
                                                       {"Calibri", "Carlito"},
                                                       {"Cambria", "Caladea"}};
  for (const auto& [family, twin] : twins)
    EXPECT_EQ(QFontInfo(MakeFont(family, 11, false, false)).family().toStdString(), twin) << family;
}

// A decimal stop whose own text has no separator becomes a right stop; the
// text after the n-th tab belongs to the n-th stop.
TEST_F(DocumentUnits, DecimalStopsWithoutASeparatorAlignRight) {
  const QChar komma(',');
  const TTabStop d1{3000, TTabKind::Decimal, komma}, d2{4000, TTabKind::Decimal, komma},
      l1{3000, TTabKind::Left, {}};
  const TTabStop r1{3000, TTabKind::Right, {}}, r2{4000, TTabKind::Right, {}};
  struct Case {
    const char* text;
    std::vector<TTabStop> stops, settled;
  } cases[] = {
      {"muur\t\t11,31", {d1, d2}, {r1, d2}},
      {"muur\t3\t11,31", {d1, d2}, {r1, d2}},
      {"muur\t8,00\t", {d1, d2}, {d1, r2}},
      {"muur\t8,00\t11,31", {d1, d2}, {d1, d2}},
      {"muur\ttekst\t11,31", {l1, d2}, {l1, d2}},
      {"muur\t\u2028\t11,31", {d1, d2}, {d1, d2}},  // a soft line break: left alone
  };
  for (const Case& c : cases) {
    QTextBlockFormat f;
    twips::SetTabStops(f, c.stops);
    SettleDecimalTabs(f, QString::fromUtf8(c.text));
    EXPECT_EQ(twips::TabStops(f), c.settled) << c.text;
  }
}

TEST_F(DocumentUnits, LayoutPositionsAreTwips) {
  QTextDocument doc;
  PrepareDocument(doc);
  EXPECT_EQ(doc.textWidth(), TPageLayout{}.BodyWidth());
  QTextCursor c(&doc);
  c.insertText("eerste", PlainCharFormat());
  QTextBlockFormat f;
  twips::SetLeftIndent(f, 720);
  twips::SetFirstIndent(f, 360);
  twips::SetSpaceBefore(f, 240);
  twips::SetTabStops(f, {{2880, TTabKind::Left, {}}, {5000, TTabKind::Decimal, QChar(',')}});
  c.insertBlock(f, PlainCharFormat());
  c.insertText("a\tb\t12,50", PlainCharFormat());
  c.insertBlock(QTextBlockFormat(), PlainCharFormat());
  QImage image(QSize(4, 2), QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  InsertPicture(c, png, 2304, 1152);

  const QTextBlock first = doc.begin(), second = first.next(), third = second.next();
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  const QTextLine line = second.layout()->lineAt(0);
  EXPECT_EQ(line.x(), 720 + 360);
  EXPECT_EQ(layout->blockBoundingRect(second).top() - layout->blockBoundingRect(first).bottom(),
            240);
  // Tab stops count from the text area's left edge.
  EXPECT_NEAR(line.cursorToX(2), 2880, 1);
  EXPECT_NEAR(line.cursorToX(6), 5000, 1);  // the decimal comma
  EXPECT_EQ(twips::TabStops(second.blockFormat())[0].position, 2880);
  // Qt lays pictures out in whole 96-dpi pixels (15 twips).
  EXPECT_NEAR(third.layout()->lineAt(0).naturalTextWidth(), 2304, 15);
}

TEST_F(DocumentUnits, PageLayoutTravelsWithTheDocument) {
  QTextDocument doc;
  TPageLayout layout;
  layout.landscape = true;
  layout.marginLeft = 1000;
  SetPageLayout(doc, layout);
  std::unique_ptr<QTextDocument> copy(doc.clone());
  EXPECT_EQ(PageLayoutOf(*copy), layout);
  EXPECT_EQ(layout.PageWidth(), 16838);
  EXPECT_EQ(layout.BodyWidth(), 16838 - 1000 - 1800);
}

}  // namespace

namespace {

// An editor shows a document laid out for the screen; writing, reading and
// printing still see twips.
TEST(ScreenLayout, AScreenDocumentWritesAndPrintsAsItsTwipsOriginal) {
  DocTestApp();
  QTextDocument doc;
  ReadRtf(doc,
          "{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1800\\margr1800 "
          "\\li360\\fi-360\\ri720 Ingesprongen\\par\\pard Gewoon\\par}");
  const std::string twips = WriteRtf(doc);
  LayOutForScreen(doc);
  EXPECT_NEAR(ScreenScale(doc), 96.0 / 1440, 1e-9);
  EXPECT_NEAR(doc.textWidth(), (11906 - 3600) * 96.0 / 1440, 0.01);
  EXPECT_NEAR(doc.begin().blockFormat().leftMargin(), 24, 0.01);  // 360 twips in pixels
  EXPECT_EQ(WriteRtf(doc), twips);
  QByteArray pdf;
  QBuffer out(&pdf);
  out.open(QIODevice::WriteOnly);
  EXPECT_EQ(RenderPdf(doc, out), 1);
  EXPECT_NEAR(doc.begin().blockFormat().leftMargin(), 24, 0.01);  // the editor's stays
  PrepareDocument(doc);
  EXPECT_EQ(ScreenScale(doc), 0);
  EXPECT_EQ(twips::LeftIndent(doc.begin().blockFormat()), 360);
  EXPECT_EQ(WriteRtf(doc), twips);
}

}  // namespace
