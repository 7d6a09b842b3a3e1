// "Enter password": asks for the passwords of an encrypted table the session
// cannot open. Passwords are added to, removed from or cleared in the
// session's list; OK tries the open again. The rules live in the engine's
// dialog model; this form shows them and passes the user's input on. Typed
// text is masked and never stored anywhere but in the session.
// Thread-safety: GUI thread only.
#pragma once

#include <QDialog>

#include "dbengine/dataset/passwordDialog.h"

class QLineEdit;
class QPushButton;

class TKluisPasswordDialog : public QDialog {
 public:
  explicit TKluisPasswordDialog(TKluisSession& session, QWidget* parent = nullptr);

  QLineEdit* Edit() const { return edit_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* RemoveButton() const { return remove_; }
  QPushButton* RemoveAllButton() const { return removeAll_; }
  QPushButton* OKButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  void Toon();

  TKluisPasswordDialogModel model_;
  QLineEdit* edit_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* removeAll_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// Runs the dialog for the session; true when it closed with OK.
bool RunKluisPasswordDialog(TKluisSession& session);
// Makes the dialog the engine's way of asking for a password (the sessions
// without their own OnPassword).
void InstallKluisPasswordDialog();
