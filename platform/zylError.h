// The one root of every error the program raises itself: the platform
// layer's, the engine's and the program's own classes all derive from it, so
// that one catch serves them all (the guarded path of the action handlers).
// It lives here, in the lowest layer that raises errors of its own.
#pragma once

#include <stdexcept>
#include <string>

// What a failure means to the person at the computer, as far as the layer
// that raised it can tell: a full disk, a file that cannot be written, the
// data folder gone or empty, a damaged table. The program's messages put it
// into words (All/errorCauseU.h); the error's own message stays as it is.
struct TErrorCause {
  enum TKind {
    none,
    diskFull,           // path: the folder that could take no more
    fileNotWritable,    // path: the file (read-only, or on a drive that went away)
    noWriteRights,      // path: the file or folder this user may not write
    dataFolderMissing,  // path: the folder
    dataFolderEmpty,    // path: the folder, which holds no tables
    tableDamaged,       // path: the table's folder; table: its name
    commitNotDurable,   // path: the folder; stored, but the disk did not confirm it
  };
  TKind kind = none;
  std::string path;
  std::string table;
};

// The cause an operating system error (an errno value) stands for when a
// write of the file failed: none when it says nothing a user can act on.
TErrorCause CauseOfWriteError(int osError, const std::string& file);

class EZylError : public std::runtime_error {
 public:
  explicit EZylError(const std::string& message, int code = 0, TErrorCause cause = {})
      : std::runtime_error(message), code_(code), cause_(std::move(cause)) {}
  // The numeric code the error carries (the engine's error code, also when
  // the data layer passes the engine's error on with a message of its own);
  // 0 when it has none.
  virtual int Code() const { return code_; }
  // Its cause, passed on with the code by a layer that words the error anew.
  const TErrorCause& Cause() const { return cause_; }

 protected:
  void SetCause(TErrorCause cause) { cause_ = std::move(cause); }

 private:
  int code_;
  TErrorCause cause_;
};
