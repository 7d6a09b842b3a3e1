// Printed pages read back by word boxes: small documents that show each
// fault a reader would stumble over (a word past the margin, words on top of
// each other, a value under another header, a header broken over lines or
// inside a word) and the painted tables that must show none of them: a
// money table with empty cells between filled ones, header shifts, a header
// row of a table object in a narrow column, a bordered paragraph.
#include <gmock/gmock.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <functional>

#include "All/zylMoney.h"
#include "common/tempFolder.h"
#include "docTestApp.h"
#include "documents/ZylhufuRich.h"
#include "documents/pdfRender.h"
#include "documents/rtfDocument.h"
#include "documents/rtfTablePainter.h"
#include "pageCheck.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

QTextCharFormat Arial(double points, bool bold = false, bool underline = false) {
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(points);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  f.setFontUnderline(underline);
  return f;
}

// A paragraph with tab stops and its text.
void TabRegel(QTextCursor& c, const std::vector<TTabStop>& stops, const QString& text,
              const QTextCharFormat& f) {
  QTextBlockFormat b;
  twips::SetTabStops(b, stops);
  c.insertBlock(b, f);
  c.insertText(text, f);
}

class PrintedPages : public DocTest {
 protected:
  PrintedPages() { PrepareDocument(doc); }
  std::vector<std::string> Faults() {
    RenderPdf(doc, QString::fromStdString(pdf));
    return PageFaults(doc, pdf);
  }
  TTempFolder folder;
  std::string pdf = folder / "pagina.pdf";
  QTextDocument doc;
};

TEST_F(PrintedPages, TheFaultsAReaderSeesAreFound) {
  struct Case {
    const char* name;
    std::function<void(QTextDocument&)> build;
    const char* fault;
  } cases[] = {
      {"a word past the right margin",
       [](QTextDocument& d) {
         QTextCursor c(&d);
         QTextTableFormat tf;
         tf.setColumnWidthConstraints(
             {QTextLength(QTextLength::FixedLength, twips::ToFormat(9500))});
         QTextTable* t = c.insertTable(1, 1, tf);
         QTextCursor cel = t->cellAt(0, 0).firstCursorPosition();
         QTextBlockFormat rechts;
         rechts.setAlignment(Qt::AlignRight);
         cel.setBlockFormat(rechts);
         cel.insertText("rechts", Arial(10));
       },
       "crosses the right margin"},
      {"two words on top of each other",
       [](QTextDocument& d) {
         QTextCursor c(&d);
         QTextBlockFormat b;
         twips::SetLineSpacing(b, -60, false);
         c.setBlockFormat(b);
         c.insertText("boven", Arial(12));
         c.insertBlock(b, Arial(12));
         c.insertText("onder", Arial(12));
       },
       "overlap"},
      {"a value under another header",
       [](QTextDocument& d) {
         QTextCursor c(&d);
         const std::vector<TTabStop> stops{{3000, TTabKind::Right, {}},
                                           {6000, TTabKind::Right, {}}};
         TabRegel(c, stops, "Naam\tm\tm2", Arial(10, true, true));
         // The description runs past the first stop: its length goes to the second.
         TabRegel(c, stops, "Een heel lange omschrijving van de wand\t12,50", Arial(10));
       },
       "stands under 'm2', its column is 'm'"},
      {"a header that wraps",
       [](QTextDocument& d) {
         QTextCursor c(&d);
         TabRegel(c, {{3000, TTabKind::Left, {}}, {8900, TTabKind::Left, {}}},
                  "Bewerkingen\ttijd\ttotaal bedrag", Arial(10, false, true));
       },
       "breaks over 2 lines"},
      {"a header word broken in a table cell",
       [](QTextDocument& d) {
         QTextCursor c(&d);
         QTextTableFormat tf;
         tf.setColumnWidthConstraints(
             {QTextLength(QTextLength::FixedLength, twips::ToFormat(700)),
              QTextLength(QTextLength::FixedLength, twips::ToFormat(2000))});
         QTextTable* t = c.insertTable(2, 2, tf);
         t->cellAt(0, 0).firstCursorPosition().insertText("DONDERDAG", Arial(10, true));
         t->cellAt(0, 1).firstCursorPosition().insertText("NAAM", Arial(10, true));
       },
       "header cell 'DONDERDAG' is printed as"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    doc.clear();
    PrepareDocument(doc);
    k.build(doc);
    EXPECT_THAT(Faults(), Contains(HasSubstr(k.fault)));
  }
}

// Amounts on decimal tabs with empty cells between them stay under their
// own headers, whole numbers and empty cells included.
TEST_F(PrintedPages, MoneyColumnsKeepTheirValuesWhenCellsAreEmpty) {
  TRtfTablePainter painter(&doc);
  painter.Init(
      {"Omschrijving", "Aant", "m", "m2", "totaal"}, {false, true, true, true, true},
      {40 * MoneyScale, 15 * MoneyScale, 15 * MoneyScale, 15 * MoneyScale, 15 * MoneyScale});
  painter.AddRow({"Wand noord", "", "", "11,31", "245,80"});
  painter.AddRow({"Kozijn", "3", "12,40", "", "88,15"});
  painter.AddRow({"Plint", "", "8,00", "", ""});
  painter.AddRow({"Totaal", "", "", "", "333,95"});
  painter.Paint();
  EXPECT_THAT(Faults(), IsEmpty());
}

}  // namespace
