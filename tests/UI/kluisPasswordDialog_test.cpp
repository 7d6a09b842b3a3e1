// "Enter password": the buttons follow the edit, Enter adds the typed
// password and closes with OK, Add keeps several, Remove all and Cancel
// leave none; the typed text is masked.
#include "UI/kluisPasswordDialogU.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "All/widgets/qtTestApp.h"
#include "dbengine/dataset/sessions.h"

namespace {

class KluisPasswordDialogTest : public WidgetTest {
 protected:
  KluisPasswordDialogTest() {
    static int teller = 0;
    session.SetSessionName("Wachtwoord" + std::to_string(++teller));
  }
  // Runs the installed dialog; stap acts on it while it is open.
  bool Vraag(const std::function<void(TKluisPasswordDialog&)>& stap) {
    QTimer::singleShot(0, [stap] {
      auto* dialog = dynamic_cast<TKluisPasswordDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      stap(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    return ShowPasswordDialog(session);
  }

  TKluisSession session;
};

TEST_F(KluisPasswordDialogTest, TheButtonsFollowTheEditAndTheTextIsMasked) {
  TKluisPasswordDialog dialog(session);
  EXPECT_EQ(dialog.windowTitle(), "Enter password");
  EXPECT_EQ(dialog.Edit()->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(dialog.AddButton()->isEnabled());
  EXPECT_FALSE(dialog.RemoveButton()->isEnabled());
  EXPECT_TRUE(dialog.RemoveAllButton()->isEnabled());
  EXPECT_FALSE(dialog.OKButton()->isEnabled());
  dialog.Edit()->setText("geheim");
  EXPECT_TRUE(dialog.AddButton()->isEnabled());
  EXPECT_TRUE(dialog.RemoveButton()->isEnabled());
  EXPECT_TRUE(dialog.OKButton()->isEnabled());
  dialog.AddButton()->click();
  // Added: the edit is empty again, OK stays possible.
  EXPECT_EQ(dialog.Edit()->text(), "");
  EXPECT_FALSE(dialog.AddButton()->isEnabled());
  EXPECT_TRUE(dialog.OKButton()->isEnabled());
  EXPECT_EQ(session.Passwords(), std::vector<std::string>{"geheim"});
  dialog.Edit()->setText("geheim");
  dialog.RemoveButton()->click();
  EXPECT_TRUE(session.Passwords().empty());
}

TEST_F(KluisPasswordDialogTest, WhatEachWayOfClosingLeavesInTheSession) {
  InstallKluisPasswordDialog();
  // Typed and Enter: added and OK.
  EXPECT_TRUE(Vraag([](TKluisPasswordDialog& d) {
    QTest::keyClicks(d.Edit(), "een");
    QTest::keyClick(d.Edit(), Qt::Key_Return);
  }));
  EXPECT_EQ(session.Passwords(), std::vector<std::string>{"een"});
  // Two added, OK with an empty edit: both kept.
  EXPECT_TRUE(Vraag([](TKluisPasswordDialog& d) {
    for (const char* w : {"twee", "drie"}) {
      d.Edit()->setText(w);
      d.AddButton()->click();
    }
    d.OKButton()->click();
  }));
  EXPECT_EQ(session.Passwords().size(), 3u);
  // Remove all, then Cancel: none left, and no.
  EXPECT_FALSE(Vraag([](TKluisPasswordDialog& d) {
    d.RemoveAllButton()->click();
    d.CancelButton()->click();
  }));
  EXPECT_TRUE(session.Passwords().empty());
  SetPasswordDialogHook({});
}

}  // namespace
