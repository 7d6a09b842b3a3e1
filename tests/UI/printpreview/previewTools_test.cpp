// What the concrete previews write their documents with: tab stops of a
// paragraph (at most six), texts fitted before an amount, pieces collected
// as result lines (a new page per piece when the letter asks), markers
// painted over in the marker's font and colours, and a program letter's
// parts loaded into editors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTextBlock>

#include "All/zylFormat.h"
#include "UI/baseForms/ZylhufuRichEdit.h"
#include "documents/macroHandlerU.h"
#include "documents/rtfDocument.h"
#include "previewFixture.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

class PreviewTools : public TPreviewTest {
 protected:
  TPrintPreviewForm form;
};

TEST_F(PreviewTools, ParagraphTabStopsUpToSix) {
  QTextBlockFormat f;
  TPrintPreviewBaseForm::SetParTabs(f, {1000, 2000, 3000, 4000, 5000, 8000},
                                    {TTabKind::Left, TTabKind::Right, TTabKind::Centre,
                                     TTabKind::Left, TTabKind::Left, TTabKind::Decimal});
  const std::vector<TTabStop> stops = twips::TabStops(f);
  ASSERT_EQ(stops.size(), 6u);
  EXPECT_EQ(stops[1].kind, TTabKind::Right);
  EXPECT_EQ(stops[5].position, 8000);
  EXPECT_EQ(stops[5].kind, TTabKind::Decimal);
  EXPECT_EQ(stops[5].delimiter, QChar(FormatSettings().DecimalSeparator));
  // The stops replace what the paragraph had.
  TPrintPreviewBaseForm::SetParTabs(f, {4300}, {TTabKind::Left});
  EXPECT_EQ(twips::TabStops(f).size(), 1u);
  EXPECT_THROW(TPrintPreviewBaseForm::SetParTabs(f, std::vector<int>(7, 100),
                                                 std::vector<TTabKind>(7, TTabKind::Left)),
               EZylAssertion);
}

TEST_F(PreviewTools, TextsFittedBeforeAnAmount) {
  QTextDocument doc;
  doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
  QTextCursor at(&doc);
  const QString lang = QStringLiteral("Schilderwerk van alle kozijnen aan de voorgevel");
  const int breed = static_cast<int>(TextWidthTwips(doc.defaultFont(), lang)) + 200;
  // Alone the text fits; an amount of 12345,67 takes its integer part and
  // comma off the width, so then it does not.
  EXPECT_EQ(TPrintPreviewBaseForm::FitText(at, lang, breed), lang);
  const QString voor =
      TPrintPreviewBaseForm::FitTextBeforeAmount(at, lang, breed, QStringLiteral("12345,67"));
  EXPECT_THAT(voor.toStdString(), EndsWith("..."));
  EXPECT_LT(voor.size(), lang.size());
  EXPECT_EQ(
      TPrintPreviewBaseForm::FitTextBeforeAmount(at, QString(), breed, QStringLiteral("1,00")),
      QString());
}

TEST_F(PreviewTools, ResultLinesStartANewPageWhenTheLetterAsks) {
  TBrief letter;
  form.SetBrief(&letter);
  QTextEdit stuk;
  SetRtfTextQuiet(&stuk, "{\\rtf1\\ansi {\\b Eerste} stuk\\par}");
  // Whether each piece's first paragraph starts a new page.
  auto paginas = [&] {
    std::vector<bool> nieuw;
    for (QTextBlock b = form.ResultaatRegels()->document()->begin(); b.isValid(); b = b.next())
      if (b.text() == QStringLiteral("Eerste stuk"))
        nieuw.push_back((b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) !=
                        0);
    return nieuw;
  };
  struct Case {
    bool nieuwePagina;
    bool zonderPaginaEinde;
    bool verwacht;
  } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nieuwePagina << c.zonderPaginaEinde);
    letter.SetNieuwePagina(c.nieuwePagina);
    form.ResultaatRegels()->clear();
    form.AppendToResultLines(&stuk, c.zonderPaginaEinde);
    form.AppendToResultLines(&stuk, c.zonderPaginaEinde);
    // The first piece opens the result: no page before it.
    EXPECT_EQ(paginas(), (std::vector<bool>{false, c.verwacht}));
  }
}

TEST_F(PreviewTools, AMarkerIsPaintedOverInItsFontAndColours) {
  TMacrohandler& handler = TPrintPreviewBaseForm::Handler();
  form.Macros().Add(handler.FindMacroByClass(TOfferteMacro::StaticClass()));
  SetRtfTextQuiet(form.Editor(),
                  "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                  "{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs20 Voor "
                  "{\\f1\\fs28\\b\\cf1 #@@@@@#} na\\par}");
  QTextCharFormat geschreven;
  geschreven.setFontWeight(QFont::Normal);
  const int n = form.ReplaceMacroMarker(TOfferteMacro::StaticClass(), [&] {
    form.SetMarkerCharAttr(geschreven);
    form.Editor()->textCursor().insertText(QStringLiteral("regels"), geschreven);
  });
  EXPECT_EQ(n, 1);
  EXPECT_EQ(form.Editor()->toPlainText().trimmed(), QStringLiteral("Voor regels na"));
  EXPECT_EQ(form.MarkerAttr().fontName, QStringLiteral("Times New Roman"));
  EXPECT_EQ(form.MarkerAttr().fontSize, 14);
  EXPECT_EQ(form.MarkerAttr().color, QColor(200, 0, 0));
  // Font, size and colour of the marker; not its bold.
  EXPECT_EQ(geschreven.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
  EXPECT_EQ(geschreven.fontPointSize(), 14);
  EXPECT_EQ(geschreven.foreground().color(), QColor(200, 0, 0));
  EXPECT_EQ(geschreven.fontWeight(), QFont::Normal);
}

TEST_F(PreviewTools, AProgramLettersPartsGoIntoTheEditors) {
  ASSERT_NE(brief, nullptr);
  form.SetModified(false);
  form.LoadTemplateParts({form.Editor(), form.SecondEditor()}, brief->GetID());
  EXPECT_THAT(form.Editor()->toPlainText().toStdString(), HasSubstr("Geachte klant"));
  EXPECT_THAT(form.SecondEditor()->toPlainText().toStdString(), HasSubstr("Betaling binnen"));
  EXPECT_TRUE(form.GetModified());
}

}  // namespace
