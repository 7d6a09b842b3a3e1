// PDF output checked with poppler's tools (installed by scripts/setup): the
// text, the page breaks, the page fields, the page hook on every page, the
// paper and a first page that is not blank.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTextCursor>
#include <QTextTable>

#include "All/zylBase.h"
#include "common/tempFolder.h"
#include "docTestApp.h"
#include "documents/pdfRender.h"
#include "documents/rtfDocument.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Passing the same number to -f and -l limits the text to one page, and "-" sends it to standard
// output. -layout keeps the horizontal placing as runs of spaces; the comparison of comma columns
// in the landscape test depends on that.
std::string PageText(const std::string& pdf, int page) {
  return PopplerTool("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page),
                            QString::fromStdString(pdf), "-"});
}

QTextCharFormat PdfArial(double points = 11) {
  QTextCharFormat f;
  f.setFontFamilies({"Arial"});
  f.setFontPointSize(points);
  return f;
}

// The page hook: its rectangle starts at the bottom edge of the body, so the number lands in the
// bottom margin and stays clear of the document's text.
void Footer(QPainter& painter, const TPdfPage& page) {
  painter.setFont(MakeFont("Arial", 10, false, false));
  const QString text = QStringLiteral("-%1-").arg(page.page);
  painter.drawText(QRectF(page.body.left(), page.body.bottom(), page.body.width(), 600),
                   Qt::AlignHCenter | Qt::AlignTop, text);
}

class PdfRender : public DocTest {
 protected:
  TTempFolder folder_;
  // Built from folder_, so folder_ has to stay declared above it: members are initialised in order
  // of declaration.
  std::string pdf_ = folder_ / "brief.pdf";
};

TEST_F(PdfRender, TextBreaksFieldsAndFooterOnEveryPage) {
  QTextDocument doc;
  PrepareDocument(doc);
  QTextCursor c(&doc);
  c.insertText(QString::fromUtf8("Geachte heer Jansen, ’s avonds € 1.250,00 naïef"), PdfArial());
  // Belongs to the second paragraph, so page one holds two paragraphs and ends after "einde pagina
  // een".
  QTextBlockFormat breakAfter;
  breakAfter.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
  c.insertBlock(breakAfter, PdfArial());
  c.insertText("einde pagina een", PdfArial());
  QTextBlockFormat tabs;
  twips::SetTabStops(tabs, {{5000, TTabKind::Decimal, QChar(',')}});
  // A format of its own, without the page break, so that this paragraph and the table after it
  // share page two.
  c.insertBlock(tabs, PdfArial());
  c.insertText("Totaal\t12,50", PdfArial());
  QTextTableFormat tf;
  tf.setBorder(0);
  QTextTable* table = c.insertTable(1, 2, tf);
  table->cellAt(0, 0).firstCursorPosition().insertText("cel links", PdfArial());
  table->cellAt(0, 1).firstCursorPosition().insertText("cel rechts", PdfArial());
  // The last position is still inside the last cell; one block further is the paragraph that
  // follows the table, which starts page three.
  QTextCursor after = table->lastCursorPosition();
  after.movePosition(QTextCursor::NextBlock);
  QTextBlockFormat breakBefore;
  breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  after.setBlockFormat(breakBefore);
  after.insertText("Pagina ", PdfArial());
  // One format serves all three fields: insertText stores the format as it is at that moment, so a
  // later SetField leaves the fields already inserted alone. Each "#" holds the place of a number
  // that appears in the PDF only.
  QTextCharFormat field = PdfArial();
  SetField(field, TDocFieldKind::Page);
  after.insertText("#", field);
  after.insertText(" van ", PdfArial());
  SetField(field, TDocFieldKind::PageCount);
  after.insertText("#", field);
  after.insertText(", vorige ", PdfArial());
  SetField(field, TDocFieldKind::PrevPage);
  after.insertText("#", field);
  // Taken before rendering, with the "#" marks still in it; page numbers written into the document
  // itself would make the comparison fail.
  const std::string before = doc.toPlainText().toStdString();

  EXPECT_EQ(RenderPdf(doc, QString::fromStdString(pdf_), {Footer, "brief"}), 3);
  EXPECT_EQ(doc.toPlainText().toStdString(), before);  // the document itself is unchanged

  const std::string one = PageText(pdf_, 1), two = PageText(pdf_, 2), three = PageText(pdf_, 3);
  EXPECT_THAT(one, HasSubstr("Geachte heer Jansen, ’s avonds € 1.250,00 naïef"));
  EXPECT_THAT(one, HasSubstr("einde pagina een"));
  EXPECT_THAT(one, Not(HasSubstr("Totaal")));
  EXPECT_THAT(two, HasSubstr("12,50"));
  EXPECT_THAT(two, Not(HasSubstr("Pagina")));
  EXPECT_THAT(two, HasSubstr("cel rechts"));
  EXPECT_THAT(three, HasSubstr("Pagina 3 van 3, vorige 2"));
  EXPECT_THAT(one, HasSubstr("-1-"));
  EXPECT_THAT(two, HasSubstr("-2-"));
  EXPECT_THAT(three, HasSubstr("-3-"));
  EXPECT_THAT(PopplerTool("pdfinfo", {QString::fromStdString(pdf_)}), HasSubstr("(A4)"));

  // The first page, drawn, is not blank.
  PopplerTool("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", "-singlefile",
                    QString::fromStdString(pdf_), QString::fromStdString(folder_ / "page")});
  // -singlefile leaves the page number out of the file name, hence plain page.png.
  QImage image(QString::fromStdString(folder_ / "page.png"));
  ASSERT_FALSE(image.isNull());
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++dark;
  // At 40 dpi an A4 page is about 331 by 468 pixels, some 155,000 in all, so 50 dark ones is a low
  // bar that a blank page still misses.
  EXPECT_GT(dark, 50);
}

TEST_F(PdfRender, LandscapePaperAndDecimalTabsLineUp) {
  QTextDocument doc;
  PrepareDocument(doc);
  TPageLayout layout;
  layout.landscape = true;
  SetPageLayout(doc, layout);
  QTextCursor c(&doc);
  QTextBlockFormat tabs;
  twips::SetTabStops(tabs, {{6000, TTabKind::Decimal, QChar(',')}});
  c.setBlockFormat(tabs);
  c.insertText("a\t1,5", PdfArial());
  c.insertBlock(tabs, PdfArial());
  c.insertText("b\t1234,25", PdfArial());
  EXPECT_EQ(RenderPdf(doc, QString::fromStdString(pdf_)), 1);
  // Paper size in points, 20 twips each: 16838 / 20 is about 842 and 11906 / 20 about 595.
  EXPECT_THAT(PopplerTool("pdfinfo", {QString::fromStdString(pdf_)}), HasSubstr("842 x 595 pts"));
  // In the text's layout the commas stand one above the other.
  const std::string text = PageText(pdf_, 1);
  const size_t first = text.find("1,5"), second = text.find("1234,25");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  // On the first line rfind gives npos, and npos + 1 wraps to 0, the start of the text.
  const size_t line1 = text.rfind('\n', first) + 1, line2 = text.rfind('\n', second) + 1;
  // Columns count from each line's own start. The comma is the second character of "1,5" and the
  // fifth of "1234,25", so equal columns mean the longer number starts three places further left.
  EXPECT_EQ(text.find(',', first) - line1, text.find(',', second) - line2) << text;
}

TEST_F(PdfRender, AFileThatCannotBeWrittenIsAnError) {
  QTextDocument doc;
  // The folder geen/map is never created, so the PDF has nowhere to go and RenderPdf has to throw
  // instead of returning a page count.
  EXPECT_THROW(RenderPdf(doc, QString::fromStdString(folder_ / "geen/map/brief.pdf")),
               EZylException);
}

}  // namespace
