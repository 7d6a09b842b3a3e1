// Roots shared by every layer above the platform: the object root with its
// class descriptor (name, ancestry, factory), the exception hierarchy and the
// assertion that reports programming errors without ending the program.
#pragma once

#include <string>
#include <type_traits>

#include "platform/zylError.h"

class TObject;

// Describes one class: what a class reference is in this program. Item classes
// of typed lists, class ids and "create a blank instance of this class" all go
// through it.
struct TClassInfo {
  const char* name;
  const TClassInfo* parent;  // nullptr for TObject
  TObject* (*factory)();     // nullptr for abstract classes

  bool InheritsFrom(const TClassInfo* other) const {
    for (const TClassInfo* c = this; c != nullptr; c = c->parent)
      if (c == other) return true;
    return false;
  }
  // A new instance made by the class's default constructor; nullptr when the
  // class is abstract or has none.
  TObject* CreateInstance() const { return factory ? factory() : nullptr; }
};
using TClass = const TClassInfo*;

class TObject {
 public:
  virtual ~TObject() = default;
  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  std::string ClassName() const { return ClassType()->name; }
  bool InheritsFrom(TClass c) const { return ClassType()->InheritsFrom(c); }
};

namespace zyl_detail {
template <class T>
TObject* CreateOf() {
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    return new T();
  else
    return nullptr;
}
}  // namespace zyl_detail

// Put ZYL_CLASS(TName, TParent) at the top of every class derived from TObject.
#define ZYL_CLASS(Name, Parent)                                                              \
 public:                                                                                     \
  static TClass StaticClass() {                                                              \
    static const TClassInfo info{#Name, Parent::StaticClass(), &zyl_detail::CreateOf<Name>}; \
    return &info;                                                                            \
  }                                                                                          \
  TClass ClassType() const override {                                                        \
    return StaticClass();                                                                    \
  }                                                                                          \
                                                                                             \
 private:

// True when obj is non-null and of class T or a descendant (the "is" test).
template <class T>
bool Is(const TObject* obj) {
  return obj != nullptr && obj->InheritsFrom(T::StaticClass());
}

// The class library's plain exception: a message (and the code of an
// engine error it passes on, 0 when none).
class Exception : public EZylError {
 public:
  explicit Exception(const std::string& message, int code = 0, TErrorCause cause = {})
      : EZylError(message, code, std::move(cause)) {}
  std::string Message() const { return what(); }
};

// Index outside a list.
class EListError : public Exception {
  using Exception::Exception;
};
// A stream that ends early or cannot be read or written.
class EStreamError : public Exception {
  using Exception::Exception;
};
// Text that cannot be converted to a number or date.
class EConvertError : public Exception {
  using Exception::Exception;
};

// An error as the user is shown it: the sentence of its cause when it has one
// (what happened and what to do, All/errorCauseU.h) and an empty line, then
// its message and, on a line of its own, "Foutcode: %d" when it carries a
// code (the engine's). With a format, the message and code fill its "%s"
// (a message of the program's own, "Kan ... niet opslaan. Foutmelding: %s")
// and the sentence stands above it all.
std::string ErrorMessageText(const std::exception& e, std::string_view format = "%s");

// Base of the program's own exceptions; messages are Dutch.
class EZylException : public Exception {
  using Exception::Exception;
};

// The user interrupted the loading of the data at start-up.
class EUserAbort : public EZylException {
 public:
  EUserAbort() : EZylException("De gebruiker heeft het laden onderbroken") {}
  using EZylException::EZylException;
};

// A programming error found by an internal check. It names the source file and
// line, and is thrown rather than aborting so that the user's work survives.
// It stands beside Exception under the root, not below it: a catch of
// Exception decides about a value or a file (not a date, not found) and must
// never take an internal fault for one; the guarded path catches the root.
class EZylAssertion : public EZylError {
 public:
  std::string Message() const { return what(); }
  EZylAssertion(const std::string& message, const char* file, int line);
  const std::string& File() const { return file_; }
  int Line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

[[noreturn]] void ZylAssertFailed(const char* condition, const std::string& message,
                                  const char* file, int line);

// ZYL_ASSERT(condition) or ZYL_ASSERT(condition, "message").
#define ZYL_ASSERT(cond, ...)                                                          \
  do {                                                                                 \
    if (!(cond)) ZylAssertFailed(#cond, std::string{__VA_ARGS__}, __FILE__, __LINE__); \
  } while (0)
