// System facts from uname, os-release, gethostname and statfs.
#include "platform/osInfo.h"

#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

#ifndef ZYL_PROGRAM_VERSION
#define ZYL_PROGRAM_VERSION "0.0.0.0"
#endif

namespace platform {
namespace {

// os-release values are shell-like: a value in double or single quotes, with
// backslash escapes inside double quotes.
std::string UnquoteOsReleaseValue(const std::string& raw) {
  std::string out;
  if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
    char q = raw.front();
    for (size_t i = 1; i + 1 < raw.size(); ++i) {
      if (q == '"' && raw[i] == '\\' && i + 2 < raw.size()) ++i;
      out += raw[i];
    }
  } else {
    out = raw;
  }
  std::string clean;
  for (char c : out)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) clean += c;
  return clean;
}

utsname Uname() {
  utsname u{};
  ::uname(&u);
  return u;
}

}  // namespace

std::map<std::string, std::string> ReadOsRelease(const std::string& path) {
  std::map<std::string, std::string> fields;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    std::string value = line.substr(eq + 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
      value.pop_back();
    fields[line.substr(0, eq)] = UnquoteOsReleaseValue(value);
  }
  return fields;
}

std::string SystemNameFrom(const std::string& osReleasePath) {
  auto f = ReadOsRelease(osReleasePath);
  if (!f["PRETTY_NAME"].empty()) return f["PRETTY_NAME"];
  if (!f["NAME"].empty()) return f["VERSION"].empty() ? f["NAME"] : f["NAME"] + " " + f["VERSION"];
  return KernelName() + " " + KernelRelease();
}

std::string SystemName() {
  std::ifstream probe("/etc/os-release");
  return SystemNameFrom(probe ? "/etc/os-release" : "/usr/lib/os-release");
}

std::string KernelName() {
  return Uname().sysname;
}
std::string KernelRelease() {
  return Uname().release;
}

std::string ComputerName() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
}

std::string ProgramVersion() {
  return ZYL_PROGRAM_VERSION;
}

bool IsNetworkPath(const std::string& path) {
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) != 0) return false;
  switch (static_cast<uint32_t>(fs.f_type)) {
    case 0x6969u:      // NFS
    case 0x517Bu:      // SMB
    case 0xFF534D42u:  // CIFS
    case 0xFE534D42u:  // SMB2
    case 0x5346414Fu:  // AFS
    case 0x73757245u:  // Coda
    case 0x564Cu:      // NCP
    case 0x01021997u:  // 9P
    case 0x00C36400u:  // Ceph
    case 0x65735546u:  // FUSE
      return true;
    default:
      return false;
  }
}

}  // namespace platform
