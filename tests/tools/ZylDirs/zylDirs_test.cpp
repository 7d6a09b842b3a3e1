// ZylDirs offscreen: rows and colours from the table, the access probe,
// pointing a kind elsewhere or back, the copy window and the macros window.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>

#include <filesystem>
#include <functional>

#include "All/widgets/qtTestApp.h"
#include "UI/baseForms/modalRunner.h"
#include "common/tempFolder.h"
#include "compon/zylButtons.h"
#include "tools/ZylDirs/copyDirsFormU.h"
#include "tools/ZylDirs/dirMacrosFormU.h"
#include "tools/ZylDirs/mainFormU.h"
#include "tools/core/dirsIniWriterU.h"

namespace fs = std::filesystem;

namespace {

// Plays the user: each modal form goes to the handler, which answers.
struct DirsRunner : TModalRunner {
  // Holds the texts of message boxes alone; other forms go to the handler without leaving a trace
  // here.
  std::vector<std::string> boxes;
  std::function<int(QDialog&)> handler;
  int RunModal(QDialog& form) override {
    if (auto* box = qobject_cast<QMessageBox*>(&form)) boxes.push_back(box->text().toStdString());
    // Without a handler the answer is No, so an unexpected question is not agreed to.
    return handler ? handler(form) : QMessageBox::No;
  }
};

class ZylDirsTest : public ::testing::Test {
 protected:
  TTempFolder tmp;
  ScopedEnv config{"XDG_CONFIG_HOME", tmp / "config"};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "data"};
  // Only a path at this point: SetUp makes the folders. No table is written, so a test that needs
  // zylDirs.ini writes it itself.
  std::string install = tmp / "Palentor";
  std::string bin = install + "/bin";
  DirsRunner runner;
  void SetUp() override {
    TestApp();
    SetModalRunner(&runner);
    fs::create_directories(bin);
  }
  void TearDown() override { SetModalRunner(nullptr); }
  // Handling one event may queue another, so a single round might stop too early; three rounds let
  // such follow-ups run.
  void Settle() {
    for (int i = 0; i < 3; ++i)
      QApplication::processEvents();
  }
};

TEST_F(ZylDirsTest, WithoutATableEveryKindShowsItsDefaultAndAChangeCannotBeWritten) {
  TmainForm form(bin);
  form.show();
  EXPECT_EQ(form.SetupLabel()->text().toStdString(),
            "Alle bestanden van Palentor staan in directory: " + install + "/");
  // The expected folders come from the same function that holds the defaults, so the loop checks
  // each kind against its own default without spelling out the paths.
  TDirArray defaults;
  DefaultDirs(install + "/", defaults);
  for (int kind : kDirKinds) {
    TmainForm::TRowTexts row = form.Row(kind);
    EXPECT_TRUE(row.isDefault) << kind;
    EXPECT_TRUE(tools::SameDir(row.folder, defaults[static_cast<size_t>(kind)])) << kind;
  }
  EXPECT_EQ(form.Row(dkZyl2).caption, "Gebruiker data");
  // The help folder is not made in this installation, so its row reports the missing path instead
  // of the access.
  EXPECT_EQ(form.Row(dkHelp).access, install + "/help/ bestaat niet");
  EXPECT_EQ(form.Row(dkBackup).access, "Kan lezen en schrijven");  // a user folder, made at start
  EXPECT_FALSE(form.KopieerButton()->isEnabled());

  // A kind on its default opens the chooser at once, without the question.
  std::string started;
  // Remembers where the chooser opened and picks a folder that exists, so the change can fail only
  // on the missing table.
  form.chooseFolder = [&](const std::string& start, std::string& chosen) {
    started = start;
    chosen = tmp.Path();
    return true;
  };
  form.ClickRowButton(dkBackup);
  Settle();
  EXPECT_TRUE(tools::SameDir(started, defaults[dkBackup]));
  // The one box is the error about the table. A question about the default would have been
  // recorded before it.
  EXPECT_EQ(runner.boxes,
            std::vector<std::string>{"Kan bestand " + bin + "/zylDirs.ini niet vinden"});
  // As the choice could not be written, the row falls back to what it showed before.
  EXPECT_TRUE(form.Row(dkBackup).isDefault);
}

TEST_F(ZylDirsTest, AnOwnFolderGoesBackToItsDefaultOnYesAndTheCopyIsOfferedAtClosing) {
  const std::string own = tmp / "eigen";
  fs::create_directories(own);
  tmp.WriteFile("Palentor/bin/zylDirs.ini", "[dirs]\nbackup=" + own + "\n");
  TmainForm form(bin);
  form.show();
  EXPECT_EQ(form.SetupLabel()->text().toStdString(),
            "De setup van de directories staat in " + bin + "/zylDirs.ini");
  EXPECT_FALSE(form.Row(dkBackup).isDefault);
  // The table has the path without a slash at the end, but the row shows it with one.
  EXPECT_EQ(form.Row(dkBackup).folder, own + "/");

  TDirArray defaults;
  DefaultDirs(install, defaults);
  fs::create_directories(defaults[dkBackup]);  // the default must exist to be chosen
  runner.handler = [](QDialog&) { return QMessageBox::Yes; };
  form.ClickRowButton(dkBackup);
  Settle();
  ASSERT_EQ(runner.boxes.size(), 1u);
  EXPECT_EQ(runner.boxes[0].rfind("Wil je de standaard directory nemen", 0), 0u);
  // Going back to the default turns the line into a comment instead of deleting it, so the user's
  // own folder can still be read in the table.
  EXPECT_EQ(ReadWholeFile(bin + "/zylDirs.ini"), "[dirs]\n;backup=" + own + "\n");
  EXPECT_TRUE(form.Row(dkBackup).isDefault);
  EXPECT_TRUE(form.KopieerButton()->isEnabled());

  // Closing asks to copy; Yes opens the copy window and keeps the main window.
  int copyWindows = 0;
  // Counts the copy window and leaves it at once without copying; the question that leads to it is
  // answered Yes.
  runner.handler = [&](QDialog& dialog) {
    if (dynamic_cast<TcopyDirsForm*>(&dialog)) {
      ++copyWindows;
      return int(QDialog::Rejected);
    }
    return int(QMessageBox::Yes);
  };
  runner.boxes.clear();
  // close() answers false because the window refused to close. The change is still uncopied, so
  // the next attempt asks again, and with No it does close.
  EXPECT_FALSE(form.close());
  EXPECT_EQ(copyWindows, 1);
  EXPECT_EQ(runner.boxes, std::vector<std::string>{"Er zijn mappen gewijzigd. Wilt u de inhoud "
                                                   "naar de nieuwe mappen kopieren?"});
  runner.handler = [](QDialog&) { return int(QMessageBox::No); };
  EXPECT_TRUE(form.close());
}

TEST_F(ZylDirsTest, NoOrCancelOnAnOwnFolderOpensTheChooser) {
  const std::string own = tmp / "eigen";
  fs::create_directories(own);
  // Each answer gets a newly written table and a new form, so the first round cannot influence the
  // second.
  for (int answer : {int(QMessageBox::No), int(QMessageBox::Cancel)}) {
    tmp.WriteFile("Palentor/bin/zylDirs.ini", "[dirs]\nbackup=" + own + "\n");
    TmainForm form(bin);
    form.show();
    bool asked = false;
    // The comma expression notes that the chooser was opened and then answers false, as if the
    // user cancelled it. The folder must therefore stay as it was.
    form.chooseFolder = [&](const std::string&, std::string&) { return asked = true, false; };
    runner.handler = [answer](QDialog&) { return answer; };
    form.ClickRowButton(dkBackup);
    Settle();
    EXPECT_TRUE(asked) << answer;
    EXPECT_EQ(form.Row(dkBackup).folder, own + "/");
  }
}

TEST_F(ZylDirsTest, TheCopyWindowCopiesCheckedChangedFoldersWithTheirSubfoldersButNoLinks) {
  TDirArray oldDirs{}, newDirs{};
  // First all kinds get the same folder on both sides. The two kinds given different folders below
  // are then the only ones the copy window may offer.
  for (int kind : kDirKinds)
    oldDirs[static_cast<size_t>(kind)] = newDirs[static_cast<size_t>(kind)] = tmp / "same";
  const std::string oldDocs = tmp / "oud/docs", newDocs = tmp / "nieuw/docs";
  const std::string oldBackup = tmp / "oud/backup", newBackup = tmp / "nieuw/backup";
  for (const std::string& f : {newDocs, newBackup})
    fs::create_directories(f);
  tmp.WriteFile("oud/docs/offerte.rtf", "offerte");
  tmp.WriteFile("oud/docs/project 12/foto.jpg", "jpg");
  // A file with the same name already stands in the new folder, to show that the copy replaces its
  // contents.
  tmp.WriteFile("nieuw/docs/offerte.rtf", "oude inhoud");
  tmp.WriteFile("oud/backup/b.zip", "zip");
  fs::create_symlink("/etc/passwd", oldDocs + "/link");
  oldDirs[dkProjectDocs] = oldDocs;
  newDirs[dkProjectDocs] = newDocs;
  oldDirs[dkBackup] = oldBackup;
  newDirs[dkBackup] = newBackup;

  TcopyDirsForm form;
  runner.handler = [&](QDialog& dialog) {
    if (&dialog != &form) return int(QMessageBox::No);
    form.show();
    EXPECT_EQ(form.Kinds(), (std::vector<int>{dkProjectDocs, dkBackup}));
    // The boxes follow the order of Kinds(), so number 1 is the backup folder. Unchecked, it must
    // leave b.zip where it is.
    form.CheckBoxes()[1]->setChecked(false);
    form.CopyChecked();
    return int(QDialog::Accepted);
  };
  form.Execute(oldDirs, newDirs);
  EXPECT_EQ(ReadWholeFile(newDocs + "/offerte.rtf"), "offerte");
  EXPECT_EQ(ReadWholeFile(newDocs + "/project 12/foto.jpg"), "jpg");
  // symlink_status looks at the link itself and does not follow it, so a copied link would be
  // noticed whatever it points to.
  EXPECT_FALSE(fs::exists(fs::symlink_status(newDocs + "/link")));
  EXPECT_FALSE(fs::exists(newBackup + "/b.zip"));
  EXPECT_TRUE(form.Copied());
}

TEST_F(ZylDirsTest, ClosingTheCopyWindowUncopiedAsksFirst) {
  TcopyDirsForm form;
  runner.handler = [&](QDialog& dialog) {
    return &dialog == &form ? int(QDialog::Rejected) : int(QMessageBox::No);
  };
  // The runner rejects the window without showing it, and nothing is copied. The form is then
  // shown by hand, so that accept() has a visible window to keep open.
  form.Execute({}, {});
  form.show();
  runner.boxes.clear();
  form.accept();  // "No": stays open
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(runner.boxes,
            std::vector<std::string>{"U heeft nog geen bestanden gekopieerd. Toch sluiten?"});
}

TEST_F(ZylDirsTest, MacrosListEveryNameWithItsFolder) {
  TdirMacrosForm form;
  runner.handler = [](QDialog&) { return int(QDialog::Accepted); };
  form.Execute();
  ASSERT_FALSE(form.NameLabels().empty());
  EXPECT_EQ(form.NameLabels()[0]->text().toStdString(), "<PERSONAL>");
  // The empty substr only makes the left side a std::string, so that the value of HOME can be
  // appended; the label must equal that value.
  EXPECT_EQ(form.ValueLabels()[0]->text().toStdString(), tmp.Path().substr(0, 0) + getenv("HOME"));
}

}  // namespace
