// The shared rich-text routines.
#include "documents/ZylhufuRich.h"

#include <QTextBlock>

#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "docDescribe.h"
#include "docTestApp.h"

namespace {

// Checks the rich-text routines on small documents built in each test: fitting text to a width,
// tab stops, new paragraphs, character formats, saving to streams and loading back. The tests
// share no documents, but the tab test changes the program-wide format settings and has to put
// them back.
class RichRoutines : public DocTest {};

TEST_F(RichRoutines, FitTextToWidth) {
  const QFont font = MakeFont("Arial", 10, false, false);
  EXPECT_EQ(FitTextToWidth(font, "  past wel  ", 3000).toStdString(), "past wel");
  const QString fitted = FitTextToWidth(font, "Een tekst die veel te lang is voor de ruimte", 2000);
  EXPECT_TRUE(fitted.endsWith("..."));
  // The fitted text, dots included, must stay 180 twips inside the width, so at most 1820 here.
  EXPECT_LE(TextWidthTwips(font, fitted), 2000 - 180);
  EXPECT_FALSE(fitted.chopped(3).endsWith(' '));
  // With no room for any letter, the dots alone remain.
  EXPECT_EQ(FitTextToWidth(font, "breed", 100).toStdString(), "...");
}

TEST_F(RichRoutines, ParagraphTabsOnTheProgramsDecimalSeparator) {
  QTextDocument doc;
  PrepareDocument(doc);
  QTextCursor c(&doc);
  // These two stops must be gone after the next call, which shows that setting tabs replaces the
  // old ones.
  SetParagraphTabs(c, {100, 200}, {TTabKind::Left, TTabKind::Right});
  const char saved = FormatSettings().DecimalSeparator;
  FormatSettings().DecimalSeparator = '.';
  SetParagraphTabs(c, {3000}, {TTabKind::Decimal});
  // Restored before the check, so the '.' expected below must have been stored in the tab when it
  // was set.
  FormatSettings().DecimalSeparator = saved;
  EXPECT_EQ(twips::TabStops(c.blockFormat()),
            (std::vector<TTabStop>{{3000, TTabKind::Decimal, QChar('.')}}));
  // One position without a kind: the lists must be equally long.
  EXPECT_THROW(SetParagraphTabs(c, {1}, {}), EZylAssertion);
}

TEST_F(RichRoutines, NewParagraphHasDefaultAttributes) {
  QTextDocument doc;
  PrepareDocument(doc);
  QTextCursor c(&doc);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  twips::SetTabStops(centred, {{500, TTabKind::Left, {}}});
  c.setBlockFormat(centred);
  QTextCharFormat field = PlainCharFormat();
  // The text before the break is a merge field in a centred paragraph with a tab; none of that may
  // carry over into the new one.
  SetField(field, TDocFieldKind::Merge, "x");
  c.insertText("kop", field);
  StartNewParagraph(c);
  EXPECT_EQ(doc.blockCount(), 2);
  EXPECT_EQ(c.blockFormat(), QTextBlockFormat());
  EXPECT_EQ(FieldKindOf(c.blockCharFormat()), TDocFieldKind::None);
}

TEST_F(RichRoutines, CharacterAttributes) {
  QTextCharFormat f;
  SetParFontStyles(true, true, false, f);
  EXPECT_GE(f.fontWeight(), QFont::Bold);
  EXPECT_TRUE(f.fontUnderline());
  EXPECT_FALSE(f.fontItalic());
  SetParColor({"Times New Roman", 14, false, false}, f);
  EXPECT_EQ(f.fontPointSize(), 14);
  InitParProps(f, 9);
  // Comparing with a format that holds just a size proves that the bold, underline and font set
  // above are gone.
  EXPECT_EQ(f, [] {
    QTextCharFormat g;
    g.setFontPointSize(9);
    return g;
  }());
}

TEST_F(RichRoutines, DocumentsToStreamsAndBack) {
  QTextDocument a, b;
  PrepareDocument(a);
  PrepareDocument(b);
  QTextCursor(&a).insertText("brief", PlainCharFormat());
  // The euro sign lies outside ASCII, so the round trip also covers character encoding.
  QTextCursor(&b).insertText(QString::fromUtf8("bijlage €"), PlainCharFormat());
  const std::vector<std::string> streams = SaveDocumentsToStreams({&a, &b});
  QTextDocument c, d;
  LoadStreamsIntoDocuments(streams, {&c, &d});
  EXPECT_EQ(docdescribe::Describe(c), docdescribe::Describe(a));
  EXPECT_EQ(docdescribe::Describe(d), docdescribe::Describe(b));
  // Two streams for one document must be refused.
  EXPECT_THROW(LoadStreamsIntoDocuments(streams, {&c}), EZylAssertion);
}

TEST_F(RichRoutines, QuietLoadIsNoEdit) {
  QTextDocument doc;
  // This edit leaves the document modified and with an undo step, so the checks below show that
  // the load clears both.
  QTextCursor(&doc).insertText("oud");
  SetRtfTextQuiet(doc, "{\\rtf1 nieuw}");
  EXPECT_EQ(doc.toPlainText().toStdString(), "nieuw");
  EXPECT_FALSE(doc.isModified());
  EXPECT_FALSE(doc.isUndoAvailable());
}

}  // namespace
