// Facts about the system for the tools, the update check and the start-up:
// system name and version, computer name, the program's own version and
// whether a path lies on a network file system.
// Thread-safety: every function only reads and may be called from any thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace platform {

// The fields of an os-release file (KEY=value, values optionally quoted with
// shell escapes); control characters are dropped from the values. Empty when
// the file cannot be read.
std::map<std::string, std::string> ReadOsRelease(const std::string& path);

// The system's own name and version, e.g. "Debian GNU/Linux 12 (bookworm)":
// PRETTY_NAME of /etc/os-release (else /usr/lib/os-release), else NAME and
// VERSION, else the kernel's name and release.
std::string SystemName();
std::string SystemNameFrom(const std::string& osReleasePath);

std::string KernelName();     // uname: e.g. "Linux"
std::string KernelRelease();  // uname: e.g. "6.1.0-18-amd64"
std::string ComputerName();   // the host name

// The program's version, compiled in from the build's project version, in
// four parts ("1.0.0.0").
std::string ProgramVersion();

// The file system a path lies on: its type's name (the magic number in hex
// when unknown), whether it is a network or FUSE file system, and its free
// (for unprivileged users) and total bytes. known is false when statfs fails.
struct FileSystemFacts {
  bool known = false;
  std::string type;
  bool network = false;
  uint64_t freeBytes = 0;
  uint64_t totalBytes = 0;
};
FileSystemFacts FileSystemOf(const std::string& path);

// True when path lies on a network file system (NFS, SMB/CIFS, AFS, Coda,
// 9P, Ceph) or a FUSE mount; false for a local one and when unknown.
bool IsNetworkPath(const std::string& path);

}  // namespace platform
