// Round trips: documents built in code, one feature each, written as RTF and
// read back give the same blocks, runs, formats, tab stops, tables and picture
// bytes; a second write gives the same RTF.
#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextTable>
#include <functional>

#include "docDescribe.h"
#include "docTestApp.h"
#include "documents/rtfDocument.h"
#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"

namespace {

// Italic and underline are stated even when they are false, but the weight is set only for bold.
// An ordinary run therefore carries no weight property of its own.
QTextCharFormat Run(const QString& family, double points, bool bold = false, bool italic = false,
                    bool underline = false) {
  QTextCharFormat f;
  f.setFontFamilies({family});
  f.setFontPointSize(points);
  if (bold) f.setFontWeight(QFont::Bold);
  f.setFontItalic(italic);
  f.setFontUnderline(underline);
  return f;
}

QTextCharFormat Arial(double points = 10) {
  return Run("Arial", points);
}

// The bytes stay as the encoder made them, so a case can tell whether a picture came back as it
// went in.
QByteArray EncodedPicture(const char* format, QColor colour, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QTextBlockFormat Tabs(std::vector<TTabStop> stops) {
  QTextBlockFormat f;
  twips::SetTabStops(f, stops);
  return f;
}

struct TRoundTripCase {
  const char* name;
  // Gets the prepared document for settings of the page, and a cursor at its start for the text.
  std::function<void(QTextDocument&, QTextCursor&)> build;
  // An RTF decimal tab does not say which character it aligns on, so the reader has to be told.
  // The default suits the cases with a comma.
  QChar decimal = QChar(',');
};

const TRoundTripCase kCases[] = {
    {"DutchCharactersAndEuro",
     [](QTextDocument&, QTextCursor& c) {
       c.insertText(QString::fromUtf8("Één café, ’s avonds: € 12,50 — “citaat” naïef ĳs"), Arial());
       c.insertBlock(QTextBlockFormat(), Arial());
       c.insertText(QString::fromUtf8("Ω 你好 😀 \\ { } tab\there\u2028next line"), Arial());
     }},
    {"FontsSizesAndStyles",
     [](QTextDocument&, QTextCursor& c) {
       c.insertText("gewoon ", Arial(10));
       c.insertText("vet ", Run("Arial", 10, true));
       // RTF gives sizes in half points, so 14.5 is written as 29 and must not be rounded to a
       // whole point.
       c.insertText("cursief ", Run("Times New Roman", 14.5, false, true));
       c.insertText("onderstreept ", Run("Courier New", 9, false, false, true));
       c.insertText("alles", Run("Arial", 11, true, true, true));
     }},
    {"FontNameOutsideTheCodePage",
     [](QTextDocument&, QTextCursor& c) {
       // The name of the font, and not only the text, holds characters that have no byte in a
       // Western code page.
       c.insertText(QString::fromUtf8("明朝体"), Run(QString::fromUtf8("ＭＳ 明朝"), 10.5));
     }},
    {"Colours",
     [](QTextDocument&, QTextCursor& c) {
       QTextCharFormat red = Arial(), black = Arial(), blue = Arial();
       red.setForeground(QColor(200, 0, 0));
       // Black that was chosen must stay apart from the last run, which has no colour and follows
       // the default.
       black.setForeground(Qt::black);
       blue.setForeground(QColor(0, 0, 255));
       c.insertText("rood ", red);
       c.insertText("zwart ", black);
       c.insertText("blauw ", blue);
       c.insertText("automatisch", Arial());
     }},
    {"AlignmentIndentsAndSpacing",
     [](QTextDocument&, QTextCursor& c) {
       QTextBlockFormat f;
       f.setAlignment(Qt::AlignRight);
       twips::SetLeftIndent(f, 720);
       twips::SetRightIndent(f, 360);
       twips::SetSpaceBefore(f, 120);
       twips::SetSpaceAfter(f, 240);
       c.setBlockFormat(f);
       c.insertText("rechts", Arial());
       QTextBlockFormat g;
       g.setAlignment(Qt::AlignHCenter);
       twips::SetLeftIndent(g, 360);
       // As deep as the left indent and negative, so the first line hangs back to the margin.
       twips::SetFirstIndent(g, -360);
       // The three spacings differ in sign and in the last flag, as RTF's \sl and \slmult do: -300
       // is an exact height, 280 a least height, and 360 as a multiple of 240 is one and a half
       // lines.
       twips::SetLineSpacing(g, -300, false);
       c.insertBlock(g, Arial());
       c.insertText("midden, hangend", Arial());
       QTextBlockFormat h;
       h.setAlignment(Qt::AlignJustify);
       twips::SetLineSpacing(h, 360, true);
       c.insertBlock(h, Arial());
       c.insertText("uitgevuld", Arial());
       QTextBlockFormat k;
       twips::SetLineSpacing(k, 280, false);
       // No text follows, so the size of 8 points lives only in the empty paragraph's own
       // character format and would be lost if just runs were written.
       c.insertBlock(k, Arial(8));
     }},
    {"TabStopsAllKindsDecimalComma",
     [](QTextDocument&, QTextCursor& c) {
       c.setBlockFormat(Tabs({{1440, TTabKind::Left, {}},
                              {4320, TTabKind::Right, {}},
                              {5760, TTabKind::Centre, {}},
                              {8000, TTabKind::Decimal, QChar(',')}}));
       // One tab for each of the four stops. The point in the amount separates thousands, and the
       // comma is what lines up.
       c.insertText("a\tb\tc\td\t1.234,50", Arial());
     }},
    {"TabStopsDecimalPoint",
     [](QTextDocument&, QTextCursor& c) {
       c.setBlockFormat(Tabs({{3000, TTabKind::Decimal, QChar('.')}}));
       // Comma and point have changed places here, so the case also hands the reader a point.
       c.insertText("bedrag\t1,234.50", Arial());
     },
     QChar('.')},
    {"TabStopsWithIndents",
     [](QTextDocument&, QTextCursor& c) {
       QTextBlockFormat f;
       twips::SetLeftIndent(f, 360);
       twips::SetFirstIndent(f, -360);
       // The stop lies exactly on the left indent and must come back as a stop of its own.
       twips::SetTabStops(f, {{360, TTabKind::Left, {}}});
       c.setBlockFormat(f);
       c.insertText(QString::fromUtf8("•\tpunt"), Arial());
     }},
    {"UnderlinedCellAfterPlainTab",
     [](QTextDocument&, QTextCursor& c) {
       c.setBlockFormat(Tabs({{200, TTabKind::Left, {}}, {6000, TTabKind::Right, {}}}));
       // The text is already wider than the first stop at 200, so its tab goes on to the right
       // stop at 6000. The tab belongs to the plain run, and the underline may start only after
       // it.
       c.insertText("Omschrijving\t", Arial());
       c.insertText("Bedrag", Run("Arial", 10, true, false, true));
     }},
    {"PageBreaks",
     [](QTextDocument&, QTextCursor& c) {
       QTextBlockFormat after;
       after.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
       c.setBlockFormat(after);
       c.insertText("pagina een", Arial());
       QTextBlockFormat before;
       before.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
       c.insertBlock(before, Arial());
       c.insertText("nieuwe pagina", Arial());
       // The break after is also put on an empty last paragraph, where there is no text to carry
       // it and no paragraph follows.
       c.insertBlock(after, Arial());
     }},
    {"Table",
     [](QTextDocument&, QTextCursor& c) {
       c.insertText("voor de tabel", Arial());
       QTextTableFormat tf;
       tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, twips::ToFormat(2000)),
                                     QTextLength(QTextLength::FixedLength, twips::ToFormat(3000)),
                                     QTextLength(QTextLength::FixedLength, twips::ToFormat(1500))});
       // Padding and border have to be turned into the document's unit like the column widths,
       // since the table format does not hold twips.
       tf.setCellPadding(twips::ToFormat(105));
       tf.setCellSpacing(0);
       tf.setBorder(twips::ToFormat(15));
       tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
       QTextTable* t = c.insertTable(2, 3, tf);
       t->cellAt(0, 0).firstCursorPosition().insertText("Artikel", Run("Arial", 10, true));
       // Two paragraphs in one cell: the break between them must not be read as the end of the
       // cell.
       QTextCursor cell = t->cellAt(0, 1).firstCursorPosition();
       cell.insertText("twee", Arial());
       cell.insertBlock(QTextBlockFormat(), Arial());
       cell.insertText(QString::fromUtf8("alinea’s"), Run("Arial", 10, false, true));
       QTextCursor money = t->cellAt(1, 2).firstCursorPosition();
       QTextBlockFormat right;
       right.setAlignment(Qt::AlignRight);
       // The format goes on the cell's existing paragraph. A new block would leave an empty one
       // above the amount.
       money.setBlockFormat(right);
       money.insertText(QString::fromUtf8("€ 1.250,00"), Arial());
       QTextCursor after = t->lastCursorPosition();
       // The last position still lies inside the last cell, so one block further is the first
       // place after the table. Three of the six cells stay empty and must come back empty.
       after.movePosition(QTextCursor::NextBlock);
       after.insertText("na de tabel", Arial());
     }},
    {"Pictures",
     [](QTextDocument&, QTextCursor& c) {
       c.insertText("logo: ", Arial());
       // The shown size is not the one the pixels give: 40 pixels at 15 twips would be 600, and
       // 2304 is asked for. The reader must therefore use the size stated in the RTF.
       InsertPicture(c, EncodedPicture("PNG", Qt::red, {40, 20}), 2304, 1152);
       c.insertText(" foto: ", Arial());
       InsertPicture(c, EncodedPicture("JPEG", Qt::blue, {16, 16}), 720, 720);
     }},
    {"MergeAndPageFields",
     [](QTextDocument&, QTextCursor& c) {
       QTextCharFormat merge = Arial(), spaced = Run("Arial", 12, true), page = Arial(8);
       SetField(merge, TDocFieldKind::Merge, "klantNaam");
       // A name with spaces and an accent has to survive inside the field instruction, where a
       // blank would otherwise end it.
       SetField(spaced, TDocFieldKind::Merge, QString::fromUtf8("Offerte artikelen é"));
       c.insertText("Geachte ", Arial());
       c.insertText(QString::fromUtf8("«klantNaam»"), merge);
       c.insertText(",", Arial());
       c.insertBlock(QTextBlockFormat(), Arial());
       // The text shown has nothing in common with the name, so the name cannot be won back from
       // the text.
       c.insertText("#@@@@@#", spaced);
       QTextCharFormat odd = Arial();
       // Quote, backslash and tab each mean something in a field instruction or in RTF, so they
       // need escaping there.
       SetField(odd, TDocFieldKind::Merge, "a\"b\\c\td");
       c.insertText("x", odd);
       c.insertBlock(QTextBlockFormat(), Arial());
       for (TDocFieldKind kind : {TDocFieldKind::Page, TDocFieldKind::PageCount,
                                  TDocFieldKind::NextPage, TDocFieldKind::PrevPage}) {
         // The same format is used for each kind in turn, so setting a field must replace the kind
         // set before. The plain space keeps neighbouring fields apart.
         SetField(page, kind);
         c.insertText("9", page);
         c.insertText(" ", Arial(8));
       }
     }},
    {"PageLayoutLandscape",
     [](QTextDocument& doc, QTextCursor& c) {
       TPageLayout layout;
       layout.landscape = true;
       // Four different margins, so two that were swapped, or turned along with the page, would
       // show.
       layout.marginLeft = 1000;
       layout.marginRight = 900;
       layout.marginTop = 800;
       layout.marginBottom = 700;
       SetPageLayout(doc, layout);
       c.insertText("liggend", Arial());
     }},
    {"PageLayoutLetter",
     [](QTextDocument& doc, QTextCursor& c) {
       TPageLayout layout;
       // 8.5 by 11 inches at 1440 twips an inch, a size the default layout would not give by
       // chance.
       layout.paperWidth = 12240;
       layout.paperHeight = 15840;
       SetPageLayout(doc, layout);
       c.insertText("letter", Arial());
     }},
    {"ParagraphBorders",
     [](QTextDocument&, QTextCursor& c) {
       // A box shared by two paragraphs, a red rule under one, none after.
       QTextBlockFormat box;
       SetParagraphBorder(box, ThinBox());
       c.setBlockFormat(box);
       c.insertText("Bouwdeel:\tKozijn", Arial());
       // The same border on two paragraphs in a row must come back on both, though it shows as one
       // box.
       c.insertBlock(box, Arial());
       c.insertText("tweede regel in het kader", Arial());
       QTextBlockFormat rule;
       // The one border here with a single side and its own width and colour, so settings left
       // over from the box above would show.
       SetParagraphBorder(rule, {kBorderBottom, 30, 0, QColor(Qt::red)});
       c.insertBlock(rule, Arial());
       c.insertText("onderstreept met een lijn", Arial());
       // A new format is passed on purpose. Without one the new paragraph would take over the rule
       // of the paragraph before it.
       c.insertBlock(QTextBlockFormat(), Arial());
       c.insertText("zonder rand", Arial());
     }},
    {"EmptyDocument", [](QTextDocument&, QTextCursor&) {}},
};

class RtfRoundTrip : public DocTest, public ::testing::WithParamInterface<TRoundTripCase> {};

// Two checks that complete each other: the description shows what was lost on the way, and the
// second RTF shows whether the reader left out or added something the writer can see.
TEST_P(RtfRoundTrip, ReadsBackIdenticalAndWritesTheSameAgain) {
  const TRoundTripCase& tc = GetParam();
  QTextDocument original;
  // Comes before the cursor, so the case builds on a document that already has its defaults.
  PrepareDocument(original);
  QTextCursor cursor(&original);
  tc.build(original, cursor);

  const std::string rtf = WriteRtf(original);
  QTextDocument back;
  // The decimal character must be the one the case built its stops with, or the descriptions would
  // differ in that alone.
  ReadRtf(back, rtf, {tc.decimal});
  // The RTF is added to the message, so a failure shows whether the writer or the reader is at
  // fault.
  EXPECT_EQ(docdescribe::Describe(back), docdescribe::Describe(original)) << rtf;
  EXPECT_EQ(WriteRtf(back), rtf);
}

INSTANTIATE_TEST_SUITE_P(Documents, RtfRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
