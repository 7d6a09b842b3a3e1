// Asking for table passwords. A session whose OnPassword is not set asks
// through a hook the user interface installs (a modal "Enter password"
// dialog); without one the answer is no. The dialog's rules live here, free
// of any toolkit: which buttons are enabled and what Add, Remove, Remove all
// and OK do to the session's passwords; the form shows the model and passes
// the user's input on. The hook is process-wide; a model is used by one thread.
#pragma once

#include <functional>
#include <string>

class TKluisSession;

// True when the user closed the dialog with OK (the open is then tried again).
using TPasswordDialogHook = std::function<bool(TKluisSession&)>;
void SetPasswordDialogHook(TPasswordDialogHook hook);
// The hook's answer; false without a hook.
bool ShowPasswordDialog(TKluisSession& session);

// The texts of the dialog's form.
struct TKluisPasswordDialogTexts {
  static constexpr const char* Caption = "Enter password";
  static constexpr const char* Group = "Password";
  static constexpr const char* Add = "&Add";
  static constexpr const char* Remove = "&Remove";
  static constexpr const char* RemoveAll = "Re&move all";
  static constexpr const char* OK = "&OK";
  static constexpr const char* Cancel = "Cancel";
};

class TKluisPasswordDialogModel {
 public:
  explicit TKluisPasswordDialogModel(TKluisSession& session) : session_(session) {}

  // The edit's text changed (typing, or the model clearing it).
  void SetEditText(const std::string& text);
  const std::string& EditText() const { return edit_; }
  bool AddEnabled() const { return !edit_.empty(); }
  bool RemoveEnabled() const { return !edit_.empty(); }
  bool RemoveAllEnabled() const { return true; }
  bool OKEnabled() const { return !edit_.empty() || added_; }

  // Each leaves the edit empty (but Remove all) for the next password; the
  // form gives the edit the focus again.
  void Add();
  void Remove();
  void RemoveAll();
  // The edit's text joins the session's passwords (an empty text is
  // ignored); the dialog then closes with OK.
  void OK();
  bool Added() const { return added_; }

 private:
  TKluisSession& session_;
  std::string edit_;
  bool added_ = false;
};
