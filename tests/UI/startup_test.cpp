// The start-up as the user meets it, on a demo installation of the test's
// own: the screen check, the program-path check, a database that cannot be
// opened, Esc during the loading, the first-use dialog, the databases block
// and the backup tool's block at the main block.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <string>

#include "All/zylShell.h"
#include "DataAccess/sessionInstallFixture.h"
#include "DataAccess/zylSessionU.h"
#include "UI/baseForms/warnFormU.h"
#include "UI/firstUseFormU.h"
#include "UI/formsUser.h"
#include "UI/splashFormU.h"
#include "UI/standInForm.h"
#include "UI/uiTestSupport.h"
#include "common/demoBriefIds.h"
#include "platform/singleInstance.h"

namespace {

// Plays the user through every window the start-up shows: message boxes are
// read and closed, the screen question is answered, the e-mail question gets
// an address, the first-use dialog is confirmed or cancelled.
class TStartupUser : public TFormsUser {
 public:
  // The base class gets a callback that hands each dialog to Answer. It also keeps the texts of
  // the message boxes in messages, apart from the questions gathered here.
  TStartupUser() : TFormsUser([this](QDialog& form) { Answer(form); }) {}

  bool goOnDespiteScreen = true;
  bool cancelFirstUse = false;
  int firstUseShown = 0;
  std::vector<std::string> questions;

 private:
  // Chooses the answer by the form's class. The text of a warning is stored before the click, as
  // the click ends the dialog.
  void Answer(QDialog& form) {
    if (auto* warn = dynamic_cast<TwarnForm*>(&form)) {
      questions.push_back(warn->Viewer()->toPlainText().toStdString());
      QTest::mouseClick(goOnDespiteScreen ? warn->JaButton() : warn->NeeButton(), Qt::LeftButton);
    } else if (auto* email = dynamic_cast<TaskEmailForm*>(&form)) {
      email->EmailEdit()->setText("kees@example.org");
      QTest::mouseClick(email->OkButton(), Qt::LeftButton);
    } else if (auto* firstUse = dynamic_cast<TFirstUseForm*>(&form)) {
      ++firstUseShown;
      QTest::mouseClick(cancelFirstUse ? firstUse->CancelButton() : firstUse->OkButton(),
                        Qt::LeftButton);
    } else {
      // An unknown window fails the test but is still closed, so the start-up runs on instead of
      // waiting for an answer that never comes.
      ADD_FAILURE() << "unexpected window " << form.windowTitle().toStdString();
      form.done(0);
    }
  }
};

class StartupTest : public TSessionInstallTest {
 protected:
  // XDG_RUNTIME_DIR points to a directory of the test's own. PrivateRuntime runs while the members
  // are still being set up, which works because it uses only home from the base class.
  StartupTest() : runtimeEnv_("XDG_RUNTIME_DIR", PrivateRuntime()) {
    TestApp();
    // The lambdas read the fixture's fields when the start-up calls them, so a test can change
    // screen or programPath right up to Start().
    env.screenSize = [this] { return screen; };
    env.programPath = [this] { return programPath; };
    env.onNetworkFileSystem = [this](const std::string& path) { return path == networkPath; };
    TZylSessionOptions options;
    options.programDir = bin;
    // This is a maker and not a session: none exists until the start-up asks for one. The
    // small-screen test relies on that when it expects gZylSession to be null.
    env.session = ProgramSessionMaker(std::move(options));
    // The demo letters' editors and viewers, which the start-up's loading
    // looks up and these tests do not link.
    for (int id : kDemoBriefEditors)
      RegisterStandInForm("TBriefEditor" + std::to_string(id), id);
    for (int id : kDemoBriefViewers)
      RegisterStandInForm("TBriefViewer" + std::to_string(id), id);
  }

  std::string PrivateRuntime() {
    const std::string dir = home.MakeDir("run");
    // Replaces the permissions instead of adding to them, so group and others lose all access; a
    // runtime directory is meant for its owner alone.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return dir;
  }

  // Runs the start-up on a form of its own; the form's outcome.
  struct TOutcome {
    // The two differ: an error sets both, while a user who cancels the first use sets only
    // terminated.
    bool failed, terminated;
  };
  // The outcome is copied before the splash form goes. The session outlives the form, so a test
  // can still inspect it and then calls FreeSession where it needs the block released.
  TOutcome Start() {
    Tsplashform splash(nullptr, env);
    splash.RunStartup();
    return {splash.StartupFailed(), splash.TerminateRequested()};
  }

  TStartupUser user;
  TStartupEnvironment env;
  // Above the minimum of 1024 x 768, so by default no screen question appears.
  QSize screen{1280, 1024};
  std::string programPath = "/opt/palentor/bin/Palentor";
  std::string networkPath = "/mnt/share/Palentor";

 private:
  ScopedEnv runtimeEnv_;
};

// The block is held as long as the session lives: it is there after the start-up has returned and
// gone after FreeSession.
TEST_F(StartupTest, GoodStartOpensTheDatabasesUnderTheBlockAndRunsTheFirstUseOnce) {
  const TOutcome outcome = Start();
  EXPECT_FALSE(outcome.failed);
  EXPECT_FALSE(outcome.terminated);
  EXPECT_EQ(user.messages, std::vector<std::string>{});
  ASSERT_NE(gZylSession, nullptr);
  EXPECT_TRUE(ZylSession().InitializeRan());
  EXPECT_EQ(user.firstUseShown, 1);
  EXPECT_FALSE(ZylSession().Settings().GetFlag(settingsoffset::EersteGebruik));
  // The backup tool keeps its hands off while the tables are open.
  EXPECT_TRUE(platform::SingleInstanceHeld(kPalentorDatabasesBlock));
  FreeSession();
  EXPECT_FALSE(platform::SingleInstanceHeld(kPalentorDatabasesBlock));
}

// Each case spoils one thing and expects exactly one message, of which only the beginning is
// compared. A session exists even after the path failures, and it must be stopping.
TEST_F(StartupTest, EveryFailureEndsTheStartUpWithItsMessageAndLeavesNoBlock) {
  struct TCase {
    const char* name;
    std::function<void()> arrange;
    std::string message;  // the start of the one message shown
  };
  const std::vector<TCase> cases{
      {"network path", [this] { programPath = networkPath; },
       "Startcommando /mnt/share/Palentor mag niet op een netwerkschijf staan."},
      {"unreadable path", [this] { programPath.clear(); }, "Bestandsnaam is te kort: "},
      // The session makes the missing folder afresh; the data layer finds no
      // data in it.
      {"no user database", [this] { std::filesystem::rename(zyl2, zyl2 + ".weg"); },
       "In de map " + zyl2 + "/ zijn geen gegevens van Palentor gevonden."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    programPath = "/opt/palentor/bin/Palentor";
    // Undoes the renaming of an earlier case, so the cases do not depend on their order. The
    // folder that the session made afresh has to go first, to free the name for the real one.
    if (std::filesystem::exists(zyl2 + ".weg")) {
      std::filesystem::remove_all(zyl2);
      std::filesystem::rename(zyl2 + ".weg", zyl2);
    }
    // The same user serves all cases, so messages left from the previous one would spoil the
    // count.
    user.messages.clear();
    c.arrange();
    const TOutcome outcome = Start();
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(outcome.terminated);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].substr(0, c.message.size()), c.message);
    ASSERT_NE(gZylSession, nullptr);
    EXPECT_TRUE(ZylSession().IsStopping());
    EXPECT_EQ(user.firstUseShown, 0);
    // Ends this case's session, so the next case starts without one.
    FreeSession();
    EXPECT_FALSE(platform::SingleInstanceHeld(kPalentorDatabasesBlock));
  }
}

// Start() cannot be used here, since the key has to reach the form before RunStartup. The form
// remembers it, and the run then ends as failed but without a message.
TEST_F(StartupTest, EscDuringTheLoadingStopsWithoutAWord) {
  Tsplashform splash(nullptr, env);
  QTest::keyClick(&splash, Qt::Key_Escape);
  EXPECT_TRUE(splash.EscPressed());
  splash.RunStartup();
  EXPECT_TRUE(splash.StartupFailed());
  EXPECT_EQ(user.messages, std::vector<std::string>{});
  EXPECT_EQ(user.firstUseShown, 0);
  FreeSession();
  EXPECT_FALSE(platform::SingleInstanceHeld(kPalentorDatabasesBlock));
}

// Cancelling is no failure, yet it ends the program. The flag is cleared just as after "Ok".
TEST_F(StartupTest, CancellingTheFirstUseEndsTheProgramWithTheByteCleared) {
  user.cancelFirstUse = true;
  const TOutcome outcome = Start();
  EXPECT_FALSE(outcome.failed);
  EXPECT_TRUE(outcome.terminated);
  EXPECT_EQ(user.firstUseShown, 1);
  EXPECT_FALSE(ZylSession().Settings().GetFlag(settingsoffset::EersteGebruik));
}

// With 1024 x 600 the width suffices and the height does not. "Nee" ends before a session is made,
// so the second start needs no FreeSession; there "Ja" on the same screen goes on after one
// question.
TEST_F(StartupTest, SmallScreenAsksAndNoEndsBeforeAnySession) {
  screen = QSize(1024, 600);
  user.goOnDespiteScreen = false;
  const TOutcome outcome = Start();
  EXPECT_TRUE(outcome.terminated);
  EXPECT_EQ(gZylSession, nullptr);
  ASSERT_EQ(user.questions.size(), 1u);
  EXPECT_NE(user.questions[0].find("De resolutie van uw scherm bedraagt 1024 x 600 pixels"),
            std::string::npos);

  user.goOnDespiteScreen = true;
  user.questions.clear();
  EXPECT_FALSE(Start().terminated);
  EXPECT_EQ(user.questions.size(), 1u);
}

TEST(ScreenWarning, NamesWhatIsTooSmall) {
  struct TCase {
    int width, height;
    // The lines expected from index 3 on; empty means that no warning at all is due.
    std::vector<std::string> resolutionLines;
  };
  const std::string horizontal800 =
      "De horizontale resolutie van uw scherm (800 pixels) is dus lager dan nodig (1024 pixels) "
      "is.";
  // 1024 x 768 itself is still enough. When both sides fall short, the second line says "ook"
  // where a single one says "dus".
  const TCase cases[] = {
      {1024, 768, {}},
      {1024,
       600,
       {"De verticale resolutie van uw scherm (600 pixels) is dus lager dan nodig (768 pixels) "
        "is."}},
      {800,
       600,
       {horizontal800,
        "De verticale resolutie van uw scherm (600 pixels) is ook lager dan nodig (768 pixels) "
        "is."}},
      {800, 900, {horizontal800}},
  };
  for (const TCase& c : cases) {
    const std::vector<std::string> lines = ScreenWarningLines(c.width, c.height);
    if (c.resolutionLines.empty()) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    // Three opening lines, the resolution lines and the closing question: 800 x 600 needs at least
    // 3 + 2 + 1 = 6. This also keeps the iterators below within the vector.
    ASSERT_GE(lines.size(), 3 + c.resolutionLines.size() + 1);
    EXPECT_EQ(lines[0],
              "Palentor draait alleen goed bij een schermresolutie van minimaal 1024 x 768 pixels");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3,
                                       lines.begin() + 3 + long(c.resolutionLines.size())),
              c.resolutionLines);
    EXPECT_EQ(lines.back(), "Doorgaan ?");
  }
}

TEST_F(StartupTest, WhileTheBackupToolRunsTheProgramEndsBeforeAnyWindow) {
  // The test plays the backup tool by holding its block until the end of the test.
  platform::SingleInstanceBlock backupTool(kBackupToolBlock);
  ASSERT_TRUE(backupTool.Held());
  bool mainFormMade = false;
  TProgramParts parts;
  parts.env = env;
  // The factory only records that it was called; the flag must stay false, as ProgramMain has to
  // return 1 before it makes a main form or a session.
  parts.createMainForm = [&] {
    mainFormMade = true;
    return std::make_unique<QWidget>();
  };
  EXPECT_EQ(ProgramMain(parts), 1);
  EXPECT_FALSE(mainFormMade);
  EXPECT_EQ(gZylSession, nullptr);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0],
            "ZylBackup draait!\nWacht tot ZylBackup klaar en afgesloten is.\n"
            "Start daarna Palentor opnieuw op.");
}

}  // namespace
