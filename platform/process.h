// Starting programs and opening documents or web addresses, always with an
// argument vector (posix_spawn), never through a shell. Results keep the
// meaning of the Windows shell's results so the system's Dutch messages apply:
// 32 or more is success, a lower value one of the shell's error codes.
// Thread-safety: the functions may be called from any thread; the opener
// setting is read under a lock.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum ShellResult : int {
  kShellUnknownFailure = 1,
  kShellFileNotFound = 2,
  kShellPathNotFound = 3,
  kShellAccessDenied = 5,
  kShellOutOfMemory = 8,
  kShellBadFormat = 11,
  kShellNoAssociation = 31,
  kShellOk = 42,
};

inline bool ShellSucceeded(int result) {
  return result >= 32;
}

// The shell result for a failed start of program with the given errno: a
// missing program is "file not found" when its folder exists, else "path not
// found".
int ShellResultOfErrno(int err, const std::string& program);

// Starts program (a path; no search of PATH) with the arguments in a new
// session and returns at once. The child is reaped in the background.
int StartProgram(const std::string& program, const std::vector<std::string>& args);

// The desktop's opener: the program spawned with a document or address as its
// only argument (searched in PATH), and how long to wait for its verdict. An
// opener that ends within that time reports through its exit status
// (xdg-open: 2 file not found, 3 and 4 no program for the file); one that is
// still running then (it may wait for the application it started) counts as a
// success.
struct OpenerSettings {
  std::string program = "xdg-open";
  int verdictMs = 2000;
};
void SetOpener(const OpenerSettings& settings);
OpenerSettings Opener();

// Starts program (searched in PATH when it holds no "/") and waits at most
// verdictMs for it to end; a child still running then is reaped in the
// background. Used by the openers and the mail hand-off, whose helpers
// answer through their exit status but may also stay with what they started.
struct VerdictRun {
  int startErrno = 0;  // the errno of a failed start; 0 when it started
  bool ended = false;  // ended within the time
  int status = 0;      // waitpid status when it ended
};
VerdictRun StartAndAwaitVerdict(const std::string& program, const std::vector<std::string>& args,
                                int verdictMs);

// Opens target with the desktop's opener. A target starting with "-" is
// refused (it would read as an option); pass absolute paths for files.
int OpenWithDesktop(const std::string& target);

}  // namespace platform
