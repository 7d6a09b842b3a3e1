// System facts from uname, os-release, gethostname and statfs.
#include "platform/osInfo.h"

#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

#ifndef ZYL_PROGRAM_VERSION
// Stands in only when the build does not define the version itself, so that ProgramVersion still
// has four parts.
#define ZYL_PROGRAM_VERSION "0.0.0.0"
#endif

namespace platform {
namespace {

// os-release values are shell-like: a value in double or single quotes, with
// backslash escapes inside double quotes.
std::string UnquoteOsReleaseValue(const std::string& raw) {
  std::string out;
  // At least two characters are needed, so a lone quote is not taken as both the opening and the
  // closing one.
  if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
    char q = raw.front();
    for (size_t i = 1; i + 1 < raw.size(); ++i) {
      // The bound leaves the closing quote out of the escape: in "a\" (four characters) the
      // backslash at index 2 fails 2 + 2 < 4 and is kept as it stands.
      if (q == '"' && raw[i] == '\\' && i + 2 < raw.size()) ++i;
      out += raw[i];
    }
  } else {
    out = raw;
  }
  std::string clean;
  // The cast keeps UTF-8 bytes from 0x80 up, which would be negative where char is signed and be
  // dropped as control characters.
  for (char c : out)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) clean += c;
  return clean;
}

utsname Uname() {
  // Zeroed first, so a failing uname leaves empty strings rather than undefined bytes.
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
    // Trimming comes before unquoting, which looks for the closing quote in the last place; '\r'
    // covers files with CRLF line ends.
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
      value.pop_back();
    // A key that occurs twice keeps its last value.
    fields[line.substr(0, eq)] = UnquoteOsReleaseValue(value);
  }
  return fields;
}

std::string SystemNameFrom(const std::string& osReleasePath) {
  auto f = ReadOsRelease(osReleasePath);
  // Indexing a missing key adds an empty string to this local map, so missing and empty fields
  // fall through alike.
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
  // The last byte stays zero, so the name is terminated even if it fills the rest.
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
}

std::string ProgramVersion() {
  return ZYL_PROGRAM_VERSION;
}

namespace {

struct KnownFileSystem {
  uint32_t magic;
  const char* name;
  bool network;
};

// The file systems a report names, and the ones that lie on another machine
// (or in a user-space driver, which may) for the start-up's path check.
constexpr KnownFileSystem kFileSystems[] = {
    {0xEF53u, "ext2/ext3/ext4", false},
    {0x9123683Eu, "btrfs", false},
    {0x58465342u, "xfs", false},
    {0xF2F52010u, "f2fs", false},
    {0x2FC12FC1u, "zfs", false},
    {0x01021994u, "tmpfs", false},
    {0x794C7630u, "overlay", false},
    {0x4D44u, "vfat", false},
    {0x2011BAB0u, "exfat", false},
    {0x5346544Eu, "ntfs", false},
    {0x6969u, "nfs", true},
    {0x517Bu, "smb", true},
    {0xFF534D42u, "cifs", true},
    {0xFE534D42u, "smb2", true},
    {0x5346414Fu, "afs", true},
    {0x73757245u, "coda", true},
    {0x564Cu, "ncp", true},
    {0x01021997u, "9p", true},
    {0x00C36400u, "ceph", true},
    {0x65735546u, "fuse", true},
};

}  // namespace

FileSystemFacts FileSystemOf(const std::string& path) {
  FileSystemFacts facts;
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) != 0) return facts;
  facts.known = true;
  // Cut to 32 bits to match the table: a signed f_type could otherwise sign-extend values such as
  // 0xFF534D42.
  const auto magic = static_cast<uint32_t>(fs.f_type);
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X", magic);
  // The hex form stands unless the table below has a name for the number.
  facts.type = hex;
  for (const KnownFileSystem& k : kFileSystems) {
    if (k.magic == magic) {
      facts.type = k.name;
      facts.network = k.network;
    }
  }
  // Both factors are widened before multiplying: 2^20 blocks of 4096 bytes make 2^32, too much for
  // 32 bits.
  facts.freeBytes = static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_bsize);
  facts.totalBytes = static_cast<uint64_t>(fs.f_blocks) * static_cast<uint64_t>(fs.f_bsize);
  return facts;
}

bool IsNetworkPath(const std::string& path) {
  return FileSystemOf(path).network;
}

}  // namespace platform
