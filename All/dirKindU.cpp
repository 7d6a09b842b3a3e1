// Directory kinds, their defaults and the reader of the directory table.
#include "All/dirKindU.h"

#include <filesystem>

#include "All/dirMacroU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "platform/folderRights.h"
#include "platform/folders.h"

namespace fs = std::filesystem;

// Works out the folder of each directory kind. LoadDirs starts with the defaults, lets usable
// entries of the ini file replace them, creates missing folders of the user and ends with a
// separator after each path. CheckDirs can then report what is still empty or not found. The loops
// run over this list, so a kind left out of it is not read, created or checked.
const std::array<int, 13> kDirKinds = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

namespace {

// Passed as the default when reading, so that a key that is absent can be told from one with an
// empty value.
const char* const kMissingKeyMark = "$%#^";
const char* const kAppFolder = "Palentor";

struct KindDef {
  const char* key;
  const char* caption;
};

const KindDef* FindKind(int kind) {
  // The position in the table is the kind number. The empty rows at 0 and 3 hold their places;
  // removing one would shift the kinds after it.
  static const KindDef defs[15] = {
      {nullptr, nullptr},
      {"userSettings", "gebruikerinstellingen"},
      {"userInfo", "naam, adres ... van de gebruiker"},
      {nullptr, nullptr},
      {"zyl1", "programma data"},
      {"zyl2", "gebruiker data"},
      {"projectDocs", "documenten"},
      {"overzichten", "overzichten"},
      {"temp", "tijdelijke map"},
      {"backup", "backup bestanden"},
      {"backupIni", "instellingen backup"},
      {"ZylSoftware", "Informatie over ZylSoftware"},
      {"updates", "updates"},
      {"updateHistory", "historie van de uitgevoerde updates"},
      {"help", "help"},
  };
  if (kind < 0 || kind >= 15 || !defs[kind].key) return nullptr;
  return &defs[kind];
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool IsBelow(const std::string& path, const std::string& folder) {
  // The separator at the end keeps "/home/u/data2" from counting as below "/home/u/data". This is
  // a plain text comparison.
  std::string base = AddTrailingBackslash(folder);
  return path.compare(0, base.size(), base) == 0;
}

}  // namespace

std::string DirKindKey(int kind) {
  const KindDef* d = FindKind(kind);
  return d ? d->key : "";
}

std::string DirKindCaption(int kind) {
  const KindDef* d = FindKind(kind);
  return d ? d->caption : LowerFirst("Onbekend");
}

void DefaultDirs(const std::string& installFolder, TDirArray& dirs) {
  const std::string install = AddTrailingBackslash(installFolder);
  const std::string settings = platform::ConfigHome() + "/" + kAppFolder;
  const std::string data = platform::DataHome() + "/" + kAppFolder;
  // Kinds without a default stay empty instead of keeping an earlier value.
  dirs = {};
  dirs[dkUserSettings] = settings;
  dirs[dkUserInfo] = settings;
  dirs[dkZyl1] = install + "data/zyl1";
  dirs[dkZyl2] = data + "/data/zyl2";
  dirs[dkProjectDocs] = data + "/projecten";
  dirs[dkOverzichten] = data + "/overzichten";
  dirs[dkTemp] = platform::TempDir();
  dirs[dkBackup] = data + "/backup";
  dirs[dkBackupIni] = settings;
  dirs[dkZylSoftware] = install + "bin";
  dirs[dkUpdates] = data + "/updates";
  dirs[dkUpdateHistory] = settings;
  dirs[dkHelp] = install + "help";
}

std::string DirsIniFileName(const std::string& installFolder) {
  return AddTrailingBackslash(installFolder) + "bin/zylDirs.ini";
}

void CreateMissingUserDirs(const TDirArray& dirs) {
  const std::string config = platform::ConfigHome(), data = platform::DataHome();
  for (int kind : kDirKinds) {
    const std::string& dir = dirs[kind];
    // Folders are made only below the user's own config and data homes. Those of the installation
    // are left alone, and CheckDirs reports them when they are missing.
    if (dir.empty() || !(IsBelow(dir, config) || IsBelow(dir, data))) continue;
    std::error_code ec;
    platform::MakeFolders(dir, ec);  // a failure shows up in CheckDirs
  }
}

void ReadDirFromIni(const TIniFile& ini, int kind, std::string& message, std::string& folder) {
  folder.clear();
  message.clear();
  const std::string key = DirKindKey(kind);
  // The caller tells three outcomes apart: both texts empty means no entry, a message means an
  // unusable entry, and a folder means one to use.
  if (key.empty()) return;
  const std::string value = ini.ReadString("dirs", key, kMissingKeyMark);
  if (value == kMissingKeyMark) return;
  const std::string iniName = ini.FileName().string();
  ExpandDirMacro(value, iniName, message, folder);
  // The expansion may have left part of a path, so the folder is emptied to keep it from being
  // used.
  if (!message.empty()) {
    folder.clear();
    return;
  }
  folder = AddTrailingBackslash(folder);
  if (!DirectoryExists(folder)) {
    message = Format("Kan directory (voor %s) %s niet vinden (Vermelding in %s).",
                     DirKindCaption(kind), folder, iniName);
    folder.clear();
  }
}

void ReadDirsFromIni(const TIniFile& ini, TDirArray& dirs, std::string& messages) {
  messages.clear();
  for (int kind : kDirKinds) {
    std::string message, folder;
    try {
      ReadDirFromIni(ini, kind, message, folder);
    } catch (const std::exception& e) {
      // An exception ends the reading and its text replaces the messages collected so far. Folders
      // already taken over stay in dirs.
      messages = e.what();
      return;
    }
    if (!message.empty()) {
      // With a message, dirs is not touched, so this kind keeps its default.
      messages = ConcatLines(messages, message);
    } else if (!folder.empty()) {
      dirs[kind] = folder;
    }
  }
}

void LoadDirs(const std::string& iniFileName, TDirArray& dirs, std::string& messages) {
  dirs = {};
  messages.clear();
  std::error_code ec;
  const fs::path ini = fs::absolute(iniFileName, ec);
  // The ini file stands in the bin folder of the installation, so two steps up give the install
  // folder: /opt/p/bin/zylDirs.ini gives /opt/p.
  DefaultDirs(ini.parent_path().parent_path().string(), dirs);
  // Without an ini file the defaults stand and no message is given.
  if (fs::exists(ini, ec)) {
    try {
      TIniFile table(ini);
      ReadDirsFromIni(table, dirs, messages);
    } catch (const std::exception& e) {
      messages = e.what();  // an unreadable table: every kind keeps its default
    }
  }
  // Done after the ini file is read, so a default folder that was replaced is not created
  // needlessly.
  CreateMissingUserDirs(dirs);
  AddBackslashes(dirs);
}

void CheckDirs(const TDirArray& dirs, std::string& messages) {
  messages.clear();
  for (int kind : kDirKinds) {
    const std::string& dir = dirs[kind];
    if (dir.empty())
      messages += Format("De directory voor %s is niet geïntialiseerd", DirKindCaption(kind));
    else if (!DirectoryExists(dir))
      messages += Format("Kan directory %s (voor %s) niet vinden", dir, DirKindCaption(kind));
    else
      continue;
    // Reached only after a message, since a folder that exists continues with the next kind.
    messages += LineBreak;
  }
}

void AddBackslashes(TDirArray& dirs) {
  for (int kind : kDirKinds)
    dirs[kind] = AddTrailingBackslash(dirs[kind]);
}
