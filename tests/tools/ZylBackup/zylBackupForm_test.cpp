// ZylBackup's windows offscreen on a temporary installation, and the real
// program started with -auto as a child.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "All/widgets/qtTestApp.h"
#include "All/zipArchiveU.h"
#include "All/zylShell.h"
#include "UI/baseForms/modalRunner.h"
#include "common/tempFolder.h"
#include "compon/zylButtons.h"
#include "platform/iniFile.h"
#include "platform/singleInstance.h"
#include "tools/ZylBackup/ZylBackupFormU.h"
#include "tools/ZylBackup/dirKindToDirFormU.h"
#include "tools/ZylBackup/setupformU.h"
#include "tools/core/backupCoreU.h"
#include "tools/core/dirsIniWriterU.h"

namespace fs = std::filesystem;

namespace {

// Runs the program to its end (at most a minute) and answers its exit status.
int RunChild(const std::string& program, const std::vector<std::string>& args) {
  // The pointers go into program and args, which outlive the spawn. The first argument is the
  // program's own path, as a child expects in argv[0], and the list must end in a null pointer.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // The child gets this process's environment, so the variables that the fixture points at the
  // temporary folder hold for the program too. A failed start answers -1, which no exit status can
  // equal.
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  for (int waited = 0; waited < 60000; waited += 10) {
    int status = 0;
    // WNOHANG makes waitpid answer 0 while the child still runs, so the loop can count its waits
    // of 10 ms up to 60000. A child ended by a signal answers 128 plus the signal, such as 137 for
    // SIGKILL (9).
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::usleep(10000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  // Reached after a minute without an end. The child has been killed and reaped by then, so it
  // cannot go on writing in the temporary folder, and -2 tells this case from a failed start.
  return -2;
}

// Takes the place of the modal loop, so no dialog waits for a user. What a dialog says is recorded
// before the handler runs, so a handler that causes a further message finds that one at the back
// of shown.
struct BackupRunner : TModalRunner {
  std::vector<std::string> shown;  // message texts and dialog titles
  std::function<int(QDialog&)> handler;
  int RunModal(QDialog& form) override {
    // A message box is recorded by its text and another dialog by its title, which is why the
    // settings window appears in shown as "Instellingen".
    auto* box = qobject_cast<QMessageBox*>(&form);
    shown.push_back(box ? box->text().toStdString() : form.windowTitle().toStdString());
    // Without a handler each dialog is answered Yes, so a test that sets none lets the questions
    // through.
    return handler ? handler(form) : int(QMessageBox::Yes);
  }
};

// The member order matters: tmp comes first because the variables and folders below take their
// paths from it, and it is destroyed last. The XDG variables keep settings, data and locks inside
// that folder.
class ZylBackupTest : public ::testing::Test {
 protected:
  TTempFolder tmp;
  ScopedEnv config{"XDG_CONFIG_HOME", tmp / "config"};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "data"};
  // Blocks of our own, apart from other tests that run meanwhile.
  ScopedEnv runtime{"XDG_RUNTIME_DIR", tmp.Path()};
  std::string install = tmp.MakeDir("Palentor");
  std::string bin = tmp.MakeDir("Palentor/bin");
  BackupRunner runner;
  // Sets up an installation with settings already present: delete old backups, by count (strategy
  // 3), keeping two. Three of these files belong in an archive: the table, palentor.dat and the
  // quote. The program file Palentor is needed for the set-up check but is not archived.
  void SetUp() override {
    TestApp();
    SetModalRunner(&runner);
    tmp.WriteFile("Palentor/bin/Palentor", "program");
    tmp.WriteFile("Palentor/bin/palentor.dat", "dat");
    tmp.WriteFile("data/Palentor/data/zyl2/KLANT.DAT", "klanten");
    tmp.WriteFile("data/Palentor/projecten/P1/offerte.rtf", "offerte");
    tmp.WriteFile("config/Palentor/zylBackup.ini",
                  "[backup]\nverwijder oude backups=1\nAantal backups=2\nstrategie=3\n");
  }
  // A test's forms are locals of its body and so are gone before the runner is taken away here.
  void TearDown() override { SetModalRunner(nullptr); }
  std::string Backups() { return tmp / "data/Palentor/backup"; }
};

TEST_F(ZylBackupTest, ABackupRunArchivesAndPrunesByCount) {
  TmainForm form(bin, false);
  // A fixed date makes the archive's name predictable: 13 December 2026 gives
  // ZylBackup_13-12-2026_01.zip.
  form.today = [] { return EncodeDate(2026, 12, 13); };
  // The form is not shown in this test, so the work of its first activation is called directly. It
  // includes the set-up check that the next line asks about.
  form.FirstActivation();
  ASSERT_TRUE(form.SetupPassed());
  // Three older archives and the new one make four. With two to keep, 01 and 02 must go, and 03
  // stays beside the new one.
  for (int n = 1; n <= 3; ++n)
    tmp.WriteFile("data/Palentor/backup/ZylBackup_01-12-2026_0" + std::to_string(n) + ".zip", "");
  form.BackupButton()->click();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Backups()))
    names.push_back(e.path().filename().string());
  // A directory iterator gives the names in no particular order, so they are sorted before the
  // comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ZylBackup_01-12-2026_03.zip",
                                             "ZylBackup_13-12-2026_01.zip"}));
  std::vector<zipArchive::EntryInfo> entries;
  std::string error;
  ASSERT_TRUE(zipArchive::List(Backups() + "/ZylBackup_13-12-2026_01.zip", entries, error));
  EXPECT_EQ(entries.size(), 3u);  // the table, palentor.dat, the quote
  const std::vector<std::string> log = form.LogLines();
  EXPECT_EQ(log.back(), "Klaar!");
  EXPECT_NE(std::find(log.begin(), log.end(), "Klaar met backuppen. Nu oude backups wissen."),
            log.end());
}

TEST_F(ZylBackupTest, WhilePalentorHasItsDatabasesOpenNothingIsCopiedOrRestored) {
  TmainForm form(bin, false);
  form.FirstActivation();
  // The test itself holds the block that stands for open databases. It is taken after the first
  // activation, so the clicks are what meet it.
  platform::SingleInstanceBlock palentor(kPalentorDatabasesBlock);
  ASSERT_TRUE(palentor.Held());
  // Drops whatever the activation showed, so that the count below is one message for each of the
  // two clicks.
  runner.shown.clear();
  form.BackupButton()->click();
  form.RestoreButton()->click();
  ASSERT_EQ(runner.shown.size(), 2u);
  EXPECT_EQ(runner.shown[0].rfind("Palentor is nog geopend.", 0), 0u);
  // Either state is right: the backup folder was not made, or it exists and is empty. The runner
  // answers Yes here, so it is not a refusal by the user that prevents the copy.
  EXPECT_FALSE(fs::exists(Backups()) && !fs::is_empty(Backups()));
}

TEST_F(ZylBackupTest, FirstUseShowsTheNoticeAndSettingsWithDeletingOffAreSaved) {
  // An empty settings file replaces the one from SetUp, which makes this a first use. The
  // directory table does exist but names no folder yet.
  tmp.WriteFile("config/Palentor/zylBackup.ini", "");
  tmp.WriteFile("Palentor/bin/zylDirs.ini", "[dirs]\n");
  const std::string target = tmp.MakeDir("elders");
  // The two dialogs are told apart by type: the settings window is filled in and accepted, and the
  // notice before it just gets its Ok.
  runner.handler = [&](QDialog& dialog) {
    if (auto* setup = dynamic_cast<Tsetupform*>(&dialog)) {
      EXPECT_TRUE(setup->ByTime()->isChecked());  // a first use starts by age
      setup->FolderEdit()->setText(QString::fromStdString(target));
      setup->DeleteBox()->setChecked(false);
      return int(QDialog::Accepted);
    }
    return int(QMessageBox::Ok);
  };
  TmainForm form(bin, false);
  form.FirstActivation();
  ASSERT_EQ(runner.shown.size(), 2u);
  EXPECT_EQ(runner.shown[0].rfind("ZylBackup is nieuw!", 0), 0u);
  EXPECT_EQ(runner.shown[1], "Instellingen");
  // The chosen folder becomes a line under the section that was already there; the section itself
  // is kept.
  EXPECT_EQ(ReadWholeFile(bin + "/zylDirs.ini"), "[dirs]\nbackup=" + target + "\n");
  // Strategy 2 is deletion by age, the choice the dialog started with. It is saved even though
  // deleting is switched off.
  EXPECT_EQ(form.Settings().strategy, 2);
  EXPECT_FALSE(form.Settings().deleteOld);
}

// A fresh installation has neither settings file: the directory table is
// optional (every kind has its default) and zylBackup.ini comes with the
// first settings. OK in the settings dialog writes both, no error shows, and
// the first click on "Backup" makes an archive.
TEST_F(ZylBackupTest, OnAFreshInstallationTheFirstSettingsAreSavedAndTheFirstBackupIsMade) {
  // Undoes what SetUp wrote. The directory table was never made in this fixture, and the assertion
  // below makes sure of that.
  fs::remove(tmp / "config/Palentor/zylBackup.ini");
  ASSERT_FALSE(fs::exists(bin + "/zylDirs.ini"));
  runner.handler = [&](QDialog& dialog) {
    if (dynamic_cast<Tsetupform*>(&dialog) == nullptr) return int(QMessageBox::Ok);
    auto* setup = static_cast<Tsetupform*>(&dialog);
    setup->DeleteBox()->setChecked(true);
    setup->ByCount()->setChecked(true);
    // Clicks the dialog's real Ok button, found by its text, rather than just returning Accepted.
    // The dialog then goes through its own closing, and result() tells how that ended.
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
      if (button->text() == "Ok") button->click();
    return dialog.result();
  };
  {
    // The block ends the form's life before the settings are read back, so what is checked below
    // is what reached the file.
    TmainForm form(bin, false);
    form.today = [] { return EncodeDate(2026, 12, 13); };
    form.show();
    QApplication::processEvents();  // the first activation, queued by the show
    ASSERT_EQ(runner.shown.size(), 2u);
    EXPECT_EQ(runner.shown[0].rfind("ZylBackup is nieuw!", 0), 0u);
    EXPECT_EQ(runner.shown[1], "Instellingen");
    form.BackupButton()->click();
    // Still the two dialogs from the start: the click on the backup button brought up no message.
    // If it did, the last one is printed.
    EXPECT_EQ(runner.shown.size(), 2u) << runner.shown.back();
    EXPECT_TRUE(fs::exists(Backups() + "/ZylBackup_13-12-2026_01.zip"));
    EXPECT_EQ(form.LogLines().back(), "Klaar!");
  }
  const TIniFile settings(tmp / "config/Palentor/zylBackup.ini");
  // The fallback here is false and the one below is 0, so the expected true and 3 can only come
  // from the file.
  EXPECT_TRUE(settings.ReadBool("backup", "verwijder oude backups", false));
  EXPECT_EQ(settings.ReadInteger("backup", "Strategie", 0), 3);
  // The default backup folder needs no line of its own.
  EXPECT_FALSE(fs::exists(bin + "/zylDirs.ini"));

  // The next start asks nothing; another folder goes into a new table.
  runner.shown.clear();
  const std::string elders = tmp.MakeDir("elders");
  runner.handler = [&](QDialog& dialog) {
    if (auto* setup = dynamic_cast<Tsetupform*>(&dialog)) {
      setup->FolderEdit()->setText(QString::fromStdString(elders));
      return int(QDialog::Accepted);
    }
    return int(QMessageBox::Ok);
  };
  // A second form on the same folders plays the next start. It must find the saved settings and so
  // show neither the notice nor the settings window by itself.
  TmainForm again(bin, false);
  again.FirstActivation();
  EXPECT_TRUE(runner.shown.empty());
  EXPECT_EQ(again.Settings().strategy, 3);
  again.ShowSettings();
  EXPECT_EQ(runner.shown, std::vector<std::string>{"Instellingen"});
  // The table did not exist until now, so the section line is written along with the folder.
  EXPECT_EQ(ReadWholeFile(bin + "/zylDirs.ini"), "[dirs]\nbackup=" + elders + "\n");
}

TEST_F(ZylBackupTest, RestoreOnlyAfterYesAndTheTargetsReportedDoneOnlyWhenDone) {
  TmainForm form(bin, false);
  form.today = [] { return EncodeDate(2026, 12, 13); };
  form.FirstActivation();
  form.BackupButton()->click();
  const std::string archive = Backups() + "/ZylBackup_13-12-2026_01.zip";
  ASSERT_TRUE(fs::exists(archive));
  // The project is removed once it is in the archive, so the file checked at the end can only have
  // come from the restore.
  fs::remove_all(tmp / "data/Palentor/projecten/P1");

  // First round: the answer is No, and the log may not claim that a restore was finished.
  runner.handler = [](QDialog&) { return int(QMessageBox::No); };
  form.RestoreButton()->click();
  std::vector<std::string> log = form.LogLines();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Terugzetten is klaar"), 0);

  // Stands in for the archive chooser. It checks that choosing starts in the backup folder, then
  // picks the archive made above; true means that a choice was made.
  form.chooseArchive = [&](const std::string& folder, std::string& chosen) {
    EXPECT_TRUE(tools::SameDir(folder, Backups()));
    chosen = archive;
    return true;
  };
  // Second round: Yes to the warning, and in the targets window the first row is switched off
  // before accepting, so the rest is restored without the database.
  runner.handler = [&](QDialog& dialog) {
    if (auto* targets = dynamic_cast<TdirKindToDirForm*>(&dialog)) {
      targets->RowCheck(0)->setChecked(false);  // not the database
      return int(QDialog::Accepted);
    }
    return int(QMessageBox::Yes);
  };
  form.RestoreButton()->click();
  log = form.LogLines();
  EXPECT_EQ(log.back(), "Terugzetten is klaar");
  EXPECT_EQ(ReadWholeFile(tmp / "data/Palentor/projecten/P1/offerte.rtf"), "offerte");
}

TEST_F(ZylBackupTest, TheTargetsDialogRefusesMissingFoldersAndAnEmptyChoice) {
  TdirKindToDirForm form;
  // The first folder, "weg", is never made, while the second is the temporary folder itself and
  // exists. Execute writes the user's choices back into this list.
  std::vector<backup::TdirKindInfo> kinds = {{true, false, 10, dkZyl2, "Database", tmp / "weg"},
                                             {true, false, 5, dkUserInfo, "Adres", tmp.Path()}};
  runner.handler = [&](QDialog& dialog) {
    // The dialog's own message boxes pass through this handler as well. They get Ok at once;
    // otherwise the steps below would start again inside them.
    if (&dialog != &form) return int(QMessageBox::Ok);
    form.RowCheck(0)->setChecked(false);
    form.RowCheck(1)->setChecked(false);
    // With nothing checked and one folder missing, both complaints arrive in a single message. The
    // missing folder is reported even though its row is unchecked.
    form.accept();
    EXPECT_EQ(runner.shown.back(), "Directory " + tmp / "weg" +
                                       " bestaat niet\nEr moet minimaal één ding aangevinkt zijn "
                                       "om terug gezet te worden");
    // The chooser now hands out a folder that exists. With that and one row checked both
    // complaints are gone, so the second accept goes through.
    form.chooseFolder = [&](const std::string&, std::string& chosen) {
      chosen = tmp.Path();
      return true;
    };
    form.ChooseRowFolder(0);
    form.RowCheck(0)->setChecked(true);
    form.accept();
    return form.result();
  };
  EXPECT_EQ(form.Execute("Directories waarnaar de backup terug gezet wordt", kinds),
            QDialog::Accepted);
  // The new folder and both check marks have come back through the list that was passed in.
  EXPECT_EQ(kinds[0].folder, tmp.Path());
  EXPECT_TRUE(kinds[0].restoreChecked);
  EXPECT_FALSE(kinds[1].restoreChecked);
}

TEST_F(ZylBackupTest, TheProgramWithAutoMakesAVerifiedArchiveAndASecondOneEndsSilently) {
  const std::string program = ZYL_BACKUP_PROGRAM;
  // The program is copied into the temporary bin folder, beside the Palentor file, so that it runs
  // as part of this installation.
  fs::copy_file(program, bin + "/ZylBackup");
  // The child inherits the environment, so Qt draws offscreen in it. The variable is set just for
  // the length of each run.
  auto run = [&](std::vector<std::string> args) {
    ScopedEnv qpa("QT_QPA_PLATFORM", "offscreen");
    return RunChild(bin + "/ZylBackup", args);
  };
  EXPECT_EQ(run({"-auto"}), 0);
  std::vector<fs::path> archives;
  for (const auto& e : fs::directory_iterator(Backups()))
    archives.push_back(e.path());
  ASSERT_EQ(archives.size(), 1u);
  std::string error;
  const std::string back = tmp.MakeDir("terug");
  ASSERT_TRUE(zipArchive::UnzipSafe(archives[0].string(), back, error)) << error;
  // Inside the archive each kind of directory has a folder of its own, so the quote from projecten
  // is found under projectDocs.
  EXPECT_EQ(ReadWholeFile(back + "/projectDocs/P1/offerte.rtf"), "offerte");
  EXPECT_EQ(ReadWholeFile(back + "/zyl2/KLANT.DAT"), "klanten");
  EXPECT_EQ(ReadWholeFile(back + "/progDir/palentor.dat"), "dat");
  EXPECT_FALSE(fs::exists(back + "/progDir/Palentor"));

  {
    // The block is held by this process while the child tries to take it. The child still answers
    // 0, as another tool at work is no failure.
    platform::SingleInstanceBlock other(kBackupToolBlock);  // another backup tool runs
    EXPECT_EQ(run({"-auto"}), 0);
  }
  {
    // Open databases do count as a failure for an automatic run, so here the status must differ
    // from 0.
    platform::SingleInstanceBlock palentor(kPalentorDatabasesBlock);
    EXPECT_NE(run({"-auto"}), 0);
  }
  fs::remove(bin + "/Palentor");
  EXPECT_NE(run({"-auto"}), 0);  // a failed set-up check makes no backup
  size_t count = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(Backups()))
    ++count;
  // Of the four runs only the first made an archive; the three after it added nothing.
  EXPECT_EQ(count, 1u);
}

// The temporary archive a run is writing in folder, if any: a hidden one
// that is not among the leftovers of earlier runs.
std::optional<fs::path> WritingArchive(const std::string& folder,
                                       const std::vector<fs::path>& leftovers) {
  // With an error code the iterator ends the loop instead of throwing, for instance when the
  // folder is not there. The answer is then that no archive is being written.
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind(".ZylBackup_", 0) == 0 &&
        std::find(leftovers.begin(), leftovers.end(), it->path()) == leftovers.end())
      return it->path();
  return std::nullopt;
}

TEST_F(ZylBackupTest, TheProgramKilledWhileWritingLeavesNoArchiveAndTheNextRunWorks) {
  const std::string program = ZYL_BACKUP_PROGRAM;
  fs::copy_file(program, bin + "/ZylBackup");
  ScopedEnv qpa("QT_QPA_PLATFORM", "offscreen");
  // Enough data that deflate takes a while: bytes it cannot shrink.
  uint32_t x = 2463534242u;
  // Five files of 4 MiB give 20 MiB to pack, which leaves time to catch the tool at work.
  for (int f = 0; f < 5; ++f) {
    std::string bytes(4 << 20, '\0');
    for (char& c : bytes) {
      // A shift-and-xor generator with a fixed start gives the same bytes on each run. The start
      // may not be 0, since every step would then give 0 again and the data would shrink to nearly
      // nothing.
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      c = static_cast<char>(x);
    }
    tmp.WriteFile("data/Palentor/projecten/P1/scan" + std::to_string(f) + ".dat", bytes);
  }
  tmp.WriteFile("data/Palentor/backup/ZylBackup_01-12-2020_01.zip", "oud");
  // The list of finished backups before the kills: just the old one. It must come out the same
  // after each kill.
  const std::vector<std::string> before = backup::ListBackups(Backups());
  std::vector<fs::path> leftovers;

  // Killed when the temporary archive appears, and when it is partly
  // written.
  for (std::uintmax_t killAt : {std::uintmax_t{0}, std::uintmax_t{1} << 20}) {
    SCOPED_TRACE(killAt);
    std::string path = bin + "/ZylBackup", arg = "-auto";
    char* argv[] = {path.data(), arg.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
    bool seen = false;
    std::optional<fs::path> writing;
    // Looks every 100 microseconds, up to 600000 times, so for at least a minute before giving up.
    for (int i = 0; i < 600000 && !seen; ++i) {
      std::error_code ec;
      writing = WritingArchive(Backups(), leftovers);
      // With killAt 0 the file's mere presence is enough; in the second round it must hold 1 MiB.
      // If the size cannot be read, file_size answers a huge number that would pass the
      // comparison, so ec has to be looked at after it.
      seen = writing && fs::file_size(*writing, ec) >= killAt && !ec;
      if (!seen) ::usleep(100);
    }
    // Palentor's probe sees the running tool, and no longer once it is gone.
    EXPECT_TRUE(FileMappingExists(kBackupToolBlock));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_TRUE(seen);
    // Holds only after waitpid: once the child has been reaped its lock is gone, though it had no
    // chance to release it itself.
    EXPECT_FALSE(FileMappingExists(kBackupToolBlock));
    EXPECT_EQ(backup::ListBackups(Backups()), before);
    // Remembered so that the second round waits for its own temporary file and does not take this
    // one for it.
    if (writing) leftovers.push_back(*writing);
  }
  size_t hidden = 0;
  for (const auto& e : fs::directory_iterator(Backups()))
    hidden += e.path().filename().string()[0] == '.' ? 1 : 0;
  // One hidden file from each killed run. Neither shows up in the list of backups.
  EXPECT_EQ(hidden, 2u);

  // The next run makes a whole archive; keeping two, it prunes nothing.
  EXPECT_EQ(RunChild(bin + "/ZylBackup", {"-auto"}), 0);
  const std::vector<std::string> after = backup::ListBackups(Backups());
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], before[0]);
  std::string error;
  EXPECT_TRUE(zipArchive::CheckArchive(Backups() + "/" + after[1], "", error)) << error;
  std::vector<zipArchive::EntryInfo> entries;
  ASSERT_TRUE(zipArchive::List(Backups() + "/" + after[1], entries, error));
  // The size compared is that of the unpacked entry, 4 << 20 = 4194304 bytes, so all five scans
  // must be in the archive at full length.
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const auto& e) { return e.size == (4u << 20); }),
            5);
}

}  // namespace

namespace {

// Another instance holds the block: the tool ends at once without a word. A
// block that cannot be made at all (here a folder where its lock file goes)
// ends it with a message, since Palentor could start during a backup.
TEST_F(ZylBackupTest, TheToolEndsAtOnceWhenItCannotHoldItsBlock) {
  {
    platform::SingleInstanceBlock first(kBackupToolBlock);
    ASSERT_TRUE(first.Held());
    runner.shown.clear();
    // The tool's start routine runs inside the test here, not as a child, so that its messages
    // reach the runner and can be compared.
    EXPECT_EQ(RunZylBackup({}), 0);
    EXPECT_EQ(runner.shown, std::vector<std::string>{});
  }
  const std::string lock = platform::SingleInstanceLockPath(kBackupToolBlock);
  // A lock file left by the first block would stand in the way of the folder made next. If there
  // is none, remove does nothing.
  fs::remove(lock);
  fs::create_directories(lock);
  runner.shown.clear();
  // The status is 1 here, against 0 when another instance holds the block, and the one message
  // names the path that could not be locked.
  EXPECT_EQ(RunZylBackup({}), 1);
  ASSERT_EQ(runner.shown.size(), 1u);
  EXPECT_EQ(runner.shown[0],
            "ZylBackup kan niet starten: het kan niet vastleggen dat het draait, zodat Palentor "
            "tijdens een backup zou kunnen starten. Het bestand " +
                lock + " kan niet worden gemaakt of vergrendeld.");
}

}  // namespace
