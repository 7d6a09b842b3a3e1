// ZylBackup's logic without its windows: settings, archive names and their
// order, both pruning strategies at their limits, the tasks and their files.
#include "tools/core/backupCoreU.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "All/zipArchiveU.h"
#include "common/childProcess.h"
#include "common/rawZip.h"
#include "common/tempFolder.h"

namespace fs = std::filesystem;

namespace {

// Works upward from single functions to whole runs on temporary folders. BackupTasks turns the
// table of folders into weighted tasks, CollectTaskFiles lists their files and MakeBackup writes
// them to one archive; RestorableKinds and RestoreFromZip take the way back. The later tests hold
// runs and restores to all or nothing, with damaged archives, cancelled runs and child processes
// killed halfway. Names and ages are reckoned from this fixed date, so expected values do not move
// with the clock.
const TDateTime kToday = EncodeDate(2026, 12, 13);

TEST(BackupNames, NextNameTakesTheFirstFreeNumberAndCountsOnPast100) {
  TTempFolder tmp;
  EXPECT_EQ(backup::NextBackupZipName(tmp.Path(), kToday), tmp / "ZylBackup_13-12-2026_01.zip");
  // Number 02 exists and 01 does not, so the gap is filled: the search starts at 1 and not after
  // the highest number.
  tmp.WriteFile("ZylBackup_13-12-2026_02.zip", "");
  EXPECT_EQ(backup::NextBackupZipName(tmp.Path(), kToday), tmp / "ZylBackup_13-12-2026_01.zip");
  for (int n = 1; n <= 100; ++n)
    tmp.WriteFile(backup::BackupFileName(kToday, n), "");
  // With 1 to 100 taken the number simply gets a third digit. Two digits are a minimum width, not
  // a limit.
  EXPECT_EQ(backup::NextBackupZipName(tmp.Path(), kToday), tmp / "ZylBackup_13-12-2026_101.zip");
}

TEST(BackupNames, ParseAndATotalOrderWithUnparsableNamesLast) {
  struct Case {
    const char* name;
    bool ok;
    // -1 stands for a number part that is present but empty or not numeric. Such a name still has
    // a valid date and therefore a place in the order.
    int number;
  } cases[] = {
      {"ZylBackup_13-12-2026_07.zip", true, 7},
      {"ZylBackup_13-12-2026_.zip", true, -1},
      {"ZylBackup_13-12-2026_x.zip", true, -1},
      {"ZylBackup_13-12-2026.zip", false, 0},  // no number part
      {"ZylBackup_31-02-2026_01.zip", false, 0},
      {"ZylBack.zip", false, 0},
      {"Andere_13-12-2026_01.zip", false, 0},
  };
  for (const Case& c : cases) {
    backup::TBackupName parsed;
    EXPECT_EQ(backup::ParseBackupFileName(c.name, parsed), c.ok) << c.name;
    // The parsed fields are compared only for accepted names; for a refused one nothing is asked
    // of them.
    if (c.ok) {
      EXPECT_EQ(parsed.number, c.number) << c.name;
    }
  }
  std::vector<std::string> names = {"ZylBackup_13-12-2026.zip",    "ZylBackup_02-01-2027_01.zip",
                                    "ZylBackup_13-12-2026_10.zip", "ZylBackup_13-12-2026_01.zip",
                                    "ZylBackup_13-12-2026_.zip",   "ZylBackup_01-12-2026_05.zip",
                                    "ZylBackup_kapot.zip"};
  backup::SortBackupFileNames(names);
  // Dates compare as dates, so 02-01-2027 follows 13-12-2026 although its text is smaller. Within
  // one day -1 comes before 1 and 1 before 10. The two names that do not parse close the list.
  EXPECT_EQ(names,
            (std::vector<std::string>{"ZylBackup_01-12-2026_05.zip", "ZylBackup_13-12-2026_.zip",
                                      "ZylBackup_13-12-2026_01.zip", "ZylBackup_13-12-2026_10.zip",
                                      "ZylBackup_02-01-2027_01.zip", "ZylBackup_13-12-2026.zip",
                                      "ZylBackup_kapot.zip"}));
}

TEST(BackupPruning, ByAgeAndByCountAtTheirLimitsNeverAnUnparsableName) {
  std::vector<std::string> names;
  // Ages in days, with 101 and 100 on either side of the age limit used below.
  for (int back : {101, 100, 3, 1, 0})
    names.push_back(backup::BackupFileName(kToday - back, 1));
  names.push_back("ZylBackup_oud.zip");
  backup::SortBackupFileNames(names);

  // The fields are deleteOld, days, count and strategy, and strategy 2 prunes by age. With a limit
  // of 100 days the archive of 101 days goes and the one of exactly 100 stays.
  backup::TBackupSettings byAge{true, 100, 5, 2};
  EXPECT_EQ(backup::OldBackupsToDelete(names, byAge, kToday),
            std::vector<std::string>{backup::BackupFileName(kToday - 101, 1)});
  // Strategy 3 prunes by count. Five names parse and two may stay, so the three oldest go. The
  // unparsable name is not counted: with six, a fourth archive would have gone.
  backup::TBackupSettings byCount{true, 100, 2, 3};
  EXPECT_EQ(backup::OldBackupsToDelete(names, byCount, kToday),
            (std::vector<std::string>{backup::BackupFileName(kToday - 101, 1),
                                      backup::BackupFileName(kToday - 100, 1),
                                      backup::BackupFileName(kToday - 3, 1)}));
  // Limits of 1 would delete nearly everything, so an empty answer shows that the switch alone
  // stops the pruning.
  backup::TBackupSettings off{false, 1, 1, 3};
  EXPECT_TRUE(backup::OldBackupsToDelete(names, off, kToday).empty());
  // Strategy 0 means that none was chosen. Nothing is deleted then, even with deleteOld on.
  backup::TBackupSettings unchosen{true, 1, 1, 0};
  EXPECT_TRUE(backup::OldBackupsToDelete(names, unchosen, kToday).empty());
}

TEST(BackupPruning, SevenArchivesKeepFiveByNameNotByFileTime) {
  TTempFolder tmp;
  for (int n = 7; n >= 1; --n)  // written newest first: file times say the opposite
    tmp.WriteFile(backup::BackupFileName(kToday, n), "");
  tmp.WriteFile("ZylBackup_13-12-2026.zip", "");
  tmp.WriteFile("andere.zip", "");
  std::vector<std::string> log;
  // Seven numbered archives against a count of five leaves two to delete, the lowest numbers 1 and
  // 2. Going by file time would have picked 7 and 6, which were written first.
  backup::DeleteOldBackups(tmp.Path(), {true, 100, 5, 3}, kToday, log);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "Oude backup " + tmp / backup::BackupFileName(kToday, 1) + " gewist",
                     "Oude backup " + tmp / backup::BackupFileName(kToday, 2) + " gewist"}));
  // The five kept archives and the name without a number, which is listed but not pruned.
  // andere.zip lacks the prefix and is not listed at all.
  EXPECT_EQ(backup::ListBackups(tmp.Path()).size(), 6u);
  EXPECT_TRUE(fs::exists(tmp / "andere.zip"));
}

TEST(BackupSettings, ReadDefaultsAndRangeThenWriteThroughTheDirectoryTable) {
  TTempFolder tmp;
  ScopedEnv config("XDG_CONFIG_HOME", tmp / "config");
  ScopedEnv data("XDG_DATA_HOME", tmp / "data");
  std::vector<std::string> log;
  // A missing file is no failure: it is noted in the log and the defaults come back.
  backup::TBackupSettings s = backup::ReadBackupIni(tmp / "zylBackup.ini", log);
  EXPECT_EQ(log, std::vector<std::string>{"Kan bestand " + tmp / "zylBackup.ini" + " niet vinden"});
  EXPECT_EQ(s.days, 100);
  EXPECT_EQ(s.count, 5);
  EXPECT_EQ(s.strategy, 0);
  tmp.WriteFile("zylBackup.ini", "[backup]\nstrategie=7\nAantal dagen=30\n");
  // 7 is not a known strategy and is read as 0, so a damaged setting leads to no pruning instead
  // of a wrong one.
  EXPECT_EQ(backup::ReadBackupIni(tmp / "zylBackup.ini", log).strategy, 0);

  const std::string install = tmp.MakeDir("inst");
  tmp.MakeDir("inst/bin");
  const std::string target = tmp.MakeDir("backups");
  const std::string ini = tmp.MakeDir("config") + "/zylBackup.ini";
  // A folder the table refuses: nothing is written.
  EXPECT_EQ(backup::WriteBackupIni(install, ini, tmp / "weg", {true, 30, 10, 3}),
            tmp / "weg" + " bestaat niet");
  // The folder is checked before the settings are written, so a refusal leaves no half-saved
  // state.
  EXPECT_FALSE(fs::exists(ini));
  // Without a directory table (every folder on its default) the first other
  // backup folder starts one.
  EXPECT_EQ(backup::WriteBackupIni(install, ini, target, {true, 30, 10, 3}), "");
  // The backup folder itself goes into the directory table in the installation's bin, apart from
  // the other settings in the ini file.
  EXPECT_EQ(ReadWholeFile(install + "/bin/zylDirs.ini"), "[dirs]\nbackup=" + target + "\n");
  backup::TBackupSettings back = backup::ReadBackupIni(ini, log);
  EXPECT_TRUE(back.deleteOld);
  EXPECT_EQ(back.days, 30);
  EXPECT_EQ(back.count, 10);
  EXPECT_EQ(back.strategy, 3);
}

TEST(BackupTasks, SevenTasksAddUpTo100AndTheRunReaches100OnlyAtTheEnd) {
  // Empty folders will do here, since weights and percentages are worked out without touching the
  // disk.
  TDirArray dirs{};
  std::vector<backup::TBackupTask> tasks = backup::BackupTasks(dirs, "/opt/Palentor/bin/");
  ASSERT_EQ(tasks.size(), 7u);
  EXPECT_EQ(backup::TotalWeight(tasks), 100);
  EXPECT_EQ(tasks[2].key, "progDir");
  EXPECT_EQ(tasks[2].masks, backup::ProgramDataFiles());
  // Half of the first task gives 5, in line with a weight of 10.
  EXPECT_EQ(backup::RunPercent(tasks, 0, 50), 5);
  // At the start of the last task the six before it are done and weigh 35 together, which leaves
  // 65 for the last.
  EXPECT_EQ(backup::RunPercent(tasks, 6, 0), 35);
  // 35 plus 99 % of 65 is 99.35, cut off to 99, so the bar does not show 100 while work remains.
  EXPECT_EQ(backup::RunPercent(tasks, 6, 99), 99);
  EXPECT_EQ(backup::RunPercent(tasks, 6, 100), 100);
  // 35 plus three times 65 would be 230. The result is capped at 100.
  EXPECT_EQ(backup::RunPercent(tasks, 6, 300), 100);
}

TEST(BackupTasks, FilesByMaskWithoutCaseNoLinksNoOwnArchives) {
  TTempFolder tmp;
  tmp.WriteFile("docs/offerte.RTF", "a");
  tmp.WriteFile("docs/zonder-punt", "b");
  tmp.WriteFile("docs/project 1/foto.jpg", "c");
  // One of the backup's own archives. Taking it along would make each new backup contain the
  // earlier ones.
  tmp.WriteFile("docs/ZylBackup_01-01-2026_01.zip", "d");
  // One link to a file and one to a folder. Following them would bring files from outside the
  // task's folder into the archive, or the same file twice.
  fs::create_symlink("/etc/passwd", tmp / "docs/link");
  fs::create_symlink(tmp / "docs/project 1", tmp / "docs/linkmap");
  tmp.WriteFile("bin/Palentor.DAT", "e");
  tmp.WriteFile("bin/Palentor", "program");
  tmp.WriteFile("bin/zylDirs.ini", "f");

  std::vector<backup::TBackupFile> files;
  std::string error;
  // After the description and the weight come the prefix for entry names, the folder, the masks
  // and whether subfolders are taken. "*.*" also has to match zonder-punt, which has no dot.
  backup::TBackupTask docs{"Documenten", 65, "projectDocs", tmp / "docs", {"*.*"}, true};
  ASSERT_TRUE(backup::CollectTaskFiles(docs, files, error)) << error;
  std::vector<std::string> entries;
  for (const auto& f : files)
    entries.push_back(f.entry);
  // A folder's own files come before those of its subfolders: plain text order would have put
  // "project 1" ahead of "zonder-punt".
  EXPECT_EQ(entries, (std::vector<std::string>{"projectDocs/offerte.RTF", "projectDocs/zonder-punt",
                                               "projectDocs/project 1/foto.jpg"}));

  files.clear();
  backup::TBackupTask prog{"", 5, "progDir", tmp / "bin", backup::ProgramDataFiles(), false};
  ASSERT_TRUE(backup::CollectTaskFiles(prog, files, error));
  // The DAT file matches in spite of its capitals and keeps its spelling in the entry name. The
  // program Palentor matches no mask and stays out.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].entry, "progDir/Palentor.DAT");
  EXPECT_EQ(files[0].source, tmp / "bin/Palentor.DAT");
  EXPECT_EQ(files[1].entry, "progDir/zylDirs.ini");

  // A folder that cannot be read makes the task fail with a message. Treated as empty, it would
  // give a backup that silently lacks a part.
  backup::TBackupTask missing{"", 5, "zyl2", tmp / "nergens", {"*.dat"}, false};
  EXPECT_FALSE(backup::CollectTaskFiles(missing, files, error));
  EXPECT_EQ(error, "Kan map " + tmp / "nergens" + " niet lezen");
}

TEST(BackupRestore, SixKindsInOrder) {
  TDirArray dirs{};
  dirs[dkProjectDocs] = "/docs/";
  std::vector<backup::TdirKindInfo> kinds = backup::RestorableKinds(dirs);
  std::vector<int> order;
  for (const auto& k : kinds)
    order.push_back(k.kind);
  // The program folder is not among the kinds, which is why RestoreFromZip gets it as a separate
  // argument.
  EXPECT_EQ(order, (std::vector<int>{dkZyl2, dkOverzichten, dkUserInfo, dkUserSettings,
                                     dkZylSoftware, dkProjectDocs}));
  // Project documents are checked for recursion because their files lie in a subfolder per
  // project.
  EXPECT_TRUE(kinds.back().recurse);
  EXPECT_EQ(kinds.back().folder, "/docs/");
}

}  // namespace

namespace {

// An installation with data in every kind a run takes, and a table of its
// folders.
class BackupRunTest : public ::testing::Test {
 protected:
  TTempFolder tmp;
  TDirArray dirs{};
  std::string programDir;
  void SetUp() override {
    // Each kind gets a folder named after its number, with the closing slash the table uses. The
    // files below fill k5 for zyl2, k7 for overzichten, k2 for userInfo, k1 for userSettings, k11
    // for ZylSoftware and k6 for projectDocs.
    for (int kind : kDirKinds)
      dirs[static_cast<size_t>(kind)] = tmp.MakeDir("k" + std::to_string(kind)) + "/";
    programDir = tmp.MakeDir("bin") + "/";
    tmp.WriteFile("k5/ARTIKEL.DAT", std::string(3000, 'a'));
    tmp.WriteFile("k5/ARTIKEL.IDX", "idx");
    // A decoy, like the program in bin further down: neither may turn up in an archive, since the
    // masks of their tasks do not cover them.
    tmp.WriteFile("k5/notities.txt", "not a table");
    tmp.WriteFile("k7/lijst.rtf", "{\\rtf1}");
    tmp.WriteFile("k2/userData.ini", "[licentie]\n");
    tmp.WriteFile("k1/Palentor.dat", "settings");
    tmp.WriteFile("k11/Palentor.zys", "EMAIL=a@b.nl\n");
    tmp.WriteFile("k6/P1/offerte.rtf", "offerte");
    tmp.WriteFile("k6/P1/foto.jpg", "jpg");
    tmp.WriteFile("bin/palentor.dat", "program settings");
    tmp.WriteFile("bin/Palentor", "program");
  }
};

TEST_F(BackupRunTest, ARunArchivesEveryTaskAndRestoresByteForByte) {
  const std::string archive = tmp.MakeDir("k9") + "/ZylBackup_13-12-2026_01.zip";
  std::vector<std::string> log;
  int last = -1;
  const std::vector<backup::TBackupTask> tasks = backup::BackupTasks(dirs, programDir);
  // The callback gets the index of the task and the percentage within it; true lets the run go on.
  // An empty string as the result means success.
  EXPECT_EQ(backup::MakeBackup(
                tasks, archive,
                [&](size_t task, int percent) {
                  last = backup::RunPercent(tasks, task, percent);
                  return true;
                },
                log),
            "");
  EXPECT_EQ(last, 100);
  std::vector<zipArchive::EntryInfo> entries;
  std::string error;
  ASSERT_TRUE(zipArchive::List(archive, entries, error));
  std::vector<std::string> names;
  for (const auto& e : entries)
    names.push_back(e.name);
  // Entries follow the order of the tasks and are sorted by name within a folder, so foto.jpg
  // comes first although it was written later. A change in the task order changes this list.
  EXPECT_EQ(names, (std::vector<std::string>{"zyl2/ARTIKEL.DAT", "zyl2/ARTIKEL.IDX",
                                             "overzichten/lijst.rtf", "progDir/palentor.dat",
                                             "userInfo/userData.ini", "userSettings/Palentor.dat",
                                             "ZylSoftware/Palentor.zys", "projectDocs/P1/foto.jpg",
                                             "projectDocs/P1/offerte.rtf"}));

  // Everything restored into fresh folders, equal to what was saved.
  std::vector<backup::TdirKindInfo> kinds = backup::RestorableKinds(dirs);
  // Pointed at empty folders, so that what is read afterwards can only come from the archive and
  // not from the originals.
  for (auto& kind : kinds)
    kind.folder = tmp.MakeDir("terug/" + std::to_string(kind.kind)) + "/";
  const std::string bin = tmp.MakeDir("terug/bin");
  EXPECT_EQ(backup::RestoreFromZip(archive, bin, kinds, log), "");
  EXPECT_EQ(ReadWholeFile(tmp / "terug/5/ARTIKEL.DAT"), std::string(3000, 'a'));
  EXPECT_EQ(ReadWholeFile(tmp / "terug/6/P1/offerte.rtf"), "offerte");
  EXPECT_EQ(ReadWholeFile(bin + "/palentor.dat"), "program settings");
  EXPECT_FALSE(fs::exists(bin + "/Palentor"));
}

TEST_F(BackupRunTest, AFailedOrCancelledRunLeavesNoArchive) {
  const std::string backups = tmp.MakeDir("k9");
  std::vector<std::string> log;
  const std::string archive = backups + "/ZylBackup_13-12-2026_01.zip";
  // The callback lets tasks 0 to 2 pass and stops the run at index 3, when there is already
  // something written to clean up.
  EXPECT_EQ(backup::MakeBackup(
                backup::BackupTasks(dirs, programDir), archive,
                [](size_t task, int) { return task < 3; }, log),
            "Afgebroken");
  // The folder does not exist. The error names it without the closing slash, and the empty
  // callback in the next call shows that progress reporting may be left out.
  dirs[dkOverzichten] = tmp / "weg/";
  EXPECT_EQ(backup::MakeBackup(backup::BackupTasks(dirs, programDir), archive, {}, log),
            "Kan map " + tmp / "weg" + " niet lezen");
  // is_empty also counts hidden files, so a temporary archive left behind would fail this too.
  EXPECT_TRUE(fs::is_empty(backups));
}

// Every file and folder below root with its type and contents (a link by
// its target), to compare a tree before and after.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  // A map keeps the entries sorted by relative path, so two snapshots compare equal whatever order
  // the disk lists them in.
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = fs::relative(it->path(), root).string();
    // Asked before is_directory, which follows links: a link to a folder would otherwise be
    // recorded as a folder and a changed target go unnoticed.
    if (it->is_symlink())
      tree[name] = "link " + fs::read_symlink(it->path()).string();
    else if (it->is_directory())
      tree[name] = "folder";
    else
      tree[name] = ReadWholeFile(it->path().string());
  }
  return tree;
}

// An archive that is refused, however far in its fault lies, changes none of
// the restore's folders: the program folder's data files and the table come
// before the fault in every archive, and stay as they were.
TEST_F(BackupRunTest, ARefusedArchiveLeavesEveryFolderAsItWas) {
  // Valid entries for the program folder, the tables and the documents. They stand first, so a
  // restore that wrote while reading would have changed files before it met the fault.
  const std::vector<TRawZipEntry> good = {{"progDir/zylDirs.ini", "[dirs]\nzyl2=/elders\n"},
                                          {"progDir/palentor.dat", "oude instellingen"},
                                          {"zyl2/ARTIKEL.DAT", "oude tabel"},
                                          {"projectDocs/P1/offerte.rtf", "oude offerte"}};
  const std::string complete = RawZip(good);
  struct Case {
    const char* what;
    // An entry holds its name, content, Unix mode and claimed size. Mode 0120777 marks a symbolic
    // link; a claimed size of 4 with the content "abc" makes the header one byte too large.
    std::vector<TRawZipEntry> bad;  // after the good entries
    std::string archive;            // when not made of the entries
  } cases[] = {
      {"traversal", {{"projectDocs/../../uit.txt", "x"}}, {}},
      {"absolute name", {{"/tmp/uit.txt", "x"}}, {}},
      {"drive", {{"C:\\uit.txt", "x"}}, {}},
      {"link, then a file under it",
       {{"projectDocs/lnk", tmp / "elders", 0120777}, {"projectDocs/lnk/x.rtf", "x"}},
       {}},
      {"file, then a file under it", {{"projectDocs/P2", "x"}, {"projectDocs/P2/y.rtf", "y"}}, {}},
      {"a name twice", {{"zyl2/ARTIKEL.DAT", "nog een"}}, {}},
      {"truncated", {}, complete.substr(0, complete.size() - 30)},
      {"more than the disk holds", {{"projectDocs/groot.bin", "x", 0, uint64_t(1) << 50}}, {}},
      {"shorter than its header says", {{"projectDocs/kort.rtf", "abc", 0, 4}}, {}},
      {"longer than its header says", {{"projectDocs/lang.rtf", "abcdef", 0, 3}}, {}},
      {"a damaged last entry", {}, {}},
  };
  // Makes the link's target a real folder, so that a file written through the link would land
  // there and show in the snapshot.
  tmp.MakeDir("elders");
  tmp.WriteFile("bin/zylDirs.ini", "[dirs]\n");
  std::vector<backup::TdirKindInfo> kinds = backup::RestorableKinds(dirs);
  // Taken once, after the last preparation. Each case must bring the tree back to this, or the
  // following cases would fail with it.
  const std::map<std::string, std::string> before = Snapshot(tmp.Path());
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TRawZipEntry> entries = good;
    entries.insert(entries.end(), c.bad.begin(), c.bad.end());
    std::string archive = c.archive.empty() ? RawZip(entries) : c.archive;
    // Contents are stored unpacked, so the text can be found in the raw bytes. Changing its first
    // letter leaves the header intact but no longer matches the entry's checksum.
    if (std::string(c.what) == "a damaged last entry") archive[archive.find("oude offerte")] = 'X';
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // restore opens it.
    std::ofstream(tmp / "h.zip", std::ios::binary) << archive;
    std::vector<std::string> log;
    EXPECT_NE(backup::RestoreFromZip(tmp / "h.zip", programDir, kinds, log), "");
    // The archive lies inside the tree being compared, so it has to go before the snapshot is
    // taken.
    fs::remove(tmp / "h.zip");
    EXPECT_EQ(Snapshot(tmp.Path()), before);
  }
  // The good entries alone are restored.
  std::ofstream(tmp / "h.zip", std::ios::binary) << complete;
  std::vector<std::string> log;
  // The counterpart to the refusals: without it, they might have come from the good entries.
  EXPECT_EQ(backup::RestoreFromZip(tmp / "h.zip", programDir, kinds, log), "");
  EXPECT_EQ(ReadWholeFile(tmp / "bin/zylDirs.ini"), "[dirs]\nzyl2=/elders\n");
  EXPECT_EQ(ReadWholeFile(tmp / "k5/ARTIKEL.DAT"), "oude tabel");
  EXPECT_EQ(ReadWholeFile(tmp / "k6/P1/offerte.rtf"), "oude offerte");
}

TEST_F(BackupRunTest, LinksInTheTargetAndProgramsOfTheProgramFolderAreLeftAlone) {
  std::vector<backup::TdirKindInfo> kinds = backup::RestorableKinds(dirs);
  // A link in the target refuses the part that would pass through it.
  fs::remove_all(tmp / "k6/P1");
  // The project's folder is now a link out of the target, so writing P1/x.rtf would put a file in
  // elders.
  fs::create_symlink(tmp.MakeDir("elders"), tmp / "k6/P1");
  WriteRawZip(tmp / "l.zip", {{"zyl2/ARTIKEL.DAT", "nieuw"}, {"projectDocs/P1/x.rtf", "x"}});
  std::vector<std::string> log;
  EXPECT_NE(backup::RestoreFromZip(tmp / "l.zip", programDir, kinds, log), "");
  EXPECT_TRUE(fs::is_empty(tmp / "elders"));
  // The table entry was valid and came first, yet it is not restored either: one refused part
  // refuses the whole archive.
  EXPECT_EQ(ReadWholeFile(tmp / "k5/ARTIKEL.DAT"), std::string(3000, 'a'));

  // Programs in the program folder's part stay as they are; its data file
  // comes back.
  tmp.WriteFile("bin/ZylBackup", "tool");
  WriteRawZip(tmp / "p.zip", {{"progDir/Palentor", "vreemd"},
                              {"progDir/ZylBackup", "vreemd"},
                              {"progDir/PALENTOR.DAT", "dat"}});
  // The restore succeeds although two entries are skipped: programs in this part are passed over
  // and are no reason to refuse.
  EXPECT_EQ(backup::RestoreFromZip(tmp / "p.zip", programDir, kinds, log), "");
  EXPECT_EQ(ReadWholeFile(tmp / "bin/Palentor"), "program");
  EXPECT_EQ(ReadWholeFile(tmp / "bin/ZylBackup"), "tool");
  // The data file is recognised without regard to case and written under the spelling the archive
  // gives.
  EXPECT_EQ(ReadWholeFile(tmp / "bin/PALENTOR.DAT"), "dat");
}

// The hidden files a run left in folder (its temporary archives).
std::vector<std::string> HiddenFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename().string());
  // Directory order is not fixed, and the lists are compared with each other later.
  std::sort(names.begin(), names.end());
  return names;
}

// Bytes that deflate hardly shrinks, so writing them takes a while.
std::string NoisyBytes(size_t size) {
  std::string bytes(size, '\0');
  // A fixed seed gives the same bytes each time. It must not be zero, because shifts and
  // exclusive-ors would keep a zero state at zero.
  uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return bytes;
}

TEST_F(BackupRunTest, ARunKilledWhileWritingLeavesNoArchiveAndTheNextRunPrunesNothingWrongly) {
  // The archives lie among the project documents, which a run takes too.
  const std::string backups = tmp.MakeDir("k6/backups");
  // Two earlier archives give the pruning something to remove. If the killed runs counted as
  // archives, both could be lost.
  tmp.WriteFile("k6/backups/ZylBackup_01-12-2026_01.zip", "oud");
  tmp.WriteFile("k6/backups/ZylBackup_02-12-2026_01.zip", "oud");
  const TDateTime today = EncodeDate(2026, 12, 13);
  const std::vector<backup::TBackupTask> tasks = backup::BackupTasks(dirs, programDir);
  const std::string first = backups + "/ZylBackup_13-12-2026_01.zip";
  // The child stops at the n-th progress call, until it is killed: before
  // the first file, amid the tasks, before the last file.
  for (int stopAt : {1, 4, 9}) {
    SCOPED_TRACE(stopAt);
    TChildProcess child([&](TChildChannel& channel) {
      int calls = 0;
      std::vector<std::string> log;
      backup::MakeBackup(
          tasks, backup::NextBackupZipName(backups, today),
          [&](size_t, int) {
            if (++calls == stopAt) {
              // Tells the parent that the chosen point is reached and then waits, so the kill
              // lands there regardless of the machine's speed.
              channel.Send('k');
              for (;;)
                ::pause();
            }
            return true;
          },
          log);
      // Reached only if there were fewer than stopAt progress calls. No 'k' has been sent then, so
      // the parent's assertion cannot be met.
      return 1;
    });
    ASSERT_EQ(child.Receive(), 'k');
    child.Kill();
    // The child must be gone before the folder is examined, or it might still be changing it.
    child.Wait();
    // The final name appears only with a finished archive. Until then the data sits in a hidden
    // file, which ListBackups does not report.
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(
        backup::ListBackups(backups),
        (std::vector<std::string>{"ZylBackup_01-12-2026_01.zip", "ZylBackup_02-12-2026_01.zip"}));
  }
  const std::vector<std::string> leftovers = HiddenFilesIn(backups);
  // One leftover for each of the three kills: each run used a temporary name of its own and did
  // not touch the earlier ones.
  EXPECT_EQ(leftovers.size(), 3u);

  // The next run takes the first name, leaves the leftovers out of its
  // archive, and pruning to two removes only the oldest archive.
  std::vector<std::string> log;
  // The killed runs have not used up a number.
  ASSERT_EQ(backup::NextBackupZipName(backups, today), first);
  ASSERT_EQ(backup::MakeBackup(tasks, first, {}, log), "");
  std::string error;
  EXPECT_TRUE(zipArchive::CheckArchive(first, "", error)) << error;
  std::vector<zipArchive::EntryInfo> entries;
  ASSERT_TRUE(zipArchive::List(first, entries, error));
  // The backups folder lies below the project documents, which are searched with their subfolders.
  // Neither the old archives nor the hidden leftovers may come along.
  for (const auto& e : entries)
    EXPECT_EQ(e.name.find("backups/"), std::string::npos) << e.name;
  backup::TBackupSettings settings;
  settings.deleteOld = true;
  settings.strategy = 3;
  // Three finished archives and a count of 2 make one too many. If the three leftovers counted as
  // well, the older good archives would be pruned in their favour.
  settings.count = 2;
  log.clear();
  backup::DeleteOldBackups(backups, settings, today, log);
  EXPECT_EQ(
      backup::ListBackups(backups),
      (std::vector<std::string>{"ZylBackup_02-12-2026_01.zip", "ZylBackup_13-12-2026_01.zip"}));
  EXPECT_EQ(HiddenFilesIn(backups), leftovers);
}

TEST_F(BackupRunTest, ARestoreKilledMidwayLeavesEveryTargetWholeAndTheNextOneWorks) {
  // 8 MiB, so that unpacking takes long enough for the parent to catch it halfway.
  const std::string big = NoisyBytes(8 << 20);
  // Written before the backup is made, so that the archive holds it.
  tmp.WriteFile("k6/P1/groot.dat", big);
  const std::string archive = tmp.MakeDir("k9") + "/ZylBackup_13-12-2026_01.zip";
  std::vector<std::string> log;
  ASSERT_EQ(backup::MakeBackup(backup::BackupTasks(dirs, programDir), archive, {}, log), "");
  std::vector<backup::TdirKindInfo> kinds = backup::RestorableKinds(dirs);
  for (auto& kind : kinds)
    kind.folder = tmp.MakeDir("terug/" + std::to_string(kind.kind)) + "/";
  const std::string bin = tmp.MakeDir("terug/bin");
  const std::string docs = tmp / "terug/6/P1";
  // Each target starts with the short text "oud", so its old state, its new state and a
  // half-written file can be told apart.
  struct Target {
    std::string path, before, after;
  } targets[] = {
      {bin + "/palentor.dat", "oud", "program settings"},
      {tmp / "terug/5/ARTIKEL.DAT", "oud", std::string(3000, 'a')},
      {docs + "/groot.dat", "oud", big},
      {docs + "/offerte.rtf", "oud", "offerte"},
  };
  for (const Target& t : targets)
    tmp.WriteFile(fs::relative(t.path, tmp.Path()).string(), t.before);

  // Killed as soon as the large file is being unpacked into the staging
  // folder beside its target (or wherever the restore is when that was
  // missed): each target is its old or its new whole.
  TChildProcess child([&](TChildChannel&) {
    std::vector<std::string> childLog;
    return backup::RestoreFromZip(archive, bin, kinds, childLog).empty() ? 0 : 1;
  });
  // Looks only directly below terug, where these folders stand beside the kinds' folders. The
  // child makes and removes entries meanwhile, so the error_code forms are used: an entry that
  // vanishes ends the search instead of throwing.
  auto stagingFolders = [&] {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(tmp / "terug", ec), end; !ec && it != end; it.increment(ec))
      if (it->path().filename().string().find(".uitpakken-") != std::string::npos)
        found.push_back(it->path());
    return found;
  };
  auto bigFileStaged = [&] {
    std::error_code ec;
    for (const fs::path& folder : stagingFolders())
      for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (fs::file_size(it->path(), ec) >= (1u << 20) && !ec) return true;
    return false;
  };
  // Polls every 50 microseconds for at least ten seconds in all. If the moment never comes, the
  // child is killed anyway and the check below still holds.
  for (int i = 0; i < 200000 && !bigFileStaged(); ++i)
    ::usleep(50);
  child.Kill();
  child.Wait();
  for (const Target& t : targets) {
    const std::string now = ReadWholeFile(t.path);
    // Old and new may be mixed between targets, but no single target may be partial. Comparing
    // inside EXPECT_TRUE keeps megabytes of noise out of the failure message.
    EXPECT_TRUE(now == t.before || now == t.after) << t.path << ": " << now.size() << " bytes";
  }

  // What the killed restore left beside its targets goes with the next one.
  log.clear();
  // Run on the state the kill left behind, with no cleaning up in between.
  EXPECT_EQ(backup::RestoreFromZip(archive, bin, kinds, log), "");
  for (const Target& t : targets)
    EXPECT_TRUE(ReadWholeFile(t.path) == t.after) << t.path;
  // Staging folders and hidden files are checked apart, since the first stand beside the kinds'
  // folders and the second would lie among the user's documents.
  EXPECT_TRUE(stagingFolders().empty());
  EXPECT_TRUE(HiddenFilesIn(docs).empty());
}

}  // namespace
