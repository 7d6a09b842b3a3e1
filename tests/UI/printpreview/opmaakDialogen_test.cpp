// The editor's format dialogs, answered as a user would: what each writes
// into the document, in the measures the RTF layer keeps, and that a
// cancelled or mistyped dialog changes nothing.
#include "UI/printpreview/opmaakDialogenU.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextList>
#include <QTextTable>

#include "UI/uiTestSupport.h"
#include "documents/rtfDocument.h"
#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"

namespace {

// Each test first queues an answer on the scripted runner and then calls a dialog function,
// because the dialog opens and is answered inside that call. An answer finds its fields by object
// name, fills them and accepts the dialog. The outcome is then checked in the function's result
// and in the document, either directly or after a round trip through RTF. The runner and the
// editor live together in one object, so a step left over from one dialog would meet the next.
struct TOpmaakEditor {
  QTextEdit editor;
  TScriptedRunner runner;
  TOpmaakEditor() {
    editor.setPlainText(QStringLiteral("Eerste alinea\nTweede"));
    LayOutForScreen(*editor.document(), &editor);
  }
  // Fills the named fields and presses Ok.
  void Antwoord(std::vector<std::pair<const char*, QString>> velden) {
    // The fields are captured by value because the step runs later, when the dialog opens, and by
    // then this call has returned.
    runner.Then([velden](QDialog& d) {
      for (const auto& [naam, waarde] : velden) {
        // A lookup with the wrong widget type gives null and falls through to the next type. A
        // combo box takes its answer as an index, a spin box as a number, and a check box is
        // ticked by "1" alone.
        if (auto* e = d.findChild<QLineEdit*>(QString::fromLatin1(naam)))
          e->setText(waarde);
        else if (auto* c = d.findChild<QComboBox*>(QString::fromLatin1(naam)))
          c->setCurrentIndex(waarde.toInt());
        else if (auto* s = d.findChild<QSpinBox*>(QString::fromLatin1(naam)))
          s->setValue(waarde.toInt());
        else if (auto* b = d.findChild<QCheckBox*>(QString::fromLatin1(naam)))
          b->setChecked(waarde == QStringLiteral("1"));
        else
          ADD_FAILURE() << "geen veld " << naam;
      }
      d.accept();
    });
  }
  // The document as written and read back: the measures a file keeps.
  QTextBlockFormat EersteAlineaInBestand() const {
    // Going through the writer and reader shows that a measure survives in RTF, not just in the
    // editor's own format.
    QTextDocument terug;
    ReadRtf(terug, WriteRtf(*editor.document()));
    return terug.begin().blockFormat();
  }
};

TEST(OpmaakDialogen, ParagraphAndTabsReachTheFileInTwips) {
  TestApp();
  TOpmaakEditor t;
  // Both a comma and a point must be read as the decimal sign. One centimetre is 1440 / 2.54 = 567
  // twips, so -0,5 becomes about -284 and 2.5 about 1417.
  t.Antwoord({{"edLinks", "1"}, {"edEerste", "-0,5"}, {"edRechts", "2.5"}, {"cbUitlijning", "1"}});
  ASSERT_TRUE(ParagraafDialoog(nullptr, &t.editor));
  t.Antwoord({{"edTabs", "2 L; 8,5 R; 12 D"}});
  ASSERT_TRUE(TabsDialoog(nullptr, &t.editor));
  const QTextBlockFormat f = t.EersteAlineaInBestand();
  EXPECT_NEAR(twips::LeftIndent(f), 567, 2);
  EXPECT_NEAR(twips::FirstIndent(f), -284, 2);
  EXPECT_NEAR(twips::RightIndent(f), 1418, 2);
  EXPECT_TRUE(f.alignment() & Qt::AlignHCenter);
  const std::vector<TTabStop> tabs = twips::TabStops(f);
  ASSERT_EQ(tabs.size(), 3u);
  // The distance is compared, so an offset shared by both stops drops out: 8,5 - 2 = 6,5 cm, about
  // 3686 twips.
  EXPECT_NEAR(tabs[1].position - tabs[0].position, 6.5 * 567, 3);
  EXPECT_EQ(tabs[1].kind, TTabKind::Right);
  EXPECT_EQ(tabs[2].kind, TTabKind::Decimal);
}

TEST(OpmaakDialogen, MistypedOrCancelledDialogsChangeNothing) {
  TestApp();
  TOpmaakEditor t;
  // The whole document as RTF is the yardstick: after all refused dialogs it must be written
  // identically.
  const QString voor = QString::fromStdString(WriteRtf(*t.editor.document()));
  t.Antwoord({{"edLinks", "een"}});
  EXPECT_FALSE(ParagraafDialoog(nullptr, &t.editor));
  t.Antwoord({{"edTabs", "2 Q"}});
  EXPECT_FALSE(TabsDialoog(nullptr, &t.editor));
  // Margins of 10 cm each take 20 of the 21 cm width and leave 1 cm for text, which the dialog
  // must refuse.
  t.Antwoord({{"edMargeLinks", "10"}, {"edMargeRechts", "10"}});  // no room left on A4
  EXPECT_FALSE(PaginaOpmaakDialoog(nullptr, &t.editor));
  t.runner.Then([](QDialog& d) { d.reject(); });
  EXPECT_FALSE(TabelDialoog(nullptr, &t.editor));
  // No answer is queued for this call, so it has to return false by itself.
  EXPECT_FALSE(RandenDialoog(nullptr, &t.editor));  // no table at the cursor
  EXPECT_EQ(QString::fromStdString(WriteRtf(*t.editor.document())), voor);
  EXPECT_TRUE(t.runner.Done());
}

TEST(OpmaakDialogen, PageTableBordersBulletsAndSymbols) {
  TestApp();
  TOpmaakEditor t;
  t.Antwoord({{"cbLiggend", "1"}, {"edMargeLinks", "2"}});
  ASSERT_TRUE(PaginaOpmaakDialoog(nullptr, &t.editor));
  const TPageLayout layout = PageLayoutOf(*t.editor.document());
  EXPECT_TRUE(layout.landscape);
  EXPECT_EQ(layout.marginLeft, 1134);
  // The wrap width follows the new page: the body width in twips times the screen scale, cut to
  // whole pixels.
  EXPECT_EQ(t.editor.lineWrapColumnOrWidth(),
            static_cast<int>(layout.BodyWidth() * ScreenScale(*t.editor.document())));

  t.Antwoord({{"cbSoort", "1"}});
  ASSERT_TRUE(OpsommingDialoog(nullptr, &t.editor));
  ASSERT_NE(t.editor.textCursor().currentList(), nullptr);
  EXPECT_EQ(t.editor.textCursor().currentList()->format().style(), QTextListFormat::ListDisc);
  // Index 0 takes the paragraph out of its list again, so the cursor has no current list.
  t.Antwoord({{"cbSoort", "0"}});
  ASSERT_TRUE(OpsommingDialoog(nullptr, &t.editor));
  EXPECT_EQ(t.editor.textCursor().currentList(), nullptr);

  // The step does not accept the dialog itself; the click alone has to count as the answer.
  t.runner.Then([](QDialog& d) {
    auto* euro = d.findChild<QPushButton*>(QStringLiteral("symbool3"));
    ASSERT_NE(euro, nullptr);
    euro->click();
  });
  ASSERT_TRUE(SymboolDialoog(nullptr, &t.editor));
  EXPECT_TRUE(t.editor.toPlainText().contains(QChar(0x20AC)));

  // The borders dialog further down needs the cursor inside a table, so the table is inserted here
  // and the cursor is expected to end up in it.
  t.editor.moveCursor(QTextCursor::End);
  t.Antwoord({{"seRijen", "3"}, {"seKolommen", "4"}});
  ASSERT_TRUE(TabelDialoog(nullptr, &t.editor));
  QTextTable* tabel = t.editor.textCursor().currentTable();
  ASSERT_NE(tabel, nullptr);
  EXPECT_EQ(tabel->rows(), 3);
  EXPECT_EQ(tabel->columns(), 4);
  t.Antwoord({{"seDikte", "0"}});
  ASSERT_TRUE(RandenDialoog(nullptr, &t.editor));
  EXPECT_EQ(tabel->format().border(), 0);
  EXPECT_TRUE(t.runner.Done());
}

}  // namespace
