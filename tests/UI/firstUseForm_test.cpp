// The first-use dialog on a session's settings, the e-mail question and the
// conditional warning.
#include "UI/firstUseFormU.h"

#include <gtest/gtest.h>

#include "All/zylMoney.h"
#include "DataAccess/testSessionCatalogus.h"
#include "UI/formsUser.h"
#include "UI/uiTestSupport.h"
#include "UI/zylSessionUIu.h"

namespace {

using TFirstUseUser = TFormsUser;

// Fixture around a catalogue session with known wages and VAT rates. A test puts a TFirstUseUser
// in place, and its step then plays the user from inside Execute, AskEmail or ShowCondWarning.
// What was stored or said is checked inside the step or after the call returns.
class FirstUseTest : public WidgetTest {
 protected:
  // Wages are kept in ten-thousandths: 3250 * 100 is 325000, shown as 32,50. The dialog's VAT
  // index and the stored default differ: the default is an id, here 2, while the 21 % rate sits at
  // index 1 of the list.
  FirstUseTest() {
    gSessionUI = &ui;
    session.Settings().SetDecimalSeparator(',');
    session.Settings().SetInt64(settingsoffset::UurloonInkoop, 3250 * 100);
    session.Settings().SetInt64(settingsoffset::UurloonVerkoop, 4500 * 100);
    session.BtwValues().Add(new TBTW(1, 9 * MoneyScale));
    session.BtwValues().Add(new TBTW(2, 21 * MoneyScale));
    session.Settings().SetInt32(settingsoffset::StandaardBtwId, 2);
  }
  // The decimal separator and gSessionUI are global and outlive the fixture. The comma goes back
  // because a test may have chosen the point, and the pointer is cleared because ui is about to be
  // destroyed.
  ~FirstUseTest() override {
    SetDecimalSeparatorChar(',');
    gSessionUI = nullptr;
  }
  // Reads the settings themselves, so a check sees what was really stored and not what a dialog
  // still shows.
  TMoney Stored(size_t offset) { return session.Settings().GetInt64(offset); }

  TZylSessionUI ui;
  TTestSessionCatalogus session;
};

TEST_F(FirstUseTest, ShowsTheSettingsAndStoresValidWagesOnOk) {
  // The user has to exist before Execute: it replaces the modal runner for its lifetime, and the
  // step runs while Execute is waiting for the dialog.
  TFirstUseUser user([](QDialog& dialog) {
    auto& form = static_cast<TFirstUseForm&>(dialog);
    EXPECT_EQ(form.windowTitle(), "Initialiseren voor eerste keer gebruiken");
    EXPECT_EQ(form.Decimaal()->currentText(), ",");
    EXPECT_EQ(form.UurloonInkoop()->text(), "32,50");
    EXPECT_EQ(form.UurloonVerkoop()->text(), "45,00");
    EXPECT_EQ(form.BTW()->currentIndex(), 1);
    // Index 0 is the 9 % rate, so the default read back after "Ok" has to change from 21 % to 9 %.
    form.BTW()->setCurrentIndex(0);
    form.UurloonVerkoop()->setText("47,25");
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
  });
  TFirstUseForm form;
  EXPECT_EQ(form.Execute(session), mrOk);
  EXPECT_EQ(user.messages, std::vector<std::string>{});
  // 47,25 is stored as 4725 * 100 = 472500.
  EXPECT_EQ(Stored(settingsoffset::UurloonVerkoop), 4725 * 100);
  EXPECT_EQ(session.GetStandaardBtw()->GetPercentage(), 9 * MoneyScale);
}

// Types the text over the edit's content as a user does: a click into it,
// all selected, the keys.
void TypeOver(QLineEdit* edit, const char* text) {
  QTest::mouseClick(edit, Qt::LeftButton);
  // Without selecting the old content first, the keys would be added to the wage already shown,
  // such as 45,00.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
}

// A refused wage keeps the dialog open with the cursor in the refused field,
// also at a second "Ok"; the wage then typed is the one stored.
TEST_F(FirstUseTest, ARefusedWageKeepsTheDialogOpenUntilAGoodOneIsTyped) {
  const struct {
    const char* text;
    const char* message;  // the start of it
  } cases[] = {{"0", "Het uurloon moet positief zijn"},
               {"-3", "Het uurloon moet positief zijn"},
               {"twintig", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new user for each round, so messages starts empty and the count of two belongs to this
    // text alone. The step may refer to user itself, as it does not run before Execute.
    TFirstUseUser user([&](QDialog& dialog) {
      auto& form = static_cast<TFirstUseForm&>(dialog);
      TypeOver(form.UurloonVerkoop(), c.text);
      // Each of the two clicks on "Ok" has to bring its own message, which gives the two counted
      // below.
      for (int ok = 0; ok < 2; ++ok) {
        QTest::mouseClick(form.OkButton(), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(form.isVisible()) << "Ok " << ok + 1;
        EXPECT_EQ(form.focusWidget(), form.UurloonVerkoop());
        // The refused text must be selected as a whole, or the 47,50 typed later would end up
        // inside it.
        EXPECT_EQ(form.UurloonVerkoop()->selectedText(), QString::fromUtf8(c.text));
      }
      EXPECT_EQ(user.messages.size(), 2u);
      // Typing replaces the refused text.
      QTest::keyClicks(form.UurloonVerkoop(), "47,50");
      QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    });
    TFirstUseForm form;
    EXPECT_EQ(form.Execute(session), mrOk);
    ASSERT_EQ(user.messages.size(), 2u);
    for (const std::string& message : user.messages) {
      EXPECT_FALSE(message.empty());
      // Compares no more than the length of c.message, so the wording after that start is free.
      EXPECT_EQ(message.substr(0, strlen(c.message)), c.message);
    }
    EXPECT_EQ(Stored(settingsoffset::UurloonVerkoop), 4750 * 100);
    EXPECT_EQ(Stored(settingsoffset::UurloonInkoop), 3250 * 100);
    // Back to 45,00 for the next round. Otherwise the 47,50 stored here would satisfy that round's
    // check even if its dialog stored nothing.
    session.Settings().SetInt64(settingsoffset::UurloonVerkoop, 4500 * 100);
  }
}

// Leaving the field by Tab says at once why the wage is refused and brings
// the cursor back; "Afbreken" says it again and keeps the stored wage.
TEST_F(FirstUseTest, TabOutOfARefusedWageComesBackAndAfbrekenKeepsTheStoredOne) {
  TFirstUseUser user([&](QDialog& dialog) {
    auto& form = static_cast<TFirstUseForm&>(dialog);
    TypeOver(form.UurloonInkoop(), "0");
    QTest::keyClick(form.UurloonInkoop(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(form.focusWidget(), form.UurloonInkoop());
    // The field still holds "0", so this click brings the second message. The dialog must close
    // all the same, as the runner fails the test when a step leaves its form open.
    QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    // Said while the dialog still showed.
    EXPECT_EQ(user.messages.size(), 2u);
  });
  TFirstUseForm form;
  EXPECT_EQ(form.Execute(session), mrCancel);
  EXPECT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(Stored(settingsoffset::UurloonInkoop), 3250 * 100);
}

TEST_F(FirstUseTest, ThePointShowsTheWagesAnewAndAfbrekenStillApplies) {
  TFirstUseUser user([](QDialog& dialog) {
    auto& form = static_cast<TFirstUseForm&>(dialog);
    // The choice works at once, before the dialog closes: the global separator changes and 32,50
    // is rewritten as 32.50, so the next wage has to be typed with a point.
    form.Decimaal()->setCurrentIndex(0);  // "."
    EXPECT_EQ(DecimalSeparatorChar(), '.');
    EXPECT_EQ(form.UurloonInkoop()->text(), "32.50");
    form.UurloonInkoop()->setText("30.75");
    form.BTW()->setCurrentIndex(0);
    QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
  });
  TFirstUseForm form;
  // "Afbreken" answers mrCancel but does not undo valid input: the separator, the 30.75 (3075 *
  // 100) and the 9 % rate are all stored. Compare the refused wage above, where the old value
  // stays.
  EXPECT_EQ(form.Execute(session), mrCancel);
  EXPECT_EQ(user.messages, std::vector<std::string>{});
  EXPECT_EQ(session.Settings().GetDecimalSeparator(), '.');
  EXPECT_EQ(Stored(settingsoffset::UurloonInkoop), 3075 * 100);
  EXPECT_EQ(session.GetStandaardBtw()->GetPercentage(), 9 * MoneyScale);
}

TEST_F(FirstUseTest, EmailQuestionRefusesABadAddressButTakesABlankOne) {
  std::vector<std::string> messages;
  TFirstUseUser user([&](QDialog& dialog) {
    auto& form = static_cast<TaskEmailForm&>(dialog);
    EXPECT_EQ(form.windowTitle(), "Emailadres?");
    form.EmailEdit()->setText("kees@");
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    // Lets pending events run first, so that a dialog about to close would be seen as closed here.
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    form.EmailEdit()->setText("  ");
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
  });
  EXPECT_EQ(ui.AskEmail(), mrOk);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_FALSE(user.messages[0].empty());
  // The blanks come back as typed, not trimmed. The address can be read after AskEmail has
  // returned, so read it before FreeAskEmailForm.
  EXPECT_EQ(ui.GetAskEmailAdres(), "  ");
  ui.FreeAskEmailForm();
  EXPECT_EQ(ui.GetAskEmailAdres(), "");
}

TEST_F(FirstUseTest, ReturnInTheEmailAddressConfirmsIt) {
  TFirstUseUser user([&](QDialog& dialog) {
    auto& form = static_cast<TaskEmailForm&>(dialog);
    form.EmailEdit()->setFocus();
    QTest::keyClicks(form.EmailEdit(), "kees@example.org");
    // Nothing clicks "Ok" here. If Return did not confirm, the runner would find the form still
    // open and fail the test.
    QTest::keyClick(form.EmailEdit(), Qt::Key_Return);
  });
  EXPECT_EQ(ui.AskEmail(), mrOk);
  EXPECT_EQ(ui.GetAskEmailAdres(), "kees@example.org");
  ui.FreeAskEmailForm();
}

TEST_F(FirstUseTest, TickedConditionalWarningIsSwitchedOffForGood) {
  TFormsSession forms;
  // The unticked round comes first, because ticking switches warning 17 off in forms, which both
  // rounds share.
  for (const bool tick : {false, true}) {
    TFirstUseUser user([&](QDialog& dialog) {
      auto& form = static_cast<TcondWarnForm&>(dialog);
      EXPECT_EQ(form.windowTitle(), "Let op");
      // The lines are joined by a line break, and the tags stay in the label's text as they were
      // given.
      EXPECT_EQ(form.Melding()->text(), "Regel een\nRegel <b>twee</b>");
      form.WantNoWarning()->setChecked(tick);
      QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    });
    QWidget owner;
    ui.ShowCondWarning(&owner, "Let op", {"Regel een", "Regel <b>twee</b>"}, 17);
    EXPECT_EQ(forms.CondWarningEnabled(17), !tick);
  }
}

// Enter answers the notice's "Ok", also with the focus on its tick box.
TEST_F(FirstUseTest, EnterClosesAConditionalWarning) {
  TFormsSession forms;
  bool gesloten = false;
  TFirstUseUser user([&](QDialog& dialog) {
    auto& form = static_cast<TcondWarnForm&>(dialog);
    form.WantNoWarning()->setFocus();
    QTest::keyClick(form.WantNoWarning(), Qt::Key_Return);
    gesloten = !form.isVisible();
    // Closes the notice by its button if Return did not, so the failure is reported by the check
    // on gesloten and not by the runner as a form left open.
    if (!gesloten) form.OkButton()->click();
  });
  QWidget owner;
  ui.ShowCondWarning(&owner, "Projectresultaten", {"Voor het berekenen van de winst ..."}, 19);
  EXPECT_TRUE(gesloten);
}

TEST_F(FirstUseTest, AConditionalWarningLargerThanItsDesignOpensOverItsOwner) {
  // The new project's message: more text than the design's size holds, so
  // the window grows before it is shown; it still comes over its owner.
  TFormsSession forms;
  QWidget owner;
  // Puts the owner's centre at about (379, 279), away from the screen's corner, so a window opened
  // at the origin would not pass for one placed over its owner.
  owner.setGeometry(100, 80, 560, 400);
  owner.show();
  QRect shown;
  TFirstUseUser user([&](QDialog& dialog) {
    // Taken while the notice shows; the step is the one place here that has hold of the dialog.
    shown = dialog.frameGeometry();
    QTest::mouseClick(static_cast<TcondWarnForm&>(dialog).OkButton(), Qt::LeftButton);
  });
  ui.ShowCondWarning(&owner, "Nieuw project",
                     {"U heeft nu een nieuwe calculatie aangemaakt.",
                      "Deze calculatie moet nog verdeeld worden in voorgevel, achtergevel met "
                      "daarin bijvoorbeeld deuren, ramen enzovoorts.",
                      "Klik (na het sluiten van dit scherm) voor het maken van deze indeling op "
                      "de knop 'Open'."},
                     16);
  // Proves that the window outgrew 460 x 220 in at least one direction; otherwise the placing of a
  // grown window would not be tested.
  EXPECT_TRUE(shown.width() > 460 || shown.height() > 220);
  // The distance is the horizontal and vertical offset added up: 25 to the right and 15 down makes
  // 40 and still passes.
  EXPECT_LE((shown.center() - owner.geometry().center()).manhattanLength(), 40)
      << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
}

}  // namespace
