// The question dialog and the standard questions, the password dialog, the
// Cancel/Ok dialog, the hint, message and fading windows and the helpers of
// the forms.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include "All/XStringList.h"
#include "UI/baseForms/AgBlend.h"
#include "UI/baseForms/baseDialogFormU.h"
#include "UI/baseForms/fadeFormU.h"
#include "UI/baseForms/hintFormU.h"
#include "UI/baseForms/messageFormU.h"
#include "UI/baseForms/pwdFormU.h"
#include "UI/baseForms/warnFormU.h"
#include "UI/baseForms/zylDialogUtilsU.h"
#include "UI/uiTestSupport.h"

namespace {

// Answers questions with the real question dialog.
class TWarnUI : public TRecordingUI {
 public:
  // Each question builds its own TwarnForm, so nothing carries over between questions. The caller
  // blocks until the form is answered, and the dialog's result goes back unchanged.
  int Waarschuw(const std::string& caption, const std::vector<std::string>& lines, bool showNee,
                bool showAfbreken, int defaultResult) override {
    TwarnForm form;
    return form.AskLines(caption, lines, showNee, showAfbreken, defaultResult);
  }
};

class DialogsTest : public WidgetTest {
 protected:
  TScriptedRunner runner;
  TWarnUI ui;
};

// Three questions are asked in turn. Each Then is queued before the call that opens the dialog,
// because AskYesNo returns only once the dialog has been answered.
TEST_F(DialogsTest, QuestionFocusesTheDefaultAndEnterAnswersIt) {
  runner.Then([](QDialog& form) {
    auto& warn = static_cast<TwarnForm&>(form);
    // The default result picks the focused button: mrNo puts the focus on Nee, so the Return key
    // below answers mrNo without a click.
    EXPECT_EQ(form.focusWidget(), warn.NeeButton());
    EXPECT_TRUE(warn.NeeButton()->isVisible());
    EXPECT_FALSE(warn.AfbrekenButton()->isVisible());
    EXPECT_EQ(form.windowTitle(), "Opslaan");
    PressKey(form, Qt::Key_Return);
  });
  EXPECT_EQ(AskYesNo("Opslaan", "Wijzigingen opslaan?", mrNo), mrNo);

  runner.Then([](QDialog& form) {
    QTest::mouseClick(static_cast<TwarnForm&>(form).JaButton(), Qt::LeftButton);
  });
  // Ja answers mrOk, not a separate yes value, and a click on it wins over the default mrNo.
  EXPECT_EQ(AskYesNo("Opslaan", "Wijzigingen opslaan?", mrNo), mrOk);

  runner.Then([](QDialog& form) {
    auto& warn = static_cast<TwarnForm&>(form);
    EXPECT_EQ(form.focusWidget(), warn.AfbrekenButton());
    PressKey(form, Qt::Key_Escape);  // no Cancel button: the question stays
    // The close event is sent straight to the form, as a window manager would do it. Like Escape,
    // it must leave the question standing, so the click on Afbreken is what ends this run.
    QCloseEvent close;
    QApplication::sendEvent(&form, &close);
    EXPECT_TRUE(form.isVisible());
    QTest::mouseClick(warn.AfbrekenButton(), Qt::LeftButton);
  });
  EXPECT_EQ(AskYesNoCancelText("Sluiten", "Regel een\r\nRegel twee", mrCancel), mrCancel);
  EXPECT_TRUE(runner.Done());
}

// One form asks both questions, so the second must replace the text of the first and the two
// heights can be compared.
TEST_F(DialogsTest, QuestionBodyIsPlainTextAndGrowsWithIt) {
  TwarnForm form;
  runner.Then([](QDialog& f) {
    auto& warn = static_cast<TwarnForm&>(f);
    // An empty list of lines shows a fixed text. Its angle brackets survive in toPlainText because
    // the body is not read as markup.
    EXPECT_EQ(warn.Viewer()->toPlainText(), "<leeg>");
    EXPECT_EQ(f.height(), 212);
    warn.SetModalResult(1);
  });
  EXPECT_EQ(form.AskLines("Leeg", {}, true, false, 1), 1);
  // Taken after the first run, when the form still has the height of the short text. The next step
  // captures it by reference, which works because AskLines runs the step before this function
  // returns.
  const int before = form.height();
  // Thirty lines make the text too tall for the starting height. The tags would vanish from
  // toPlainText if the body were taken as rich text.
  std::vector<std::string> many(30, "<b>regel</b> met tekst");
  runner.Then([&](QDialog& f) {
    auto& warn = static_cast<TwarnForm&>(f);
    EXPECT_TRUE(warn.Viewer()->toPlainText().startsWith("<b>regel</b>"));
    EXPECT_GT(f.height(), before);
    warn.SetModalResult(7);
  });
  // The number given to SetModalResult inside the step comes back from AskLines as it is, here 7.
  EXPECT_EQ(form.AskLines("Veel", many, true, true, 7), 7);
}

TEST_F(DialogsTest, QuestionButtonsShareTheRowAroundTheMiddle) {
  TwarnForm form;
  form.resize(534, 212);
  // Visibility is set before ArrangeControls because the row is divided over the visible buttons:
  // two of 105 wide give the 210 in the sum below. The form is never shown, so the arranging is
  // called by hand.
  form.NeeButton()->setVisible(true);
  form.AfbrekenButton()->setVisible(false);
  form.ArrangeControls();
  // margin = (534 - (210 + 40)) / 2 = 142; gaps = (534 - 284 - 210) / 3 = 13
  EXPECT_EQ(form.NeeButton()->x(), 142 + 13);
  // Ja stands to the right of Nee: past the margin of 142, a gap of 13, the 105 of Nee and a
  // second gap of 13, which is 273.
  EXPECT_EQ(form.JaButton()->x(), 142 + 13 + 105 + 13);
  EXPECT_EQ(form.JaButton()->y(), (41 - form.JaButton()->height()) / 2);
}

// ShowLines returns at once with the window still open, so the form has to outlive the call. The
// run count of 0 proves that no modal loop was started.
TEST_F(DialogsTest, ShowLinesDoesNotWaitAndEachButtonCloses) {
  TwarnForm form;
  form.ShowLines("Melding", {"Het project is opgeslagen"}, false, false);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.Modal());
  QTest::mouseClick(form.JaButton(), Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(runner.Runs(), 0);
}

TEST_F(DialogsTest, PasswordAnswersResultAndText) {
  runner.Then([](QDialog& form) {
    auto& pwd = static_cast<TpwdForm&>(form);
    EXPECT_EQ(pwd.lblMsg->Caption(), "Wachtwoord voor het archief");
    EXPECT_EQ(pwd.edPwd->echoMode(), QLineEdit::Password);
    // The keys go directly to the edit, while Return goes to the form, which has to pass it on to
    // its default button.
    QTest::keyClicks(pwd.edPwd, "geheim");
    PressKey(form, Qt::Key_Return);  // Ok is the default button
  });
  // The answer is a pair of result and typed text, with 1 for Ok and 2 for Cancel. After Cancel
  // the test looks at the result alone, so callers should test that before they use the text.
  EXPECT_EQ(AskPassword("Wachtwoord voor het archief"), (std::pair<int, std::string>{1, "geheim"}));
  runner.Then([](QDialog& form) {
    auto& pwd = static_cast<TpwdForm&>(form);
    QTest::keyClicks(pwd.edPwd, "x");
    QTest::mouseClick(pwd.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(pwd.Cancelled());
  });
  EXPECT_EQ(AskPassword("Nog eens").first, 2);
}

TEST_F(DialogsTest, CancelOkDialogCentresItsRowAndKeepsItsWidth) {
  TZylbaseDialogCancelOkForm form;
  form.resize(100, 200);
  form.show();
  // The form was made 100 wide, less than its two buttons need. Showing it has to widen it to at
  // least 97 + 105 + 30 = 232.
  EXPECT_GE(form.width(), 97 + 105 + 30);
  EXPECT_LT(form.CancelButton()->x(), form.OkButton()->x());
  EXPECT_EQ(form.BottomPanel()->height(), 46);
  EXPECT_EQ(form.OkButton()->y(), (46 - 32) / 2);
}

TEST_F(DialogsTest, StandardMessagesAndFieldWarnings) {
  // Text of spaces alone counts as empty: the answer is false and no message is recorded, which
  // the count of two messages further down confirms.
  EXPECT_FALSE(ShowIfNotEmpty("   "));
  EXPECT_TRUE(ShowIfNotEmpty("Vul een naam in"));
  std::string field;
  AssignFieldChecked("opmerking", "1234567890123", 10, field);
  EXPECT_EQ(field, "1234567890123");
  // With its spaces this text is 14 long, but 10 without them, so no warning follows. The length
  // is measured without the outer spaces while the field receives them.
  AssignFieldChecked("opmerking", "  1234567890  ", 10, field);
  EXPECT_EQ(field, "  1234567890  ");
  // ASSERT rather than EXPECT, because the next lines index into the messages.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0], "Vul een naam in");
  EXPECT_EQ(ui.messages[1], "Het veld 'opmerking' is 3 letters te lang en wordt daarom ingekort");
  ShowNotFinished();
  EXPECT_EQ(ui.messages[2],
            "Dit is nog niet helemaal af. \r\nDeze optie wordt zo snel mogelijk af gemaakt.");
  QLabel label;
  // The amount is in ten-thousandths: -1234500 / 10000 = -123.45, written with a decimal comma. A
  // negative amount also turns the text red.
  setBaseContrCaptGeld(&label, -1234500);
  EXPECT_EQ(label.text(), "-123,45");
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::red));
  // A plain QWidget has no caption to set. The helper reports the class name in a message and does
  // not throw.
  QWidget other;
  setBaseContrCapt(&other, "x", clBlack);
  EXPECT_EQ(ui.messages.back(), "Onbekende controlclass QWidget in setBaseContrCaptGeld");
}

TEST_F(DialogsTest, ListHelpersSelectByObject) {
  TNamedIDlistO items;
  for (int i = 0; i < 4; ++i) {
    auto* obj = new TNamedIdObject(i + 1, true);
    obj->SetName("artikel " + std::to_string(i));
    items.Add(obj);
  }
  QListWidget box;
  // With the default single selection, selecting a second row would drop the first, and the two
  // chosen objects below could not both be selected.
  box.setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A selected old row is put in first, so the test also shows that filling replaces the earlier
  // content instead of adding to it.
  box.addItem("oud");
  box.item(0)->setSelected(true);
  FillArtikelListBox(&box, items, items[2]);
  ASSERT_EQ(box.count(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(box.item(i)->isSelected(), i == 2) << i;
  TNamedIDlist chosen;
  chosen.Add(items[0]);
  chosen.Add(items[3]);
  SelectListBoxObjects(chosen, &box);
  TNamedIDlist back;
  ListBoxSelectedObjects(&box, back);
  // The lists hold pointers to the same objects, so the selection can be compared by address. It
  // comes back in row order: items[0] first, then items[3].
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back[1], items[3]);
  QComboBox combo;
  FillProducentCombo(&combo, items, items[1]);
  EXPECT_EQ(ComboSelectedObject(&combo), items[1]);
  EXPECT_EQ(ObjectCaption(items[1]), "artikel 1");
  // The ids start at 1, so items[1] has id 2, which is found in the second place of the array.
  EXPECT_TRUE(IdInArray(items[1], {5, 2}));
  EXPECT_EQ(ProducentIdText(nullptr), "-1");
}

TEST_F(DialogsTest, HintAndMessageWindowsSizeToTheirText) {
  THintform hint;
  hint.SetCaption("Dubbelklik om te openen");
  QLabel* label = hint.Label();
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(hint.width(), label->width() + 2 * 2 + 4);
  EXPECT_EQ(hint.height(), label->height() + 4);

  Tmessageform message;
  message.SetAutoSize(true);
  message.show();
  // The first line is the longer of the two, so it alone decides the width: its measure in the
  // label's own font plus 30.
  message.ShowFor("Bezig met controleren\nvan de tabellen", 1);
  const QFontMetrics m(message.Label()->font());
  EXPECT_EQ(message.width(), m.horizontalAdvance("Bezig met controleren") + 30);
  message.Collapse();
  EXPECT_EQ(message.size(), QSize(0, 0));
}

// The events a standing message runs may free its window (the update check
// that showed it ends meanwhile): the message then ends, touching nothing.
TEST_F(DialogsTest, AMessageWhoseWindowIsFreedWhileItStandsEnds) {
  // On the heap, because the timer below deletes the window while its own ShowFor is still
  // running.
  auto* message = new Tmessageform;
  message->SetAutoSize(true);
  message->show();
  // A QPointer becomes null when its object is destroyed, so it can be asked afterwards, where the
  // raw pointer may no longer be used.
  const QPointer<Tmessageform> watch(message);
  // Set before ShowFor, since that call does not return until the message ends. The timer fires
  // from the events ShowFor processes meanwhile.
  QTimer::singleShot(20, [message] { delete message; });
  message->ShowFor("Informatie over update opvragen", 300);
  EXPECT_TRUE(watch.isNull());
}

TEST_F(DialogsTest, FadingWindowStepsItsOpacityAndCanBeHeld) {
  TFadeForm fade;
  fade.Start(10, 20, 400, 100, 5, "Naam gewijzigd");
  // The opacity falls by 1 a tick and the window disappears after 155 ticks. At 32 ms each that is
  // 4.96 seconds, close to the 5 passed to Start.
  EXPECT_EQ(fade.Timer()->interval(), 32);
  EXPECT_TRUE(fade.Timer()->isActive());
  EXPECT_EQ(fade.geometry(), QRect(10, 20, 400, 100));
  // The ticks are called by hand, so the test needs no waiting and the count of steps is exact.
  fade.TimerTimer();
  EXPECT_EQ(fade.Blender()->Opacity(), 254);
  // A first click holds the message: the timer stops and the opacity returns to full. The second
  // click lets it fade again from 255.
  fade.lblMsgClick();
  EXPECT_FALSE(fade.Timer()->isActive());
  EXPECT_EQ(fade.Blender()->Opacity(), 255);
  fade.lblMsgClick();
  // These 154 ticks bring the opacity from 255 to 101, where the window still shows. The next tick
  // reaches 100 and hides it.
  for (int i = 0; i < 154; ++i)
    fade.TimerTimer();
  EXPECT_TRUE(fade.isVisible());
  fade.TimerTimer();
  EXPECT_FALSE(fade.isVisible());
  EXPECT_FALSE(fade.Timer()->isActive());

  TAgBlend blend(&fade);
  // Values outside 0..255 are clamped to the nearest end, not wrapped: 300 gives 255 and -5 gives
  // 0.
  blend.SetOpacity(300);
  EXPECT_EQ(blend.Opacity(), 255);
  blend.SetOpacity(-5);
  EXPECT_EQ(blend.Opacity(), 0);
}

}  // namespace
