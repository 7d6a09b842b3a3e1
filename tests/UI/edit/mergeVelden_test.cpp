// Merge fields in the template editors: inserted with or without their "%"
// marks, found from either side of the cursor, removed whole, and shown with
// or without the marks without touching the document's other text.
#include "UI/edit/mergeVeldenU.h"

#include <gtest/gtest.h>

#include <QTextEdit>
#include <QtTest/QTest>

#include "UI/uiTestSupport.h"
#include "documents/rtfDocument.h"
#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"

namespace {

// The text whose positions the tests count on: each insertion leaves the cursor behind itself, so
// the parts land in order.
struct TVeldDoc {
  QTextDocument doc;
  TVeldDoc() {
    TestApp();
    PrepareDocument(doc);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Aan "));
    VoegMergeVeldIn(c, QStringLiteral("klNaam"), true);
    c.insertText(QStringLiteral(" te "));
    VoegMergeVeldIn(c, QStringLiteral("klPlaats"), true);
  }
};

TEST(MergeVelden, FieldsAreFoundFromBothSidesAndOnlyInsideThemselves) {
  TVeldDoc d;
  ASSERT_EQ(d.doc.toPlainText(), QStringLiteral("Aan %klNaam% te %klPlaats%"));
  struct Geval {
    int pos;
    const char* op;
    const char* bij;
  };
  // "Aan " is 0-3, the field 4-11, " te " 12-15, the second field 16-25.
  const Geval gevallen[] = {
      {3, "", ""},         {4, "klNaam", "klNaam"},      {11, "klNaam", "klNaam"},
      {12, "", "klNaam"},  {16, "klPlaats", "klPlaats"}, {25, "klPlaats", "klPlaats"},
      {26, "", "klPlaats"}};
  // The lookups differ just behind a field: at 12 stands a space, so MergeVeldOp finds nothing,
  // while a cursor there still touches klNaam; 26 is the same at the document's end.
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.pos);
    EXPECT_EQ(MergeVeldOp(d.doc, g.pos).code.toStdString(), g.op);
    EXPECT_EQ(MergeVeldBijCursor(d.doc, g.pos).code.toStdString(), g.bij);
  }
  // The end is exclusive: %klNaam% has 8 characters, so 4 + 8 = 12.
  const TVeldBereik veld = MergeVeldOp(d.doc, 7);
  EXPECT_EQ(veld.begin, 4);
  EXPECT_EQ(veld.end, 12);
}

TEST(MergeVelden, TextTypedNextToAFieldIsNoPartOfIt) {
  TestApp();
  QTextEdit editor;
  PrepareDocument(*editor.document());
  // Qt gives typed text the format of the character beside the cursor, so keys are sent at both
  // edges of the field.
  HoudVeldenDicht(&editor);
  QTextCursor c = editor.textCursor();
  VoegMergeVeldIn(c, QStringLiteral("klNaam"), true);
  editor.setTextCursor(c);
  editor.moveCursor(QTextCursor::Start);
  editor.moveCursor(QTextCursor::End);
  QTest::keyClicks(&editor, "!");
  editor.moveCursor(QTextCursor::Start);
  QTest::keyClicks(&editor, "A");
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("A%klNaam%!"));
  // The A shifts the field to 1-8; the exclamation mark at 9 lies outside it.
  const TVeldBereik veld = MergeVeldOp(*editor.document(), 1);
  EXPECT_EQ(veld.begin, 1);
  EXPECT_EQ(veld.end, 9);
  EXPECT_FALSE(MergeVeldOp(*editor.document(), 9).Geldig());
}

TEST(MergeVelden, MarksHideAndReturnAndTheFieldsSurviveAFile) {
  TVeldDoc d;
  // Building the document marked it modified; cleared so the check below sees only what hiding the
  // marks does.
  d.doc.setModified(false);
  ToonMergeVelden(d.doc, false);
  EXPECT_EQ(d.doc.toPlainText(), QStringLiteral("Aan klNaam te klPlaats"));
  EXPECT_FALSE(d.doc.isModified());
  // Hiding the first field's two marks moves the second field's start from 16 to 14.
  EXPECT_EQ(MergeVeldOp(d.doc, 14).code, QStringLiteral("klPlaats"));
  ToonMergeVelden(d.doc, true);
  EXPECT_EQ(d.doc.toPlainText(), QStringLiteral("Aan %klNaam% te %klPlaats%"));

  QTextDocument terug;
  ReadRtf(terug, WriteRtf(d.doc));
  EXPECT_EQ(MergeVeldOp(terug, 5).code, QStringLiteral("klNaam"));
  EXPECT_EQ(MergeVeldOp(terug, 20).code, QStringLiteral("klPlaats"));
}

TEST(MergeVelden, RemovingTakesTheWholeFieldAsOneUndoStep) {
  TVeldDoc d;
  // Position 6 lies inside klNaam; the spaces on either side stay, hence two in a row.
  VerwijderMergeVeld(d.doc, MergeVeldOp(d.doc, 6));
  EXPECT_EQ(d.doc.toPlainText(), QStringLiteral("Aan  te %klPlaats%"));
  // One undo must restore all 8 characters, marks included.
  d.doc.undo();
  EXPECT_EQ(d.doc.toPlainText(), QStringLiteral("Aan %klNaam% te %klPlaats%"));
}

}  // namespace
