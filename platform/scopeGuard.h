// Scope guards: work that must run when a scope is left, written beside the
// work it undoes instead of in a catch block far below it.
//
//   auto closeOnFailure = platform::OnFailure([&] { Close(true); });
//   ... work that may throw ...
//
// OnExit runs its action whenever the scope is left; OnFailure only when the
// scope is left by an exception (the place of `catch (...) { undo; throw; }`);
// UndoOnFailure is OnFailure over one call, for the hottest paths.
// Either can be dismissed once the work is done and the undo is no longer
// wanted. An action that throws while an exception is already on its way is
// swallowed, so the first failure is the one the caller sees; an OnExit action
// that throws on a normal exit passes its exception on.
// Not thread-safe: a guard belongs to the scope, and the thread, that made it.
#pragma once

#include <exception>
#include <utility>

namespace platform {

enum class TGuardWhen { Always, OnFailure };

template <TGuardWhen When, class F>
class TScopeGuard {
 public:
  explicit TScopeGuard(F action) : action_(std::move(action)) {}
  TScopeGuard(const TScopeGuard&) = delete;
  TScopeGuard& operator=(const TScopeGuard&) = delete;

  ~TScopeGuard() noexcept(When == TGuardWhen::OnFailure) {
    if (dismissed_) return;
    const bool unwinding = std::uncaught_exceptions() > uncaught_;
    if (When == TGuardWhen::OnFailure && !unwinding) return;
    if (!unwinding) {
      action_();
      return;
    }
    try {
      action_();
    } catch (...) {
      // The exception already on its way is the one that tells what failed.
    }
  }

  // The action will not run.
  void Dismiss() noexcept { dismissed_ = true; }

 private:
  F action_;
  int uncaught_ = std::uncaught_exceptions();
  bool dismissed_ = false;
};

template <class F>
[[nodiscard]] TScopeGuard<TGuardWhen::Always, F> OnExit(F action) {
  return TScopeGuard<TGuardWhen::Always, F>(std::move(action));
}

template <class F>
[[nodiscard]] TScopeGuard<TGuardWhen::OnFailure, F> OnFailure(F action) {
  return TScopeGuard<TGuardWhen::OnFailure, F>(std::move(action));
}

// work(), and undo() when it throws, as an OnFailure guard over it would:
// the exception goes on, one that undo() throws is swallowed. A guard reads
// the thread's count of exceptions on its way twice (about 30 instructions);
// this costs nothing until something throws, for paths run per row or per
// index key.
template <class W, class U>
decltype(auto) UndoOnFailure(W&& work, U&& undo) {
  try {
    return std::forward<W>(work)();
  } catch (...) {
    try {
      std::forward<U>(undo)();
    } catch (...) {
      // The exception already on its way is the one that tells what failed.
    }
    throw;
  }
}

}  // namespace platform
