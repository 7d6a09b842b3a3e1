/*
 * Puts a password edit with add, remove and remove-all buttons in front of
 * TKluisPasswordDialogModel, which takes all decisions. Typing goes to the model, button clicks
 * call its actions, and Toon then copies the model's enabled flags to the buttons.
 * RunKluisPasswordDialog shows the dialog for a session, and InstallKluisPasswordDialog registers
 * that function as the password hook.
 */
#include "UI/kluisPasswordDialogU.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "compon/guardedU.h"

using Texts = TKluisPasswordDialogTexts;

TKluisPasswordDialog::TKluisPasswordDialog(TKluisSession& session, QWidget* parent)
    : QDialog(parent), model_(session) {
  setObjectName(QStringLiteral("KluisPasswordDialog"));
  setWindowTitle(QString::fromUtf8(Texts::Caption));
  setFixedSize(273, 132);

  auto* groep = new QGroupBox(QString::fromUtf8(Texts::Group), this);
  edit_ = new QLineEdit(groep);
  edit_->setObjectName(QStringLiteral("Edit"));
  edit_->setEchoMode(QLineEdit::Password);
  add_ = new QPushButton(QString::fromUtf8(Texts::Add), groep);
  add_->setObjectName(QStringLiteral("AddButton"));
  remove_ = new QPushButton(QString::fromUtf8(Texts::Remove), groep);
  remove_->setObjectName(QStringLiteral("RemoveButton"));
  removeAll_ = new QPushButton(QString::fromUtf8(Texts::RemoveAll), groep);
  removeAll_->setObjectName(QStringLiteral("RemoveAllButton"));
  // An auto-default button becomes the default when it gets the focus; without this, Enter would
  // no longer mean OK there.
  for (QPushButton* knop : {add_, remove_, removeAll_})
    knop->setAutoDefault(false);
  auto* knoppen = new QHBoxLayout;
  knoppen->addWidget(add_);
  knoppen->addWidget(remove_);
  knoppen->addWidget(removeAll_);
  auto* groepLayout = new QVBoxLayout(groep);
  groepLayout->addWidget(edit_);
  groepLayout->addLayout(knoppen);

  ok_ = new QPushButton(QString::fromUtf8(Texts::OK), this);
  ok_->setObjectName(QStringLiteral("OKButton"));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QString::fromUtf8(Texts::Cancel), this);
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  cancel_->setAutoDefault(false);
  auto* onder = new QHBoxLayout;
  onder->addStretch();
  onder->addWidget(ok_);
  onder->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(groep);
  layout->addLayout(onder);
  setTabOrder(edit_, add_);
  setTabOrder(add_, remove_);
  setTabOrder(remove_, removeAll_);
  setTabOrder(removeAll_, ok_);
  setTabOrder(ok_, cancel_);

  // Also fires when an action below changes the text, which just hands the model its own text
  // back. Unchanged text gives no signal, so the actions call Toon themselves.
  Guarded::connect(edit_, &QLineEdit::textChanged, this, [this](const QString& tekst) {
    model_.SetEditText(tekst.toStdString());
    Toon();
  });
  // Each action leaves the edit as the model left it, with the focus.
  auto handel = [this](void (TKluisPasswordDialogModel::*actie)()) {
    (model_.*actie)();
    edit_->setText(QString::fromStdString(model_.EditText()));
    edit_->setFocus();
    Toon();
  };
  Guarded::connect(add_, &QPushButton::clicked, this,
                   [handel] { handel(&TKluisPasswordDialogModel::Add); });
  Guarded::connect(remove_, &QPushButton::clicked, this,
                   [handel] { handel(&TKluisPasswordDialogModel::Remove); });
  Guarded::connect(removeAll_, &QPushButton::clicked, this,
                   [handel] { handel(&TKluisPasswordDialogModel::RemoveAll); });
  // The model finishes first; an exception from it skips accept().
  Guarded::connect(ok_, &QPushButton::clicked, this, [this] {
    model_.OK();
    accept();
  });
  Guarded::connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Sets the buttons for the initial state, before any text has changed.
  Toon();
  edit_->setFocus();
}

void TKluisPasswordDialog::Toon() {
  add_->setEnabled(model_.AddEnabled());
  remove_->setEnabled(model_.RemoveEnabled());
  removeAll_->setEnabled(model_.RemoveAllEnabled());
  ok_->setEnabled(model_.OKEnabled());
}

// True only after OK; Cancel, Escape and closing the window all give false.
bool RunKluisPasswordDialog(TKluisSession& session) {
  TKluisPasswordDialog dialog(session);
  return dialog.exec() == QDialog::Accepted;
}

// The hook takes a session and answers a bool, so its caller needs no widget types.
void InstallKluisPasswordDialog() {
  SetPasswordDialogHook([](TKluisSession& session) { return RunKluisPasswordDialog(session); });
}
