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
       "'12,50' stands outside its column 'm'"},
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

namespace {

// A heading with a thin box is printed with its lines, and the text after
// it clear of them; the same paragraph without a border has none.
TEST_F(PrintedPages, BorderedParagraphsArePrintedWithTheirLines) {
  QTextCursor c(&doc);
  c.insertText("Inleiding", Arial(10));
  TabRegel(c, {{2100, TTabKind::Left, {}}}, "Bouwdeel:\tKozijn", Arial(10));
  SetParagraphBorder(c, ThinBox());
  TabRegel(c, {{3000, TTabKind::Left, {}}}, "Bewerkingen\tm", Arial(10, false, true));
  TabRegel(c, {{3000, TTabKind::Left, {}}}, "Zonder\trand", Arial(10));
  EXPECT_THAT(Faults(), IsEmpty());
  EXPECT_THAT(UnruledParagraphs(doc, pdf, "Bouwdeel:"), IsEmpty());
  EXPECT_THAT(UnruledParagraphs(doc, pdf, "Zonder"), Contains(HasSubstr("has no line")));
}

// A header row in narrow fixed columns is made smaller until every word
// fits, the other rows keep their size.
TEST_F(PrintedPages, AHeaderRowShrinksRatherThanBreakAWord) {
  QTextCursor c(&doc);
  QTextTableFormat tf;
  tf.setCellPadding(twips::ToFormat(60));
  tf.setBorder(1);
  tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, twips::ToFormat(2000)),
                                QTextLength(QTextLength::FixedLength, twips::ToFormat(1010)),
                                QTextLength(QTextLength::FixedLength, twips::ToFormat(1010))});
  QTextTable* t = c.insertTable(2, 3, tf);
  const char* koppen[] = {"NAAM", "MAANDAG", "DONDERDAG"};
  for (int i = 0; i < 3; ++i)
    t->cellAt(0, i).firstCursorPosition().insertText(koppen[i], Arial(10, true));
  t->cellAt(1, 0).firstCursorPosition().insertText("Pietersen", Arial(10));
  const double size = FitHeaderRow(*t);
  EXPECT_GT(size, 6);
  EXPECT_LT(size, 10);
  EXPECT_EQ(t->cellAt(0, 0).firstCursorPosition().charFormat().fontPointSize(), size);
  EXPECT_EQ(t->cellAt(1, 0).lastCursorPosition().charFormat().fontPointSize(), 10);
  EXPECT_THAT(Faults(), IsEmpty());
  // Wide enough columns keep the size.
  EXPECT_EQ(FitHeaderRow(*t), 0);
}

// A header's offset moves its own stop only.
TEST_F(PrintedPages, AHeaderOffsetMovesThatHeaderOnly) {
  TRtfTablePainter painter(&doc);
  painter.Init({"Artikel", "eenheid", "kosten/eenh", "kosten"}, {false, false, true, true},
               {55 * MoneyScale, 15 * MoneyScale, 15 * MoneyScale, 15 * MoneyScale});
  painter.AddRow({"Grondverf", "blik", "12,40", "62,00"});
  painter.BuildTabs(0);
  const int before = painter.Tabs()[2]->position;
  painter.SetHeaderOffset(2, 150);
  painter.BuildTabs(0);
  EXPECT_EQ(painter.Tabs()[2]->position, before + 150);
  painter.BuildTabs(1);
  const int value = painter.Tabs()[2]->position;
  painter.SetHeaderOffset(2, 0);
  painter.BuildTabs(1);
  EXPECT_EQ(painter.Tabs()[2]->position, value);
  painter.SetHeaderOffset(2, 150);
  painter.Paint();
  EXPECT_THAT(Faults(), IsEmpty());
}

}  // namespace
