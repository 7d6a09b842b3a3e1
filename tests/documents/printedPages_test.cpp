// Printed pages read back by word boxes: small documents that show each
// fault a reader would stumble over (a word past the margin, words on top of
// each other, a value under another header, a header broken over lines or
// inside a word) and the painted tables that must show none of them: a
// money table with empty cells between filled ones, header shifts, a header
// row of a table object in a narrow column, a bordered paragraph.
#include <gmock/gmock.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <functional>
#include <map>
#include <memory>

#include "All/zylMoney.h"
#include "common/tempFolder.h"
#include "docTestApp.h"
#include "documents/ZylhufuRich.h"
#include "documents/pdfRender.h"
#include "documents/rtfDocument.h"
#include "documents/rtfReader.h"
#include "documents/rtfTablePainter.h"
#include "documents/rtfWriter.h"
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
  std::vector<std::string> Faults(bool valuesUnderHeaders = false) {
    RenderPdf(doc, QString::fromStdString(pdf));
    return PageFaults(doc, pdf, valuesUnderHeaders);
  }
  // Plain lines until the cursor stands that many lines above the foot of
  // the first page.
  static void VulTot(QTextCursor& c, int regelsOver) {
    const double body = PageLayoutOf(*c.document()).BodyHeight();
    for (int i = 0; i < 200; ++i) {
      c.insertText(QStringLiteral("regel %1").arg(i), Arial(10));
      c.insertBlock(QTextBlockFormat(), Arial(10));
      std::unique_ptr<QTextDocument> kopie = PrintLayout(*c.document());
      if (kopie->documentLayout()->documentSize().height() > body - regelsOver * 230.0) return;
    }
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
      {"a heading at the foot of its page",
       [](QTextDocument& d) {
         QTextCursor c(&d);
         VulTot(c, 1);
         c.insertText("Totalen hele project", Arial(12, true));
         for (int i = 0; i < 3; ++i) {
           c.insertBlock(QTextBlockFormat(), Arial(10));
           c.insertText(QStringLiteral("post %1").arg(i), Arial(10));
         }
       },
       "heading 'Totalen hele project' is the last line of its page"},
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

namespace {

// A title and a header row painted at the foot of a page go to the next
// page with the rows they head; the same through RTF's \keepn; a heading
// already at the top of a page stays.
TEST_F(PrintedPages, AHeadingIsPrintedOnThePageOfWhatItHeads) {
  auto titelEnTabel = [](QTextDocument& d, int regelsOver) {
    QTextCursor c(&d);
    VulTot(c, regelsOver);
    TRtfTablePainter titel(&d);
    titel.SetHeaders({"Totalen hele project"});
    titel.SetHasHeader(true);
    titel.FormatHeader();
    titel.SetCursor(c);
    titel.Paint();
    TRtfTablePainter tabel(&d);
    tabel.Init({"Omschrijving", "bedrag"}, {false, true}, {70 * MoneyScale, 30 * MoneyScale});
    tabel.AddRow({"Loonkosten", "302,90"});
    tabel.AddRow({"Materiaalkosten", "49,55"});
    tabel.SetCursor(titel.Cursor());
    tabel.Paint();
  };
  for (int regelsOver : {1, 2}) {
    SCOPED_TRACE(regelsOver);
    doc.clear();
    PrepareDocument(doc);
    titelEnTabel(doc, regelsOver);
    EXPECT_THAT(Faults(), IsEmpty());
    const std::vector<TPrintedPage> pages = ::PrintedPages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    bool titelOpTwee = false;
    for (const TPrintedWord& w : pages[1].words)
      titelOpTwee |= w.text == "Totalen";
    EXPECT_TRUE(titelOpTwee);
    // Saved and read again, the heading still keeps with what it heads.
    QTextDocument gelezen;
    ReadRtf(gelezen, WriteRtf(doc));
    RenderPdf(gelezen, QString::fromStdString(pdf));
    EXPECT_THAT(PageFaults(gelezen, pdf), IsEmpty());
  }
  // Keeping never empties a page: a heading at the top of its page stays.
  doc.clear();
  PrepareDocument(doc);
  QTextCursor c(&doc);
  QTextBlockFormat houd;
  SetKeepWithNext(houd, true);
  c.setBlockFormat(houd);
  c.insertText("Kop", Arial(12, true));
  for (int i = 0; i < 120; ++i) {
    c.insertBlock(houd, Arial(10));
    c.insertText(QStringLiteral("gehouden %1").arg(i), Arial(10));
  }
  const std::unique_ptr<QTextDocument> print = PrintLayout(doc);
  EXPECT_EQ(print->begin().blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_Auto);
  EXPECT_GT(print->pageCount(), 1);
}

// A ruled table longer than a page goes on at the top of the next one: no
// row is stretched open at the foot of a page, every row printed once, and
// no page left empty, wherever the table starts.
TEST_F(PrintedPages, ARuledTableGoesOnAtTheTopOfTheNextPage) {
  for (int regelsOver : {30, 3, 1}) {
    SCOPED_TRACE(regelsOver);
    doc.clear();
    PrepareDocument(doc);
    QTextCursor c(&doc);
    VulTot(c, regelsOver);
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(twips::ToFormat(60));
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, twips::ToFormat(1500)),
                                  QTextLength(QTextLength::FixedLength, twips::ToFormat(6000))});
    QTextTable* t = c.insertTable(70, 2, tf);
    for (int r = 0; r < 70; ++r) {
      // Two lines in the first cell, as the work order's rows to write in.
      t->cellAt(r, 0).firstCursorPosition().insertText(
          QStringLiteral("rij%1").arg(r) + QChar(0x2028), Arial(10));
      t->cellAt(r, 1).firstCursorPosition().insertText(QStringLiteral("waarde%1").arg(r),
                                                       Arial(10));
    }
    c.movePosition(QTextCursor::End);
    c.insertText("Handtekening", Arial(10));
    EXPECT_THAT(Faults(), IsEmpty());
    std::map<QString, int> gedrukt;
    for (const TPrintedPage& page : ::PrintedPages(pdf))
      for (const TPrintedWord& w : page.words)
        ++gedrukt[w.text];
    for (int r = 0; r < 70; ++r)
      EXPECT_EQ(gedrukt[QStringLiteral("waarde%1").arg(r)], 1) << r;
    EXPECT_EQ(gedrukt["Handtekening"], 1);
  }
}

// A short text in a wide column stands beside its centred header and an
// amount ends past it; headers aligned with their columns hold them.
TEST_F(PrintedPages, HeadersAlignedWithTheirColumnsHoldTheirValues) {
  for (const bool uitgelijnd : {false, true}) {
    SCOPED_TRACE(uitgelijnd ? "aligned" : "centred");
    doc.clear();
    PrepareDocument(doc);
    TRtfTablePainter painter(&doc);
    painter.Init(
        {"Factuurnr.", "omschrijving", "verstuurd", "bedrag", "bedrag incl."},
        {false, false, false, true, true},
        {20 * MoneyScale, 35 * MoneyScale, 15 * MoneyScale, 15 * MoneyScale, 15 * MoneyScale});
    painter.SetFontSize(10);
    painter.AddRow({"F2026-000002", "Factuur", "", "359,88", "435,45"});
    if (uitgelijnd) painter.AlignHeadersWithColumns();
    painter.Paint();
    const std::vector<std::string> faults = Faults(true);
    if (uitgelijnd) {
      EXPECT_THAT(faults, IsEmpty());
    } else {
      EXPECT_THAT(faults, Contains(HasSubstr("'Factuur' stands beside its header 'omschrijving'")));
      EXPECT_THAT(faults, Contains(HasSubstr("'359,88' ends")));
    }
  }
}

// A table object whose first row heads it (RTF's \trhdr, kept through the
// writer and the reader) is headed by that row again on the next page; one
// without it goes on with its rows alone, which the check reports.
TEST_F(PrintedPages, AHeaderRowHeadsItsTableAgainOnTheNextPage) {
  for (const bool kop : {true, false}) {
    SCOPED_TRACE(kop);
    doc.clear();
    PrepareDocument(doc);
    QTextCursor c(&doc);
    VulTot(c, 10);
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setCellPadding(twips::ToFormat(60));
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, twips::ToFormat(1500)),
                                  QTextLength(QTextLength::FixedLength, twips::ToFormat(6000))});
    tf.setHeaderRowCount(kop ? 1 : 0);
    QTextTable* t = c.insertTable(30, 2, tf);
    t->setObjectName(QStringLiteral("artikelenTable"));
    t->cellAt(0, 0).firstCursorPosition().insertText("AANTAL", Arial(10, true));
    t->cellAt(0, 1).firstCursorPosition().insertText("ARTIKEL", Arial(10, true));
    for (int r = 1; r < 30; ++r)
      t->cellAt(r, 1).firstCursorPosition().insertText(QStringLiteral("regel%1").arg(r), Arial(10));
    // RTF keeps which rows head the table.
    QTextDocument terug;
    ReadRtf(terug, WriteRtf(doc));
    QTextTable* gelezen = nullptr;
    for (QTextFrame* f : terug.rootFrame()->childFrames())
      if (auto* tabel = qobject_cast<QTextTable*>(f)) gelezen = tabel;
    ASSERT_NE(gelezen, nullptr);
    EXPECT_EQ(gelezen->format().headerRowCount(), kop ? 1 : 0);
    std::vector<std::string> fouten = Faults();
    if (!kop) {
      EXPECT_THAT(fouten, Contains(HasSubstr("goes on without its header row 'AANTAL ARTIKEL'")));
      continue;
    }
    EXPECT_THAT(fouten, IsEmpty());
    const std::vector<TPrintedPage> pages = ::PrintedPages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    for (const TPrintedPage& page : pages) {
      int koppen = 0;
      for (const TPrintedWord& w : page.words)
        koppen += w.text == "ARTIKEL";
      EXPECT_EQ(koppen, 1);
    }
  }
}

// What a reader recomputes: a time at a wage, a column under its rule, a
// quantity at a price. Lines that do not come out as printed are named; the
// same lines with the right figures give nothing.
TEST_F(PrintedPages, FiguresThatDoNotRecomputeAreFound) {
  // A totals block as the quotes paint one, its last amount underlined.
  auto blok = [](QTextDocument& d, const std::vector<std::vector<std::string>>& rijen) {
    TRtfTablePainter p(&d);
    p.FitToPage();
    p.SetFontSize(10);
    p.SetColCount(3);
    p.SetHasHeader(false);
    p.SetColPercentages({40 * MoneyScale, 40 * MoneyScale, 20 * MoneyScale});
    p.SetMoneyCols({2});
    for (const auto& rij : rijen)
      p.AddRow(rij);
    p.UnderlineLastCell();
    p.Paint();
  };
  auto verbruik = [](QTextDocument& d, const std::string& aantal, const std::string& prijs,
                     const std::string& kosten) {
    TRtfTablePainter p(&d);
    p.Init({"Artikel", "verbruik", "kosten/eenh", "kosten"}, {false, true, true, true},
           {40 * MoneyScale, 20 * MoneyScale, 20 * MoneyScale, 20 * MoneyScale});
    p.AddRow({"Grondverf", aantal, prijs, kosten});
    p.Paint();
  };
  struct Case {
    const char* name;
    std::function<void(QTextDocument&)> build;
    const char* fault;  // nullptr: none
  } cases[] = {
      {"labour from minutes the page does not show",
       [&](QTextDocument& d) {
         blok(d, {{"Loonkosten", "6:52u. a 45,00", "309,30"}});
       },
       "'309,30' where 6:52 hours at 45,00 gives 309,00"},
      {"labour from the minutes printed",
       [&](QTextDocument& d) {
         blok(d, {{"Loonkosten", "6:52u. a 45,00", "309,00"}});
       },
       nullptr},
      {"a column of rounded values under a total that is not their sum",
       [&](QTextDocument& d) {
         blok(d, {{"kozijn", "", "7,01"}, {"deur", "", "1,27"}, {"raam", "", "1,40"}});
         blok(d, {{"Totaal", "", "9,67"}});
       },
       "'9,67' is printed under a column that adds up to 9,68"},
      {"a percentage of a base",
       [&](QTextDocument& d) {
         blok(d, {{"toeslag", "7,5% van het materiaal a 527,78", "39,59"}});
       },
       "where 7,50% of 527,78 gives 39,58"},
      {"a quantity at a price the page rounds",
       [&](QTextDocument& d) { verbruik(d, "2,00", "10,88", "21,75"); },
       "where 2,00 x 10,88 gives 21,76"},
      {"a quantity at the price it is used with",
       [&](QTextDocument& d) { verbruik(d, "2,00", "10,875", "21,75"); }, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    doc.clear();
    PrepareDocument(doc);
    k.build(doc);
    RenderPdf(doc, QString::fromStdString(pdf));
    const std::vector<std::string> fouten = FigureFaults(doc, pdf);
    if (k.fault == nullptr)
      EXPECT_THAT(fouten, IsEmpty());
    else
      EXPECT_THAT(fouten, Contains(HasSubstr(k.fault)));
  }
}

}  // namespace
