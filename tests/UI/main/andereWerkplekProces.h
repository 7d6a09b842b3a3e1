// The other workstation of the two-workstation tests: the helper program
// andereWerkplek (its commands at the top of andereWerkplek.cpp) in a
// process of its own on the test's data folder. The including source
// defines ZYL_ANDERE_WERKPLEK, the helper's path.
#pragma once

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "common/childProcess.h"

// The other workstation's process, run to its end or (for the lock) held
// until Wacht ends its input.
class TAndereWerkplek {
 public:
  // Runs one command to its end; its exit code.
  static int Doe(const std::vector<std::string>& args) {
    TAndereWerkplek plek(args);
    return plek.Wacht();
  }
  explicit TAndereWerkplek(std::vector<std::string> args)
      : proces_([args = Met(std::move(args))](TChildChannel& ch) mutable {
          std::vector<char*> argv;
          for (std::string& a : args)
            argv.push_back(a.data());
          argv.push_back(nullptr);
          dup2(ch.ReadFd(), 0);
          dup2(ch.WriteFd(), 1);
          execv(argv[0], argv.data());
          return 127;
        }) {}
  // The first character it wrote; 0 when it ended without.
  char Lees() { return proces_.Receive(); }
  // Ends its input and waits for it: its exit code.
  int Wacht() { return proces_.Wait(); }

 private:
  static std::vector<std::string> Met(std::vector<std::string> args) {
    args.insert(args.begin(), ZYL_ANDERE_WERKPLEK);
    return args;
  }
  TChildProcess proces_;
};
