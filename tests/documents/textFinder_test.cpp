// Finding and replacing table markers: each occurrence painted once at its
// place in its marker's attributes, painted text not searched again, and the
// painter taking the marker's font.
#include "documents/textFinder.h"

#include <QTextBlock>

#include "docTestApp.h"
#include "documents/rtfTablePainter.h"

namespace {

using ::testing::ElementsAre;

// The weight is left unset unless bold is asked for, so plain text must be read as not bold from a
// property that is absent.
QTextCharFormat Font(const QString& family, double size, bool bold = false, bool italic = false) {
  QTextCharFormat f;
  f.setFontFamilies({family});
  f.setFontPointSize(size);
  if (bold) f.setFontWeight(QFont::Bold);
  f.setFontItalic(italic);
  return f;
}

class TextFinder : public DocTest {
 protected:
  // Builds two blocks with a marker in each: the first ends its block in the font of the text
  // around it, the second stands in the middle of a line in a font of its own. That shows whether
  // attributes come from the marker or from its neighbours.
  TextFinder() {
    PrepareDocument(doc_);
    QTextCursor c(&doc_);
    c.insertText("Meetstaat: ", Font("Arial", 10));
    c.insertText("#@@#", Font("Arial", 10));
    c.insertBlock(QTextBlockFormat(), Font("Arial", 10));
    c.insertText("en nog eens ", Font("Arial", 10));
    c.insertText("#@@#", Font("Times New Roman", 14, true, true));
    c.insertText(" einde", Font("Arial", 10));
  }
  QTextDocument doc_;
};

TEST_F(TextFinder, FindsRemovesAndGoesOnAfterTheInsertedText) {
  TTextFinder finder(doc_);
  finder.ToStart();
  ASSERT_TRUE(finder.Find("#@@#"));
  // "Meetstaat: " has 11 characters, at positions 0 to 10.
  EXPECT_EQ(finder.Found().selectionStart(), 11);
  EXPECT_EQ(finder.CharAttrAtFind(), (TCharAttr{"Arial", 10, false, false}));
  // The returned cursor stands where the marker was. Text inserted through it moves the place
  // where the next Find goes on.
  QTextCursor at = finder.RemoveFind();
  EXPECT_EQ(at.position(), 11);
  at.insertText("#@@# (geschreven)");  // holds the marker, but is not searched again
  ASSERT_TRUE(finder.Find("#@@#"));
  EXPECT_EQ(finder.CharAttrAtFind(), (TCharAttr{"Times New Roman", 14, true, true}));
  finder.RemoveFind();
  EXPECT_FALSE(finder.Find("#@@#"));
  // An empty marker is never found; a match of no length would keep a loop over Find from ending.
  EXPECT_FALSE(finder.Find(""));
  finder.ToStart();
  EXPECT_TRUE(finder.Find("#@@#"));  // the written one, from the start again
}

TEST_F(TextFinder, PaintsEveryMarkerOnceInItsOwnFont) {
  std::vector<TCharAttr> seen;
  const int painted = ReplaceMarker(doc_, "#@@#", [&](QTextCursor& at, const TCharAttr& marker) {
    seen.push_back(marker);
    TRtfTablePainter painter(&doc_);
    // The font has to be on the painter before Paint. This call also sets the document's default
    // font, which is why the last check finds 14, the size of the second marker.
    ApplyCharAttrToPainter(painter, marker, doc_);
    // Without this the table would have a header, and the added row must be the only one.
    painter.SetHasHeader(false);
    painter.AddRow({"#@@#", "regel"});  // a cell that holds the marker text
    painter.SetCursor(at);
    painter.Paint();
  });
  // The two painted cells hold the marker text as well; searching them again would give a higher
  // count or never end.
  EXPECT_EQ(painted, 2);
  EXPECT_THAT(seen, ElementsAre(TCharAttr{"Arial", 10, false, false},
                                TCharAttr{"Times New Roman", 14, true, true}));
  std::vector<std::string> blocks;
  for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next())
    blocks.push_back(b.text().toStdString());
  // Each row is painted as a block of its own with a tab between the cells, and the text after the
  // marker follows in that same block.
  EXPECT_THAT(blocks,
              ElementsAre("Meetstaat: ", "#@@#\tregel", "en nog eens ", "#@@#\tregel einde"));
  // The second table is in its marker's font.
  const QTextBlock second = doc_.lastBlock();
  // The last block begins with the painted row, so its first fragment has the table's font and not
  // that of " einde".
  const QTextCharFormat f = second.begin().fragment().charFormat();
  EXPECT_EQ(f.fontFamilies().toStringList().front().toStdString(), "Times New Roman");
  EXPECT_EQ(f.fontPointSize(), 14);
  EXPECT_GE(f.fontWeight(), QFont::Bold);
  EXPECT_TRUE(f.fontItalic());
  EXPECT_EQ(doc_.defaultFont().pointSizeF(), 14);
}

TEST_F(TextFinder, NoMarkerPaintsNothing) {
  const QString before = doc_.toPlainText();
  int calls = 0;
  auto count = [&](QTextCursor&, const TCharAttr&) { ++calls; };
  // An empty marker and one that does not occur both give 0 without calling the painter function.
  EXPECT_EQ(ReplaceMarker(doc_, "", count), 0);
  EXPECT_EQ(ReplaceMarker(doc_, "&XXXXX&", count), 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(doc_.toPlainText(), before);
}

TEST_F(TextFinder, MarkerFontOnThePainter) {
  TRtfTablePainter painter(&doc_);
  ApplyCharAttrToPainter(painter, {"Times New Roman", 14, true, true}, doc_);
  EXPECT_EQ(painter.GetFontSize(), 14);
  EXPECT_EQ(painter.GetFontStyles(), fsBold | fsItalic);
  EXPECT_EQ(painter.GetFontName(), "Times New Roman");
  // The marker's attributes know only bold and italic. Underline must therefore survive the next
  // call, while bold and italic are taken away.
  painter.IncludeFontStyle(fsUnderline);
  ApplyCharAttrToPainter(painter, {"Arial", 9, false, false}, doc_);
  EXPECT_EQ(painter.GetFontStyles(), fsUnderline);
  EXPECT_EQ(painter.GetFontSize(), 9);
  EXPECT_EQ(doc_.defaultFont().pointSizeF(), 9);

  // The preview's variant leaves name and document alone.
  painter.SetFontName("Courier New");
  ApplyMarkerFont(painter, {"Times New Roman", 14, true, true});
  EXPECT_EQ(painter.GetFontSize(), 14);
  EXPECT_EQ(painter.GetFontStyles(), fsBold | fsItalic | fsUnderline);
  EXPECT_EQ(painter.GetFontName(), "Courier New");
  EXPECT_EQ(doc_.defaultFont().pointSizeF(), 9);
  // Flags that are false remove bold and italic here too, and underline again stays.
  ApplyMarkerFont(painter, {"Arial", 10, false, false});
  EXPECT_EQ(painter.GetFontStyles(), fsUnderline);
}

}  // namespace
