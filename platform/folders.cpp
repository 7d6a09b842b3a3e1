// XDG folders and the Linux stand-ins for the Windows special folders.
#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace platform {
namespace {

// Answers folder paths from environment variables, with fixed or computed fallbacks when a
// variable is unset or not absolute. Env turns an unset variable into an empty string, so callers
// treat unset and empty alike. HomeDir is the base for the XDG folders and for "$HOME" in the
// desktop's user-dirs.dirs, and SpecialFolderPath maps Windows numbers onto these functions.
// PrivateRuntimeDir goes further: it checks ownership and mode, and may create folders.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string StripTrailingSlashes(std::string path) {
  // The size test keeps the root folder "/" from becoming empty.
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

// An XDG variable counts only when it holds an absolute path; a relative one
// must be ignored (it would depend on the current directory).
std::string XdgOr(const char* name, const char* fallbackBelowHome) {
  std::string v = Env(name);
  if (!v.empty() && v[0] == '/') return StripTrailingSlashes(v);
  return StripTrailingSlashes(HomeDir() + "/" + fallbackBelowHome);
}

// Reads KEY="value" from user-dirs.dirs; "$HOME" at the start of a value
// stands for the home folder. Anything else that is not absolute is ignored.
std::string ReadUserDirsEntry(std::string_view key) {
  std::ifstream in(ConfigHome() + "/user-dirs.dirs");
  const std::string wanted = "XDG_" + std::string(key) + "_DIR";
  std::string line;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    size_t eq = line.find('=', start);
    // The whole text between the indent and "=" must equal the key, so a blank before "=" makes
    // the line not match.
    if (eq == std::string::npos || line.compare(start, eq - start, wanted) != 0) continue;
    std::string value = line.substr(eq + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) {
      std::string rest = value.substr(5);
      // "$HOME" alone is the home folder and "$HOME/Music" lies below it, but "$HOMEX/Music" names
      // another variable and is skipped. The search then goes on, so the first usable entry wins.
      if (!rest.empty() && rest[0] != '/') continue;
      return StripTrailingSlashes(HomeDir() + rest);
    }
    if (!value.empty() && value[0] == '/') return StripTrailingSlashes(value);
  }
  return {};
}

bool EnsurePrivateDir(const std::string& path) {
  // A folder that already exists is accepted only for the moment: IsPrivateDir decides for old and
  // new alike.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsPrivateDir(path);
}

}  // namespace

std::string HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty() && home[0] == '/') return StripTrailingSlashes(home);
  // Reached when HOME is unset, empty or relative. The path is copied at once, as getpwuid's
  // result lies in storage that later calls may overwrite.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return StripTrailingSlashes(pw->pw_dir);
  return "/";
}

std::string ConfigHome() {
  return XdgOr("XDG_CONFIG_HOME", ".config");
}
std::string DataHome() {
  return XdgOr("XDG_DATA_HOME", ".local/share");
}
std::string CacheHome() {
  return XdgOr("XDG_CACHE_HOME", ".cache");
}

std::string TempDir() {
  std::string t = Env("TMPDIR");
  if (!t.empty() && t[0] == '/') return StripTrailingSlashes(t);
  return "/tmp";
}

std::vector<std::string> DataDirs() {
  std::vector<std::string> dirs;
  std::string all = Env("XDG_DATA_DIRS");
  size_t pos = 0;
  // Splits at colons and drops empty and relative parts: "/a::b:/c/" gives "/a" and "/c".
  while (pos <= all.size() && !all.empty()) {
    size_t colon = all.find(':', pos);
    std::string part =
        all.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
    if (!part.empty() && part[0] == '/') dirs.push_back(StripTrailingSlashes(part));
    if (colon == std::string::npos) break;
    pos = colon + 1;
  }
  // The list is therefore never empty, which SpecialFolderPath relies on when it takes front().
  if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
  return dirs;
}

std::string UserDir(std::string_view key) {
  std::string dir = ReadUserDirsEntry(key);
  return dir.empty() ? HomeDir() : dir;
}

bool IsPrivateDir(const std::string& path) {
  struct stat st {};
  // lstat looks at a link itself rather than its target, so a link to a private folder fails the
  // directory test below.
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
  // Any group or other bit refuses the folder: 0700 & 077 is 0, but 0750 & 077 leaves 050.
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string PrivateRuntimeDir() {
  // Another user must never be able to create or hold our locks, so only a
  // folder that is provably ours serves; /tmp is never used.
  std::string xdg = Env("XDG_RUNTIME_DIR");
  // The slashes must go before the check: with a trailing slash lstat would follow a link and
  // report the folder behind it.
  if (!xdg.empty() && xdg[0] == '/' && IsPrivateDir(StripTrailingSlashes(xdg)))
    return StripTrailingSlashes(xdg);
  std::string run = "/run/user/" + std::to_string(::getuid());
  if (IsPrivateDir(run)) return run;
  std::string cache = CacheHome();
  ::mkdir(cache.c_str(), 0700);  // the usual mode of a fresh ~/.cache
  std::string own = cache + "/palentor-runtime";
  // The result of making the cache folder was ignored; if that folder is missing, this call fails
  // and the answer is empty.
  if (EnsurePrivateDir(own)) return own;
  return {};
}

std::string SpecialFolderPath(int csidl) {
  // Only the low byte selects: 0x801A, the create flag with 26, gives 26 and so the config home.
  switch (csidl & 0xFF) {
    case kCsidlDesktop:
      return UserDir("DESKTOP");
    case kCsidlPersonal:
      return UserDir("DOCUMENTS");
    case kCsidlMyMusic:
      return UserDir("MUSIC");
    case kCsidlMyPictures:
      return UserDir("PICTURES");
    case kCsidlCommonDocuments:
      return UserDir("PUBLICSHARE");
    case kCsidlAppData:
      return ConfigHome();
    case kCsidlLocalAppData:
      return DataHome();
    case kCsidlInternetCache:
      return CacheHome();
    case kCsidlCommonAppData:
      return DataDirs().front();
    case kCsidlProgramFiles:
      return "/opt";
    default:
      return {};
  }
}

std::string ProgramDir() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  // readlink writes no terminating zero, so the length has to come from n.
  std::string exe(buf, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : exe.substr(0, slash);
}

}  // namespace platform
