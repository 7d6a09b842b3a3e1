// The rich-text editors' quiet load, view options and clipboard menu.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QTextDocument>

#include "UI/baseForms/ZylhufuRichEdit.h"
#include "UI/baseForms/contextPopUp.h"
#include "UI/uiTestSupport.h"
#include "documents/rtfReader.h"

namespace {

// Reads the flags of the document itself, so the tests see what the editor really draws and not
// what ViewOption remembers.
bool Shows(const QTextEdit& editor, QTextOption::Flag flag) {
  return editor.document()->defaultTextOption().flags().testFlag(flag);
}

TEST(RichTextEditor, AQuietLoadRaisesNoChange) {
  TestApp();
  QTextEdit editor;
  int changes = 0;
  QObject::connect(&editor, &QTextEdit::textChanged, [&] { ++changes; });
  editor.setPlainText("oud");
  // Proves that the counter works before the quiet loads, which must leave it at 1.
  ASSERT_EQ(changes, 1);
  SetRtfTextQuiet(&editor, R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Geachte heer \'e9\par})");
  // Trimmed, because the closing \par can leave an empty paragraph behind the text.
  EXPECT_EQ(editor.toPlainText().trimmed(), "Geachte heer \u00e9");
  EXPECT_FALSE(editor.document()->isModified());
  // With no undo step left, the user cannot go back past the load to the text that stood there
  // before.
  EXPECT_FALSE(editor.document()->isUndoAvailable());
  // Text without an RTF header is taken as plain text.
  SetRtfTextQuiet(&editor, "gewoon tekst");
  EXPECT_EQ(editor.toPlainText(), "gewoon tekst");
  // The unclosed groups make the reader throw. The old text still stands afterwards, so a failed
  // load does not leave the editor half filled.
  EXPECT_THROW(SetRtfTextQuiet(&editor, R"({\rtf1 {\b half)"), ERtfError);
  EXPECT_EQ(editor.toPlainText(), "gewoon tekst");
  EXPECT_EQ(changes, 1);
  // A change is counted again even after the load that threw, so the silence does not outlast the
  // call on that path either.
  editor.insertPlainText("!");  // the editor still tells of the user's changes
  EXPECT_EQ(changes, 2);
}

TEST(RichTextViewOptions, EachOptionIsKeptAndSpacesAndTabsShowTogether) {
  TestApp();
  QTextEdit editor;
  // One step and the marks expected after it. The steps build on one another in the same editor,
  // so their order matters.
  struct TStep {
    TRichTextViewOption option;
    bool on;
    bool marksSpaces;  // spaces and tabs shown
    bool marksParagraphs;
  };
  const TStep steps[] = {
      {wpShowSPC, true, true, false},         {wpShowTAB, true, true, false},
      {wpShowSPC, false, true, false},  // the tabs keep the marks
      {wpShowTAB, false, false, false},       {wpShowCR, true, false, true},
      {wpShowPageNRinGap, true, false, true},  // no page view to show it in
      {wpShowCR, false, false, false},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(testing::Message() << "option " << step.option << " " << step.on);
    SetViewOption(&editor, step.option, step.on);
    EXPECT_EQ(ViewOption(&editor, step.option), step.on);
    // Spaces and tabs are two options but share one flag in Qt. It may go off only when both are
    // off, as the third and fourth steps show.
    EXPECT_EQ(Shows(editor, QTextOption::ShowTabsAndSpaces), step.marksSpaces);
    EXPECT_EQ(Shows(editor, QTextOption::ShowLineAndParagraphSeparators), step.marksParagraphs);
  }
  EXPECT_TRUE(ViewOption(&editor, wpShowPageNRinGap));

  // The session's four settings, in the dialog's order.
  SetRichTextViewOptions(&editor, {false, true, true, false});
  EXPECT_FALSE(ViewOption(&editor, wpShowSPC));
  EXPECT_TRUE(ViewOption(&editor, wpShowTAB));
  EXPECT_TRUE(ViewOption(&editor, wpShowCR));
  // It was still on from the steps above, so this shows that a false in the list switches an
  // option off and is not skipped.
  EXPECT_FALSE(ViewOption(&editor, wpShowPageNRinGap));
  EXPECT_TRUE(Shows(editor, QTextOption::ShowTabsAndSpaces));
  // An editor left with its updates off would no longer repaint.
  EXPECT_TRUE(editor.updatesEnabled());

  // Two options with one value are refused before anything is set: the first pair alone would have
  // switched the spaces on.
  EXPECT_THROW(SetViewOptions(&editor, {wpShowSPC, wpShowCR}, {true}), EZylAssertion);
  EXPECT_FALSE(ViewOption(&editor, wpShowSPC));
}

class ContextPopUpTest : public WidgetTest {
 protected:
  // The popup is not attached here, so each test decides when that happens and with which images.
  ContextPopUpTest() : popup(&form), editor(&form) {
    editor.setPlainText("Geachte heer Jansen");
    form.show();
    QApplication::processEvents();
  }
  QAction* Item(int i) const { return popup.actions().at(i); }
  // The user opens the menu and chooses item i.
  void Choose(int i) {
    // Opening the menu refreshes which items are enabled. Without it an item could still be
    // disabled from an earlier state, and trigger would do nothing.
    emit popup.aboutToShow();
    Item(i)->trigger();
  }
  void SelectWord(int from, int length) {
    QTextCursor c = editor.textCursor();
    // The anchor goes to the start and the cursor moves to the end while keeping it, which selects
    // the range in between.
    c.setPosition(from);
    c.setPosition(from + length, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
  }
  // Declared before the popup and the editor, which are its children, so it is destroyed after
  // them. The other way round it would delete these two members itself, and they would be
  // destroyed twice.
  QWidget form;
  TContextPopUp popup;
  QTextEdit editor;
};

TEST_F(ContextPopUpTest, FourDutchClipboardItemsWithTheirHintsAndImages) {
  struct TItem {
    const char* caption;
    const char* hint;
    int image;
  };
  const TItem items[] = {
      {"Kopiëren", "Kopiëren van het prikbord", 14},
      {"Knippen", "Geselecteerde tekst verwijderen en op het prikbord zetten", 16},
      {"Plakken", "Tekst van het prikbord invoegen", 42},
      {"Alles selecteren", "Alle tekst selecteren", 27},
  };
  ASSERT_EQ(popup.actions().size(), 4);
  ASSERT_EQ(popup.ActionList()->Actions().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(items[i].caption);
    EXPECT_EQ(Item(i)->text().toStdString(), items[i].caption);
    EXPECT_EQ(Item(i)->toolTip().toStdString(), items[i].hint);
    EXPECT_EQ(ActionImageIndex(Item(i)), items[i].image);
    EXPECT_EQ(Item(i)->property("category").toString(), "WPT_Edit");
    // The menu and the action list hold the same action objects, so a change through one shows in
    // the other.
    EXPECT_EQ(Item(i), popup.ActionList()->Actions()[static_cast<size_t>(i)]);
  }

  // Only the images the list holds are shown.
  TImageList images(16, 16);
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  // Fills places 0 to 20, so images 14 and 16 exist and 42 does not. The item for 42 must stay
  // without an icon.
  for (int i = 0; i <= 20; ++i)
    images.Add(red);
  popup.Attach(&editor, &images);
  EXPECT_FALSE(Item(0)->icon().isNull());  // 14
  EXPECT_FALSE(Item(1)->icon().isNull());  // 16
  EXPECT_TRUE(Item(2)->icon().isNull());   // 42
  EXPECT_EQ(popup.ActionList()->Images(), &images);
}

TEST_F(ContextPopUpTest, TheItemsWorkOnTheEditorTheyAreAttachedTo) {
  Item(3)->trigger();  // not attached yet: nothing happens
  EXPECT_FALSE(editor.textCursor().hasSelection());
  popup.Attach(&editor, nullptr);
  EXPECT_EQ(popup.RichText(), &editor);
  EXPECT_EQ(editor.contextMenuPolicy(), Qt::CustomContextMenu);

  emit popup.aboutToShow();
  EXPECT_FALSE(Item(0)->isEnabled());  // nothing selected to copy or cut
  EXPECT_FALSE(Item(1)->isEnabled());
  EXPECT_TRUE(Item(3)->isEnabled());

  // "Geachte " takes 8 places and "heer " 5, so the name starts at 13.
  SelectWord(13, 6);  // "Jansen"
  emit popup.aboutToShow();
  EXPECT_TRUE(Item(0)->isEnabled() && Item(1)->isEnabled());
  Choose(1);
  EXPECT_EQ(QApplication::clipboard()->text(), "Jansen");
  EXPECT_EQ(editor.toPlainText(), "Geachte heer ");
  // Selects "Geachte", so that pasting has to replace a selection and not just insert at the
  // cursor.
  SelectWord(0, 7);
  Choose(2);
  EXPECT_EQ(editor.toPlainText(), "Jansen heer ");
  SelectWord(7, 4);
  Choose(0);
  EXPECT_EQ(QApplication::clipboard()->text(), "heer");
  Choose(3);
  EXPECT_EQ(editor.textCursor().selectedText(), "Jansen heer ");

  editor.setReadOnly(true);
  emit popup.aboutToShow();
  // The whole text is still selected from the step before, so copying remains possible in a
  // read-only editor.
  EXPECT_TRUE(Item(0)->isEnabled());
  EXPECT_FALSE(Item(1)->isEnabled());  // a read-only text is not cut or pasted into
  EXPECT_FALSE(Item(2)->isEnabled());

  // The right mouse button opens it.
  emit editor.customContextMenuRequested(QPoint(5, 5));
  EXPECT_TRUE(popup.isVisible());
  popup.hide();
}

TEST_F(ContextPopUpTest, AnEditorTakesOnePopup) {
  popup.Attach(&editor, nullptr);
  {
    // The refused popup is destroyed at the end of this block. It must not take the menu away from
    // the first one, which the policy check after it confirms.
    TContextPopUp second(&form);
    EXPECT_THROW(second.Attach(&editor, nullptr), EZylAssertion);
  }
  EXPECT_EQ(editor.contextMenuPolicy(), Qt::CustomContextMenu);
  QTextEdit other(&form);
  // Held by a unique_ptr so that it can be freed while the editor and the form live on.
  auto freed = std::make_unique<TContextPopUp>(&form);
  freed->Attach(&other, nullptr);
  freed.reset();
  TContextPopUp again(&form);
  again.Attach(&other, nullptr);  // the freed popup gave the editor back
  EXPECT_EQ(again.RichText(), &other);
}

}  // namespace
