// The user's and the system's folders on Linux: the XDG base directories, the
// desktop's user folders and the nearest equivalents of the Windows special
// folders that directory tables may name. Every value is read from the
// environment at the time of the call; paths come without a trailing "/".
// Thread-safety: the functions only read; they are safe as long as nobody
// changes the environment meanwhile.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string HomeDir();     // $HOME, else the password database, else "/"
std::string ConfigHome();  // $XDG_CONFIG_HOME when absolute, else ~/.config
std::string DataHome();    // $XDG_DATA_HOME when absolute, else ~/.local/share
std::string CacheHome();   // $XDG_CACHE_HOME when absolute, else ~/.cache
std::string TempDir();     // $TMPDIR when absolute, else /tmp
// $XDG_DATA_DIRS (absolute entries only), else /usr/local/share and /usr/share.
std::vector<std::string> DataDirs();

// A folder of the desktop's user-dirs.dirs ("DOCUMENTS", "MUSIC", "PICTURES",
// "DESKTOP", "PUBLICSHARE", ...); the home folder when the file does not name it.
std::string UserDir(std::string_view key);

// A folder only this user can reach, for locks and other run-time files:
// $XDG_RUNTIME_DIR or /run/user/<uid> when owned by the user and closed to
// others (mode 0700), else <cache home>/palentor-runtime, created with mode
// 0700. Empty when none of these can be had.
std::string PrivateRuntimeDir();

// True when path is a directory owned by the current user that no other user
// can write to or list (no group or other permission bits), and no symlink.
bool IsPrivateDir(const std::string& path);

// Windows special-folder numbers (CSIDL) that the system's directory tables use.
enum SpecialFolder : int {
  kCsidlDesktop = 0,
  kCsidlPersonal = 5,
  kCsidlMyMusic = 13,
  kCsidlAppData = 26,
  kCsidlLocalAppData = 28,
  kCsidlInternetCache = 32,
  kCsidlCookies = 33,
  kCsidlHistory = 34,
  kCsidlCommonAppData = 35,
  kCsidlWindows = 36,
  kCsidlSystem = 37,
  kCsidlProgramFiles = 38,
  kCsidlMyPictures = 39,
  kCsidlProgramFilesCommon = 43,
  kCsidlCommonDocuments = 46,
  kCsidlCommonAdminTools = 47,
  kCsidlAdminTools = 48,
  kCsidlResources = 56,
  kCsidlResourcesLocalized = 57,
  kCsidlFlagCreate = 0x8000,
};

// The Linux folder that stands for a special folder: PERSONAL the documents
// folder, APPDATA the config home, LOCAL_APPDATA the data home, INTERNET_CACHE
// the cache home, COMMON_APPDATA the first system data folder, PROGRAM_FILES
// /opt, MYMUSIC, MYPICTURES, COMMON_DOCUMENTS and the desktop the user's
// folders. Flag bits (0xFF00) are ignored, as the Windows lookup does. Empty
// for a folder without a Linux equivalent (Windows, system, cookies, history,
// admin tools, resources) and for unknown numbers.
std::string SpecialFolderPath(int csidl);

// The folder that holds the running program (from /proc/self/exe); empty when
// it cannot be read.
std::string ProgramDir();

}  // namespace platform
