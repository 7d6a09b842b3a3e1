// Directory kinds: every folder the system uses is a numbered kind with a
// default, which the directory table zylDirs.ini (section "dirs", one key per
// kind, values absolute or starting with one folder macro) may move.
//
// Defaults on Linux: what the program delivers stays below the installation
// folder (the program catalogue data/zyl1, the maker's information in bin,
// help); everything the user writes goes to the user's own folders, so a
// read-only installation works: settings (kinds 1, 2, 10, 13) in
// <config home>/Palentor, data (kinds 5, 6, 7, 9, 12) below
// <data home>/Palentor, temporary files in the system's temporary folder.
// Paths use "/"; folders in a table end in "/" after AddBackslashes.
// Thread-safety: free functions without state.
#pragma once

#include <array>
#include <string>

#include "platform/iniFile.h"

enum TDirKind : int {
  dkUserSettings = 1,
  dkUserInfo = 2,
  dkZyl1 = 4,
  dkZyl2 = 5,
  dkProjectDocs = 6,
  dkOverzichten = 7,
  dkTemp = 8,
  dkBackup = 9,
  dkBackupIni = 10,
  dkZylSoftware = 11,
  dkUpdates = 12,
  dkUpdateHistory = 13,
  dkHelp = 14,
};

// The directory table in memory, indexed by kind (entries 0 and 3 unused).
using TDirArray = std::array<std::string, 15>;

// The kinds of the table, in the order of their numbers.
extern const std::array<int, 13> kDirKinds;

std::string DirKindKey(int kind);      // empty for an unknown kind
std::string DirKindCaption(int kind);  // "onbekend" for an unknown kind

// Every kind's default folder, without a trailing separator.
void DefaultDirs(const std::string& installFolder, TDirArray& dirs);
// The installation folder with a trailing separator and "bin/zylDirs.ini".
std::string DirsIniFileName(const std::string& installFolder);

// Creates the folders of the table that lie in the user's own config or data
// home and do not exist yet (never folders elsewhere).
void CreateMissingUserDirs(const TDirArray& dirs);

// The defaults below the folder above the table file's folder, overridden by
// the table when it exists, user folders created, a trailing separator on
// every folder. Problems come back as text (lines), never as an exception.
void LoadDirs(const std::string& iniFileName, TDirArray& dirs, std::string& messages);
// Reads the kinds from the table; a kind with a problem keeps its folder and
// adds a message. An exception while reading ends the reading: its message
// alone becomes the messages.
void ReadDirsFromIni(const TIniFile& ini, TDirArray& dirs, std::string& messages);
// One kind's folder from the table (ending in "/"), or a message; nothing when
// the table does not name the kind. An unknown macro raises XMLException.
void ReadDirFromIni(const TIniFile& ini, int kind, std::string& message, std::string& folder);
// A message line per kind whose folder is missing or not set.
void CheckDirs(const TDirArray& dirs, std::string& messages);
// A trailing separator on every kind's folder.
void AddBackslashes(TDirArray& dirs);
