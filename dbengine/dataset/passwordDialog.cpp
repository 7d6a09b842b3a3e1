// The password hook and the dialog's rules.
#include "dbengine/dataset/passwordDialog.h"

#include <mutex>

#include "dbengine/dataset/sessions.h"

namespace {
// Keeps one process-wide hook behind a mutex and carries out the dialog's button actions on a
// session. Installing the hook and asking through it share that state. The model holds only the
// edit's text and whether Add has run; the passwords go straight to the session.
struct THookState {
  std::mutex lock;
  TPasswordDialogHook hook;
};

THookState& PasswordHookState() {
  static THookState state;
  return state;
}
}  // namespace

void SetPasswordDialogHook(TPasswordDialogHook hook) {
  THookState& s = PasswordHookState();
  std::lock_guard<std::mutex> guard(s.lock);
  s.hook = std::move(hook);
}

bool ShowPasswordDialog(TKluisSession& session) {
  TPasswordDialogHook hook;
  {
    THookState& s = PasswordHookState();
    std::lock_guard<std::mutex> guard(s.lock);
    // The hook is called on a copy, after the lock is released: a modal dialog may stay open for
    // long, and SetPasswordDialogHook must not wait for it.
    hook = s.hook;
  }
  return hook ? hook(session) : false;
}

void TKluisPasswordDialogModel::SetEditText(const std::string& text) {
  edit_ = text;
}

void TKluisPasswordDialogModel::Add() {
  session_.AddPassword(edit_);
  added_ = true;
  SetEditText(std::string());
}

void TKluisPasswordDialogModel::Remove() {
  session_.RemovePassword(edit_);
  SetEditText(std::string());
}

void TKluisPasswordDialogModel::RemoveAll() {
  session_.RemoveAllPasswords();
}

void TKluisPasswordDialogModel::OK() {
  if (!edit_.empty()) session_.AddPassword(edit_);
}
