// Typed edits: what they accept, convert and refuse, their Enter handling and
// their messages; the align edit and the VAT-number editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QtTest/QTest>

#include "All/widgets/qtTestApp.h"
#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/AlignEdit.h"
#include "compon/EditType.h"
#include "compon/btwNummerEditorU.h"

namespace {

// Drives the editors with real key, mouse, focus and clipboard events on a shown form, then checks
// text, focus and messages. What a widget reports goes through gSessionUI; the recorder points
// that global at itself while it lives, so a test reads the messages from a vector. The fixture
// puts the typed edit between two plain edits, which give the focus somewhere to go in both
// directions. The event loop runs after a focus change before the tests check where the focus
// ended.
class RecordingUI : public TBaseSessionUI {
 public:
  RecordingUI() { gSessionUI = this; }
  ~RecordingUI() override { gSessionUI = nullptr; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

class TypedEditTest : public WidgetTest {
 protected:
  TypedEditTest() {
    first->move(0, 0);
    edit->move(0, 30);
    last->move(0, 60);
    form.show();
    // Qt gives the keyboard focus only to widgets in the active window; without this the hasFocus
    // checks would fail.
    QApplication::setActiveWindow(&form);
  }
  // Owns the edits below, which are its children, so the raw pointers must not be deleted.
  QWidget form;
  QLineEdit* first = new QLineEdit(&form);
  TEditTyped* edit = new TEditTyped(&form);
  QLineEdit* last = new QLineEdit(&form);
  // As the last member it is ready before the constructor body shows the form, and is destroyed
  // before the form, so the edits are torn down with gSessionUI already null.
  RecordingUI ui;
};

TEST_F(TypedEditTest, ATextThatDoesNotConvertKeepsTheFocusAndShowsWhy) {
  edit->SetTypeValue(teInteger);
  edit->setFocus();
  QTest::keyClicks(edit, "12a");
  // Leaving is what starts the check: the edit takes the focus back and reports exactly one
  // message.
  last->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_TRUE(edit->hasFocus());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "\"12a\" is not a valid integer number");
  edit->clear();  // an empty edit converts to nothing and may be left
  EXPECT_FALSE(edit->Value().isValid());
  last->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_TRUE(last->hasFocus());
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(TypedEditTest, LimitsAreComparedAsValues) {
  edit->SetTypeValue(teNumber);
  edit->SetMinValue("2");
  edit->SetMaxValue("10,5");
  edit->SetMaxValue("geen getal");  // refused: the limit stays
  edit->SetEnabledLimit(true);
  // Compared as text, "9" would sort after "10,5" and be refused; as a number it lies within
  // 2..10,5.
  edit->setText("9");
  EXPECT_EQ(edit->CheckExit(), "");
  // The message also proves that the refused limit text left 10,5 in place.
  edit->setText("11");
  EXPECT_EQ(edit->CheckExit(), "Value 11 out of range 2..10,5");
  edit->setText("1,5");
  EXPECT_NE(edit->CheckExit(), "");
}

TEST_F(TypedEditTest, ConvertsEachKindOrNamesIt) {
  struct Case {
    TTypeForEdit kind;
    QString text;
    QVariant value;  // invalid: conversion error
    const char* error;
  };
  const QDateTime march(QDate(2024, 3, 5), QTime(0, 0));
  // The decimal sign is a comma, so "12.5" fails. A date that does not exist is refused, not
  // rolled over into March. The short year 24 gives 2024, and a time without a date comes back on
  // 30 December 1899.
  const Case cases[] = {
      {teNumber, "12,5", 12.5, nullptr},
      {teNumber, "12.5", {}, "\"12.5\" is not a valid number"},
      {teInteger, "-42", -42, nullptr},
      {teDate, "05-03-2024", march, nullptr},
      {teDate, "31-02-2024", {}, "\"31-02-2024\" is not a valid date"},
      {teShortDate, "05-03-24", march, nullptr},
      {teTime, "13:05:09", QDateTime(QDate(1899, 12, 30), QTime(13, 5, 9)), nullptr},
      {teShortTime, "25:00", {}, "\"25:00\" is not a valid time"},
      {teDateShortTime, "05-03-2024 08:30", QDateTime(QDate(2024, 3, 5), QTime(8, 30)), nullptr},
      {teString, "vrije tekst", QString("vrije tekst"), nullptr},
  };
  for (const Case& c : cases) {
    edit->SetTypeValue(c.kind);
    if (c.error) {
      try {
        edit->ConvertValue(c.text);
        // Reached only when nothing was thrown; it records the failure and lets the remaining
        // cases run.
        ADD_FAILURE() << c.text.toStdString();
      } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), c.error);
      }
    } else {
      EXPECT_EQ(edit->ConvertValue(c.text), c.value) << c.text.toStdString();
    }
  }
  edit->SetTypeValue(teDate);
  EXPECT_FALSE(edit->ConvertValue(edit->text()).isValid());  // only mask literals
}

TEST_F(TypedEditTest, MasksAndCaseFollowTheKind) {
  EXPECT_EQ(QtInputMask(EditMaskOf(teDate)), "00-00-0000;_");
  EXPECT_EQ(QtInputMask(EditMaskOf(teTime)), "09:00:00;_");
  // The x is escaped because in a Qt mask a bare x stands for a character position.
  EXPECT_EQ(QtInputMask(EditMaskOf(tePhoneExt)), "\\(000\\) 000\\-0000 \\x0000;_");
  EXPECT_EQ(QtInputMask(EditMaskOf(teString)), "");
  edit->SetTypeValue(teDate);
  edit->setFocus();
  edit->setCursorPosition(0);
  // The mask drops the a and the x and steps over its own dashes, so the digits 05, 03 and 2024
  // fall into place.
  QTest::keyClicks(edit, "05a0320x24");
  EXPECT_EQ(edit->text(), "05-03-2024");
  edit->SetTypeValue(teStringUpper);
  edit->setText("klant");
  EXPECT_EQ(edit->text(), "KLANT");
  // Typed key by key, a ß becomes SS and what follows stays after it.
  edit->clear();
  QTest::keyClicks(edit, QString::fromUtf8("Gießen"));
  EXPECT_EQ(edit->text(), "GIESSEN");
  edit->SetTypeValue(teNumber);
  edit->clear();
  // A typed point becomes a comma, although ConvertValue refuses a point in a finished text: the
  // replacement belongs to the typing.
  QTest::keyClicks(edit, "3.5");
  EXPECT_EQ(edit->text(), "3,5");
}

TEST_F(TypedEditTest, EnterMovesOnShiftEnterBackAndTheButtonKeyNeedsAButton) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(last->hasFocus());
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
  QApplication::processEvents();
  EXPECT_TRUE(first->hasFocus());

  int clicks = 0;
  edit->OnButtonClick = [&](QWidget*) { ++clicks; };
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(clicks, 0);  // bsNone: no button
  // The height of 21 set here is the button width expected below.
  edit->resize(150, 21);
  edit->SetButtonStyle(bsEllipsis);
  EXPECT_EQ(edit->ButtonWidth(), 21);
  QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(clicks, 1);
  // The mouse and Alt+Down end in the same handler, so the count goes on from 1 to 2.
  QTest::mouseClick(edit->Button(), Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
}

TEST_F(TypedEditTest, AlignEditJoinsLinesAndUpperCasesTypedLetters) {
  auto* align = new TXAlignEdit(&form);
  align->SetMultiLine(true);
  align->setText("regel een\r\nregel twee");
  align->SetMultiLine(false);
  // The line break is removed without a space in its place, so the two words run together.
  EXPECT_EQ(align->text(), "regel eenregel twee");
  align->SetMultiLine(true);
  // Multi-line was switched on just before, so only this call can have switched it off.
  align->SetExitOnReturn(true);
  EXPECT_FALSE(align->MultiLine());

  align->clear();
  align->SetUpCaseFirst(true);
  align->setFocus();
  QTest::keyClicks(align, "de schilder");
  EXPECT_EQ(align->text(), "De schilder");
  EXPECT_EQ(UpperCaseTyped(QString::fromUtf8("çöüþý")), QString::fromUtf8("ÇÖÜÞÝ"));

  int entered = 0;
  align->SetExitOnReturn(false);
  align->onEnterPressed = [&](QWidget*, int&, Qt::KeyboardModifiers) { ++entered; };
  QTest::keyClick(align, Qt::Key_Return);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(align->text(), "De schilder");
}

TEST_F(TypedEditTest, VatEditorTakesDigitsOnly) {
  auto* btw = new TBtwNummerEditor(&form);
  btw->resize(185, 21);
  btw->show();
  int changes = 0;
  // The sender is the editor as a whole, not the inner field that was typed in.
  btw->onChange = [&](QWidget* sender) {
    EXPECT_EQ(sender, btw);
    ++changes;
  };
  btw->MainField()->setFocus();
  QTest::keyClicks(btw->MainField(), "12a3.4-56789");
  QTest::keyClick(btw->MainField(), Qt::Key_Return);
  EXPECT_EQ(btw->MainField()->text(), "123456789");
  // The text holds digits, but one wrong character refuses the whole paste; the field stays empty
  // instead of taking "01".
  QApplication::clipboard()->setText("0x1");
  btw->SuffixField()->setFocus();
  btw->SuffixField()->paste();
  EXPECT_EQ(btw->SuffixField()->text(), "");
  QTest::keyClicks(btw->SuffixField(), "01");
  EXPECT_EQ(btw->GetNumber(), "NL123456789B01");
  // Nine digits in the main field and two in the suffix; the refused keys, Return and the refused
  // paste raise no change.
  EXPECT_EQ(changes, 11);
  // The fields share what the labels leave: 80 % and 20 %.
  const int space = 185 - btw->NLLabel()->width() - btw->BLabel()->width() - 15;
  EXPECT_EQ(btw->MainField()->width(), space * 80 / 100);
  EXPECT_EQ(btw->SuffixField()->width(), space * 20 / 100);
  EXPECT_EQ(btw->MainField()->x(), 3 + btw->NLLabel()->width() + 3);
}

}  // namespace
