// What the crash harnesses share: the number of kills and the seed of a run
// (KLUIS_CRASH_KILLS, 50 by default, 1000 for a long local run;
// KLUIS_CRASH_SEED, printed), the child's report lines over its channel, and
// the difference of two sorted row lists for a failure message.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "common/childProcess.h"
#include "kluis/kluisSession.h"

inline int CrashKills() {
  const char* v = std::getenv("KLUIS_CRASH_KILLS");
  const int n = v != nullptr ? std::atoi(v) : 0;
  return n > 0 ? n : 50;
}

inline uint64_t CrashSeed() {
  const char* v = std::getenv("KLUIS_CRASH_SEED");
  if (v != nullptr && *v != 0) return std::strtoull(v, nullptr, 10);
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// A writer's caches so small that records, blocks and index pages are
// written for room in the middle of its work.
inline void UseSmallCaches(TDataSession& session) {
  session.RecordBufferMemory = 600;
  session.BlobBufferMemory = 640;
  session.IndexBufferMemory = 8192;
  session.FilePageMemory = 64 << 10;
}

inline void CrashSendLine(TChildChannel& ch, const std::string& line) {
  for (char c : line)
    ch.Send(c);
  ch.Send('\n');
}

// The next line the child reported; false when it is gone.
inline bool CrashReceiveLine(TChildProcess& child, std::string& line) {
  line.clear();
  for (char ch; (ch = child.Receive()) != 0;) {
    if (ch == '\n') return true;
    line += ch;
  }
  return false;
}

// What got has that expected lacks (+) and what it lacks (-); both sorted.
// Rows are shown cut to their first 60 bytes, with their length.
inline std::string CrashDifference(const std::vector<std::string>& got,
                                   const std::vector<std::string>& expected) {
  std::string out;
  const auto shown = [](const std::string& r) { return r.substr(0, 60); };
  std::vector<std::string> extra, missing;
  std::set_difference(got.begin(), got.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  std::set_difference(expected.begin(), expected.end(), got.begin(), got.end(),
                      std::back_inserter(missing));
  for (const std::string& r : extra) {
    out += " +" + shown(r) + "(" + std::to_string(r.size()) + ")";
    for (unsigned char ch : shown(r))
      if (ch < 32 || ch > 126) out += "[" + std::to_string(ch) + "]";
  }
  for (const std::string& r : missing)
    out += " -" + shown(r) + "(" + std::to_string(r.size()) + ")";
  return out;
}
