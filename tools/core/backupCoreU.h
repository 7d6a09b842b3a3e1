// ZylBackup apart from its windows: its settings, the archive names and
// their order, pruning of old archives, the seven tasks of a run with their
// weights and file masks, and the six kinds a backup can be restored into.
// Thread-safety: free functions on their arguments.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "All/dirKindU.h"
#include "All/zylDates.h"

namespace backup {

// zylBackup.ini, section "backup".
struct TBackupSettings {
  bool deleteOld = false;  // "verwijder oude backups"
  int days = 100;          // "Aantal dagen" (strategy 2)
  int count = 5;           // "Aantal backups" (strategy 3)
  int strategy = 0;        // 0 not chosen yet, 2 by age, 3 by count
};

// The settings from the file; a missing file gives the defaults and the log
// line "Kan bestand %s niet vinden". A strategy outside 0..3 reads as 0.
TBackupSettings ReadBackupIni(const std::string& fileName, std::vector<std::string>& log);

// Points the directory table's backup kind at folder (a missing table is
// made when the folder is not the default), then (only when that succeeded)
// writes the four settings; the file is created when missing.
// Answers the error text, empty on success.
std::string WriteBackupIni(const std::string& installFolder, const std::string& fileName,
                           const std::string& backupFolder, const TBackupSettings& settings);

// An archive's name: "ZylBackup_" + dd-mm-yyyy + "_" + number (two digits
// at least) + ".zip".
std::string BackupFileName(TDateTime day, int number);
// The first free name of the day in folder, counting on past 100 (never an
// existing file).
std::string NextBackupZipName(const std::string& folder, TDateTime today);

struct TBackupName {
  TDateTime date = 0;
  int number = -1;  // -1 when absent or not a number
};
// False for a name that does not parse (too short, no "_" after the date,
// no date).
bool ParseBackupFileName(const std::string& fileName, TBackupName& parsed);
// A total order: by date, then number, then name; names that do not parse
// after all others, among themselves by name.
bool BackupNameLess(const std::string& a, const std::string& b);
void SortBackupFileNames(std::vector<std::string>& names);

// The archives ("ZylBackup*.zip", without regard to case) in folder, sorted.
std::vector<std::string> ListBackups(const std::string& folder);
// Which of the sorted archives the settings remove (none unless deleting is
// on): strategy 2 those more than `days` days before today, strategy 3 the
// oldest beyond `count`. Names that do not parse are never removed.
std::vector<std::string> OldBackupsToDelete(const std::vector<std::string>& sortedNames,
                                            const TBackupSettings& settings, TDateTime today);
// Removes them from folder with the log lines "Oude backup %s gewist" or
// "Kan bestand %s niet wissen. Foutmelding: %s".
void DeleteOldBackups(const std::string& folder, const TBackupSettings& settings, TDateTime today,
                      std::vector<std::string>& log);

// One part of a run: the folder and its masks go into the archive below key.
struct TBackupTask {
  std::string caption;
  int weight = 0;  // percent of the run
  std::string key;
  std::string folder;
  std::vector<std::string> masks;  // file names or patterns, without regard to case
  bool recurse = false;
};
// The seven tasks, in their order; their weights add up to 100. The program
// folder's task takes only the data files there, never a program.
std::vector<TBackupTask> BackupTasks(const TDirArray& dirs, const std::string& programDir);
// Sum of the weights before task `index`.
int WeightBefore(const std::vector<TBackupTask>& tasks, size_t index);
int TotalWeight(const std::vector<TBackupTask>& tasks);
// The run's percentage while task `index` is at `percent`, clamped to 0..100.
int RunPercent(const std::vector<TBackupTask>& tasks, size_t index, int percent);

// A file of a task: where it is and its name in the archive (key + "/" +
// the path below the task's folder).
struct TBackupFile {
  std::string source;
  std::string entry;
};
// The regular files of a task (links neither followed nor taken), in name
// order, leaving out the tool's own archives. Answers false with error when
// the folder or one of its subfolders cannot be read.
bool CollectTaskFiles(const TBackupTask& task, std::vector<TBackupFile>& files, std::string& error);

// Makes the archive of the tasks: every task's files gathered first (an
// unreadable folder fails the run before anything is written), then one
// verified zip at level 1 with the store-only masks, written under a hidden
// temporary name in the archive's folder and put in place without
// overwriting. onProgress gets the task's index and its percentage before
// each file; answering false cancels. Answers the error text, empty on
// success; on failure no archive is left.
std::string MakeBackup(const std::vector<TBackupTask>& tasks, const std::string& archive,
                       const std::function<bool(size_t task, int percent)>& onProgress,
                       std::vector<std::string>& log);

// A kind a backup can be restored into.
struct TdirKindInfo {
  bool restoreChecked = true;
  bool recurse = false;
  int weight = 0;
  int kind = 0;
  std::string caption;
  std::string folder;
};
// The six kinds, in their order, with the folders of the table.
std::vector<TdirKindInfo> RestorableKinds(const TDirArray& dirs);

// Puts the archive back: the program folder's data files (nothing else of
// "progDir") and each kind's part into its folder (its subfolders when the
// kind recurses), all or nothing: an archive with an entry that would reach
// outside its folder, a link, a damaged or truncated entry or more than the
// disk holds changes none of the folders. Answers the error text, empty on
// success.
std::string RestoreFromZip(const std::string& archive, const std::string& programDir,
                           const std::vector<TdirKindInfo>& kinds, std::vector<std::string>& log);

// The three data files of the program folder a backup holds and a restore
// puts back.
const std::vector<std::string>& ProgramDataFiles();

}  // namespace backup
