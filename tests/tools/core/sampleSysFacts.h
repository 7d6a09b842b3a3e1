// The facts of a made-up machine that the system report's tests share.
#pragma once

#include "tools/core/sysInfoReport.h"

inline sysinfo::TSysFacts SampleFacts() {
  sysinfo::TSysFacts f;
  f.programPath = "/home/jan/.local/share/Palentor/bin/ZylSysInfo";
  f.systemName = "Debian GNU/Linux 12 (bookworm)";
  f.kernel = "Linux 6.1.0-18-amd64";
  f.fileSystem = "ext2/ext3/ext4";
  f.freeBytes = (uint64_t{12} << 30) + (uint64_t{3} << 30) / 10 + 1;
  f.screenWidth = 1024;
  f.screenHeight = 768;
  f.colourDepth = 24;
  return f;
}
