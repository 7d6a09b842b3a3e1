// The one root of every error the program raises itself: the platform
// layer's, the engine's and the program's own classes all derive from it, so
// that one catch serves them all (the guarded path of the action handlers).
// It lives here, in the lowest layer that raises errors of its own.
#pragma once

#include <stdexcept>
#include <string>

class EZylError : public std::runtime_error {
 public:
  explicit EZylError(const std::string& message, int code = 0)
      : std::runtime_error(message), code_(code) {}
  // The numeric code the error carries (the engine's error code, also when
  // the data layer passes the engine's error on with a message of its own);
  // 0 when it has none.
  virtual int Code() const { return code_; }

 private:
  int code_;
};
