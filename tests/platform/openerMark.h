// The desktop's opener replaced, for one test, by a script that only writes
// down what it was asked to open; the former opener is back afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/process.h"

class TOpenerMark {
 public:
  // The script and its mark are made in folder.
  explicit TOpenerMark(const std::string& folder) : mark_(folder + "/geopend") {
    platform::OpenerSettings opener;
    opener.program = folder + "/opener.sh";
    std::ofstream(opener.program) << "#!/bin/sh\necho \"$1\" > " + mark_ + "\n";
    std::filesystem::permissions(opener.program, std::filesystem::perms::owner_all);
    previous_ = platform::Opener();
    platform::SetOpener(opener);
  }
  ~TOpenerMark() { platform::SetOpener(previous_); }
  TOpenerMark(const TOpenerMark&) = delete;
  TOpenerMark& operator=(const TOpenerMark&) = delete;

  // What was opened last; empty when nothing was.
  std::string Opened() const {
    std::ifstream in(mark_);
    std::string line;
    std::getline(in, line);
    return line;
  }

 private:
  std::string mark_;
  platform::OpenerSettings previous_;
};
