// ZylBackup's settings, archive names, pruning, tasks and restore kinds.
#include "tools/core/backupCoreU.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "All/zipArchiveU.h"
#include "All/zylText.h"
#include "platform/iniFile.h"
#include "tools/core/dirsIniWriterU.h"

namespace backup {
namespace {

const char* const kSection = "backup";
const char* const kPrefix = "ZylBackup_";
// Used on both sides: collecting leaves these files out and ListBackups takes them in, so what
// pruning sees as an archive never ends up inside a new one.
const char* const kOwnArchives = "ZylBackup*.zip";
// The temporary name an archive is written under: what a run that was killed
// left behind is no data to back up.
const char* const kOwnTemporaryArchives = ".ZylBackup*.zip.*";

// fnmatch runs without its period flag, so a leading "*" also matches a name that starts with a
// dot.
bool MatchesNoCase(const std::string& mask, const std::string& name) {
  // "*.*" is every file, also one without a dot, as the masks were meant.
  if (mask == "*.*") return true;
  return ::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// Pads but never cuts: 7 gives "07", 123 stays "123".
std::string TwoDigits(int number) {
  std::string text = std::to_string(number);
  return text.size() < 2 ? "0" + text : text;
}

// Lists a folder's entries (name order) through a descriptor, links not
// followed; false when the folder cannot be read.
bool ListFolder(int dirFd, std::vector<std::string>& files, std::vector<std::string>& folders) {
  // fdopendir takes over the descriptor it gets and closedir closes it, while the caller's dirFd
  // is still needed for fstatat and openat; hence the duplicate. The two share one read position,
  // so dirFd must be freshly opened and can be listed only once.
  int listFd = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
  if (listFd < 0) return false;
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return false;
  }
  // readdir answers null both at the end and on an error, and only errno tells them apart. It is
  // cleared before the loop and read before closedir can change it.
  errno = 0;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  const bool ok = errno == 0;
  ::closedir(dir);
  // The system gives entries in no fixed order; sorting makes the order in the archive repeatable.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    struct stat st {};
    // An entry that is gone by now is passed over and does not make the listing fail. Because
    // links are not followed, a link is neither a regular file nor a folder here and drops out of
    // both lists.
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode)) files.push_back(name);
    if (S_ISDIR(st.st_mode)) folders.push_back(name);
  }
  return ok;
}

// Gathers one folder, then calls itself for each subfolder, so a folder's own files come before
// those below it. path serves the source names and the messages; relative is empty at the top and
// otherwise ends in "/". With relative "a/b/" the file x.rtf gets the entry key + "/a/b/x.rtf". On
// failure out keeps what was gathered so far.
bool CollectBelow(int dirFd, const std::string& path, const std::string& relative,
                  const TBackupTask& task, std::vector<TBackupFile>& out, std::string& error) {
  std::vector<std::string> files, folders;
  if (!ListFolder(dirFd, files, folders)) {
    error = "Kan map " + path + " niet lezen";
    return false;
  }
  for (const std::string& name : files) {
    // Tested before the masks, because "*.*" would otherwise take earlier archives along when the
    // backup folder lies inside a task's folder.
    if (MatchesNoCase(kOwnArchives, name) || MatchesNoCase(kOwnTemporaryArchives, name)) continue;
    // One matching mask is enough; a task without masks takes no files at all.
    if (std::none_of(task.masks.begin(), task.masks.end(),
                     [&](const std::string& mask) { return MatchesNoCase(mask, name); }))
      continue;
    out.push_back({path + "/" + name, task.key + "/" + relative + name});
  }
  if (!task.recurse) return true;
  for (const std::string& name : folders) {
    // Looking at the entry and opening it are separate steps. If the folder was replaced by a link
    // in between, O_NOFOLLOW makes the open fail instead of leading the walk out of the task's
    // folder.
    int sub = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) {
      error = "Kan map " + path + "/" + name + " niet lezen";
      return false;
    }
    bool ok = CollectBelow(sub, path + "/" + name, relative + name + "/", task, out, error);
    ::close(sub);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// Starts from the defaults and overwrites them one by one, so when reading raises an exception the
// values read before it are kept and the others stay at their default.
TBackupSettings ReadBackupIni(const std::string& fileName, std::vector<std::string>& log) {
  TBackupSettings settings;
  if (!std::filesystem::is_regular_file(fileName)) {
    log.push_back("Kan bestand " + fileName + " niet vinden");
    return settings;
  }
  try {
    TIniFile ini(fileName);
    settings.deleteOld = ini.ReadBool(kSection, "verwijder oude backups", false);
    settings.days = ini.ReadInteger(kSection, "Aantal dagen", 100);
    settings.count = ini.ReadInteger(kSection, "Aantal backups", 5);
    settings.strategy = ini.ReadInteger(kSection, "strategie", 0);
    // 5 becomes 0, but 1 passes; OldBackupsToDelete has no branch for 0 or 1 and removes nothing
    // for either.
    if (settings.strategy < 0 || settings.strategy > 3) settings.strategy = 0;
  } catch (const std::exception& e) {
    log.push_back(e.what());
  }
  return settings;
}

std::string WriteBackupIni(const std::string& installFolder, const std::string& fileName,
                           const std::string& backupFolder, const TBackupSettings& settings) {
  // An installation without a directory table has every folder on its
  // default: the backup folder's first change makes the table.
  std::string error;
  // The last argument allows a missing table. SetDirKindDir clears error itself, so text in it
  // afterwards means this call failed, and the settings file is then left untouched.
  tools::SetDirKindDir(installFolder, dkBackup, backupFolder, error, true);
  if (!error.empty()) return error;
  try {
    TIniFile ini(fileName);
    ini.WriteBool(kSection, "verwijder oude backups", settings.deleteOld);
    ini.WriteInteger(kSection, "Aantal dagen", settings.days);
    ini.WriteInteger(kSection, "Aantal backups", settings.count);
    ini.WriteInteger(kSection, "Strategie", settings.strategy);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// 5 March 2024 with number 7 gives "ZylBackup_05-03-2024_07.zip". ParseBackupFileName takes this
// apart again, so the two must change together.
std::string BackupFileName(TDateTime day, int number) {
  return kPrefix + DateToDMYText(day) + "_" + TwoDigits(number) + ".zip";
}

std::string NextBackupZipName(const std::string& folder, TDateTime today) {
  const std::string base = DirWithBackslash(folder);
  for (int number = 1;; ++number) {
    std::string name = base + BackupFileName(today, number);
    struct stat st {};
    // lstat also sees a link whose target is gone, so that name counts as taken. Any failure ends
    // the loop, so a folder that does not exist yet gives number 01. The name is only looked up
    // here, not reserved.
    if (::lstat(name.c_str(), &st) != 0) return name;
  }
}

// Cuts off the folder and the extension, then the prefix, and splits the rest at its first "_"
// into date and number. "ZylBackup_05-03-2024_copy.zip" still parses, with number -1. After false,
// parsed may hold a partial result and must not be used.
bool ParseBackupFileName(const std::string& fileName, TBackupName& parsed) {
  std::string name = fileName.substr(fileName.find_last_of('/') + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  // Ten is the length of the prefix; anything shorter cannot start with it.
  if (name.size() < 10) return false;
  std::string rest;
  // The prefix is compared with regard to case, unlike the mask in ListBackups.
  // "zylbackup_05-03-2024_01.zip" is therefore listed, but does not parse and is never pruned.
  if (!tools::CutPrefix(name, kPrefix, rest)) return false;
  const size_t sep = rest.find('_');
  if (sep == std::string::npos) return false;
  try {
    parsed.date = DMYTextToDate(rest.substr(0, sep));
  } catch (const std::exception&) {
    return false;
  }
  if (!IsValidDate(parsed.date)) return false;
  const std::string number = rest.substr(sep + 1);
  parsed.number = -1;
  // At most nine digits, so stoi cannot overflow: 999999999 still fits an int. A longer number
  // leaves -1.
  if (!number.empty() && number.size() < 10 &&
      std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    parsed.number = std::stoi(number);
  return true;
}

// Plain text order would put 05-03-2024 before 28-02-2024 and number 100 before 99, so dates and
// numbers are compared by value. Names with the same date and number, such as "_7" and "_07", are
// told apart by their text, which keeps the order the same on each run.
bool BackupNameLess(const std::string& a, const std::string& b) {
  TBackupName pa, pb;
  const bool okA = ParseBackupFileName(a, pa), okB = ParseBackupFileName(b, pb);
  if (okA != okB) return okA;  // the ones that parse first
  if (okA) {
    const int days = CompareDays(pa.date, pb.date);
    if (days != 0) return days < 0;
    if (pa.number != pb.number) return pa.number < pb.number;
  }
  return a < b;
}

void SortBackupFileNames(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), BackupNameLess);
}

std::vector<std::string> ListBackups(const std::string& folder) {
  std::vector<std::string> names;
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened gives the same empty list as one without archives.
  if (fd < 0) return names;
  std::vector<std::string> files, folders;
  ListFolder(fd, files, folders);
  ::close(fd);
  // Only regular files are looked at, so a folder or link with a matching name is never offered
  // for deletion.
  for (const std::string& name : files)
    if (MatchesNoCase(kOwnArchives, name)) names.push_back(name);
  SortBackupFileNames(names);
  return names;
}

// Only decides and touches no file. The names must come in the order of SortBackupFileNames, since
// strategy 3 takes them from the front as the oldest. Names that do not parse are dropped first,
// so they do not use up one of the places to keep either.
std::vector<std::string> OldBackupsToDelete(const std::vector<std::string>& sortedNames,
                                            const TBackupSettings& settings, TDateTime today) {
  std::vector<std::string> parsed, doomed;
  for (const std::string& name : sortedNames) {
    TBackupName p;
    if (ParseBackupFileName(name, p)) parsed.push_back(name);
  }
  if (!settings.deleteOld) return doomed;
  if (settings.strategy == 2) {
    for (const std::string& name : parsed) {
      TBackupName p;
      ParseBackupFileName(name, p);
      // With days at 100 an archive of 100 days old stays and one of 101 goes. The second test
      // keeps archives dated today or later whatever the first one answers, also when days is
      // negative.
      if (DaysBetween(p.date, today) > settings.days && CompareDays(p.date, today) < 0)
        doomed.push_back(name);
    }
  } else if (settings.strategy == 3) {
    // A negative count works as 0, which removes every archive that parses.
    const size_t keep = static_cast<size_t>(std::max(settings.count, 0));
    // Written as a sum because parsed.size() - keep would wrap around when there are fewer
    // archives than to be kept. With 7 archives and keep 5, indexes 0 and 1 go; with 3 archives
    // none do.
    for (size_t i = 0; i + keep < parsed.size(); ++i)
      doomed.push_back(parsed[i]);
  }
  return doomed;
}

// Lists the folder anew on each call. A file that cannot be removed gets a log line and the loop
// goes on with the next.
void DeleteOldBackups(const std::string& folder, const TBackupSettings& settings, TDateTime today,
                      std::vector<std::string>& log) {
  const std::string base = DirWithBackslash(folder);
  for (const std::string& name : OldBackupsToDelete(ListBackups(folder), settings, today)) {
    const std::string path = base + name;
    if (::unlink(path.c_str()) == 0)
      log.push_back("Oude backup " + path + " gewist");
    else
      log.push_back("Kan bestand " + path + " niet wissen. Foutmelding: " + std::strerror(errno));
  }
}

// The position in this list is the index that the weights and the progress work with.
// RestoreFromZip looks the parts up by the same keys, "progDir" and DirKindKey, so a key changed
// here must change there too.
std::vector<TBackupTask> BackupTasks(const TDirArray& dirs, const std::string& programDir) {
  // Collecting puts its own "/" between folder and name, so a trailing one is taken off.
  auto dir = [&](int kind) { return StripTrailingBackslash(dirs[static_cast<size_t>(kind)]); };
  return {
      {"Database", 10, DirKindKey(dkZyl2), dir(dkZyl2), {"*.idx", "*.dat", "*.blb"}, false},
      {"Overzichten los van projecten",
       10,
       DirKindKey(dkOverzichten),
       dir(dkOverzichten),
       {"*.rtf"},
       true},
      {"Instellingen in de programmamap", 5, "progDir", StripTrailingBackslash(programDir),
       ProgramDataFiles(), false},
      {"Adresgegevens van de gebruiker",
       5,
       DirKindKey(dkUserInfo),
       dir(dkUserInfo),
       {"userdata.ini"},
       false},
      {"Scherminstellingen",
       2,
       DirKindKey(dkUserSettings),
       dir(dkUserSettings),
       {"palentor.dat"},
       false},
      {"Gegevens Palentor",
       3,
       DirKindKey(dkZylSoftware),
       dir(dkZylSoftware),
       {"palentor.zys"},
       false},
      {"Documenten van projecten, prints",
       65,
       DirKindKey(dkProjectDocs),
       dir(dkProjectDocs),
       {"*.*"},
       true},
  };
}

// An index past the end gives the sum of all weights, which TotalWeight relies on.
int WeightBefore(const std::vector<TBackupTask>& tasks, size_t index) {
  int sum = 0;
  for (size_t i = 0; i < index && i < tasks.size(); ++i)
    sum += tasks[i].weight;
  return sum;
}

int TotalWeight(const std::vector<TBackupTask>& tasks) {
  return WeightBefore(tasks, tasks.size());
}

// Multiplies before dividing, in whole numbers rounded down: task 2 at 50 percent gives 10 + 10 +
// 5 * 50 / 100 = 22. An index outside the list raises std::out_of_range.
int RunPercent(const std::vector<TBackupTask>& tasks, size_t index, int percent) {
  const int value = WeightBefore(tasks, index) + tasks.at(index).weight * percent / 100;
  return std::clamp(value, 0, 100);
}

// Adds to files without clearing it. The task's own folder may be a link, since O_NOFOLLOW is used
// only below it. A missing folder is an error, not an empty task, and so stops MakeBackup.
bool CollectTaskFiles(const TBackupTask& task, std::vector<TBackupFile>& files,
                      std::string& error) {
  int fd = ::open(task.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "Kan map " + task.folder + " niet lezen";
    return false;
  }
  bool ok = CollectBelow(fd, task.folder, "", task, files, error);
  ::close(fd);
  return ok;
}

std::string MakeBackup(const std::vector<TBackupTask>& tasks, const std::string& archive,
                       const std::function<bool(size_t task, int percent)>& onProgress,
                       std::vector<std::string>& log) {
  std::vector<zipArchive::SourceFile> sources;
  // taskOf gives the task of each source, firstOf the index of each task's first source. A task
  // without files gets the same first index as the task after it.
  std::vector<size_t> taskOf, firstOf;
  std::string error;
  for (size_t t = 0; t < tasks.size(); ++t) {
    std::vector<TBackupFile> files;
    if (!CollectTaskFiles(tasks[t], files, error)) return error;
    firstOf.push_back(sources.size());
    for (const TBackupFile& f : files) {
      sources.push_back({f.source, f.entry});
      taskOf.push_back(t);
    }
  }
  zipArchive::WriteOptions options;
  options.level = 1;
  // These formats are compressed already, so packing them again would cost time and gain next to
  // nothing.
  options.storeOnlyMasks = {"*.zip", "*.jpeg", "*.jpg", "*.mp3", "*.png", "*.gif", "*.avi"};
  const bool written =
      zipArchive::WriteFilesVerified(sources, archive, options, error, [&](size_t index) {
        const size_t task = taskOf[index];
        const size_t first = firstOf[task];
        const size_t count =
            (task + 1 < firstOf.size() ? firstOf[task + 1] : sources.size()) - first;
        log.push_back(sources[index].path);
        // Counts the files before this one: the third of four gives 2 * 100 / 4 = 50. It never
        // reaches 100 here, which is why the call after writing reports that.
        const int percent = static_cast<int>((index - first) * 100 / std::max<size_t>(count, 1));
        return !onProgress || onProgress(task, percent);
      });
  if (!written) return error;
  // The answer is ignored, as the archive is already in place and there is nothing left to cancel.
  if (onProgress && !tasks.empty()) onProgress(tasks.size() - 1, 100);
  log.push_back("");
  log.push_back("Backup opgeslagen als " + archive);
  log.push_back("");
  return {};
}

std::string RestoreFromZip(const std::string& archive, const std::string& programDir,
                           const std::vector<TdirKindInfo>& kinds, std::vector<std::string>& log) {
  auto isDataFile = [](const std::string& name) {
    // begin and end belong to the same vector only because ProgramDataFiles answers a reference to
    // one static list.
    return std::any_of(ProgramDataFiles().begin(), ProgramDataFiles().end(),
                       [&](const std::string& file) { return MatchesNoCase(file, name); });
  };
  // All parts in one unpack: the archive is checked whole and everything is
  // staged before the first file is replaced, so a refused or damaged
  // archive leaves the program folder and every kind's folder as they were.
  std::vector<zipArchive::UnzipPart> parts;
  // The log lines are written while the parts are put together, before anything is unpacked, so
  // they also appear when the restore fails.
  log.push_back("Terug zetten van progDir");
  parts.push_back({"progDir", false, isDataFile, StripTrailingBackslash(programDir)});
  // Every kind passed in is restored; restoreChecked is not looked at, so the caller has to leave
  // out the kinds that are not wanted.
  for (const TdirKindInfo& kind : kinds) {
    const std::string key = DirKindKey(kind.kind);
    log.push_back("Terug zetten van " + key + "/");
    parts.push_back({key, kind.recurse, {}, StripTrailingBackslash(kind.folder)});
  }
  std::string error;
  zipArchive::UnzipParts(archive, parts, error);
  return error;
}

// The program folder is not among these, since RestoreFromZip adds it by itself. The weights
// therefore add up to 95; the other 5 belong to the program folder's task in BackupTasks.
std::vector<TdirKindInfo> RestorableKinds(const TDirArray& dirs) {
  auto info = [&](int kind, int weight, bool recurse, const char* caption) {
    TdirKindInfo i;
    i.kind = kind;
    i.weight = weight;
    i.recurse = recurse;
    i.caption = caption;
    i.folder = dirs[static_cast<size_t>(kind)];
    return i;
  };
  return {info(dkZyl2, 10, false, "Database"),
          info(dkOverzichten, 10, false, "Overzichten los van projecten"),
          info(dkUserInfo, 5, false, "Adresgegevens van de gebruiker"),
          info(dkUserSettings, 2, false, "Scherminstellingen"),
          info(dkZylSoftware, 3, false, "Gegevens Palentor"),
          info(dkProjectDocs, 65, true, "Documenten van projecten, prints")};
}

// One list for both directions: a name added here is backed up and put back. It is made at the
// first call and lives until the program ends, so the reference stays valid.
const std::vector<std::string>& ProgramDataFiles() {
  static const std::vector<std::string> files = {"palentor.dat", "ZylBackup.ini", "zylDirs.ini"};
  return files;
}

}  // namespace backup
