// The first-use dialog: the few settings a new user gives before the program
// runs (wages, default VAT value, decimal sign, length unit of measurement
// input), written straight into the session's settings; and the two small
// questions of the session's user interface: the user's own e-mail address
// and a conditional warning that can be switched off for good.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "UI/baseForms/baseDialogFormU.h"

class TSessionRecords;

class TFirstUseForm : public TZylBaseForm {
  ZYL_FORM(TFirstUseForm, TZylBaseForm, -1)
 public:
  explicit TFirstUseForm(QWidget* owner = nullptr);
  // Runs on the session's settings; applies what is entered whatever the
  // answer. mrOk, or mrCancel for "Afbreken" (and closing the window). "Ok"
  // keeps the dialog open, the cursor in the wage refused, until every wage
  // given is taken.
  int Execute(TSessionRecords& session);

  bool FillsWorkArea() override { return false; }
  void reject() override { Afbreken(); }

  QLineEdit* UurloonInkoop() const { return edUurloonInkoop_; }
  QLineEdit* UurloonVerkoop() const { return edUurloonVerkoop_; }
  QComboBox* BTW() const { return cbBTW_; }
  QComboBox* Decimaal() const { return cbDecimaal_; }
  QComboBox* Lengte() const { return cbLengte_; }
  TZylBitButton* OkButton() const { return btnOk_; }
  TZylBitButton* CancelButton() const { return btnCancel_; }

 private:
  // Applies what is entered; answers the first wage edit whose text was
  // refused (with its message shown), or nullptr.
  QLineEdit* Apply();
  bool ApplyWage(QLineEdit* edit, size_t offset);
  void Ok();
  void Afbreken();
  void WageLeft();
  void FocusRefused(QLineEdit* edit);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ShowWages();
  void FillBtw();
  void DecimaalChanged();
  void LengteChanged();

  TSessionRecords* session_ = nullptr;
  bool applying_ = false;
  Qt::FocusReason wageLeftBy_ = Qt::OtherFocusReason;
  QLineEdit* edUurloonInkoop_;
  QComboBox* cbBTW_;
  QComboBox* cbDecimaal_;
  QComboBox* cbLengte_;
  QLineEdit* edUurloonVerkoop_;
  TZylBitButton* btnOk_;
  TZylBitButton* btnCancel_;
};

class TaskEmailForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TaskEmailForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TaskEmailForm(QWidget* owner = nullptr);
  int Execute() { return ShowModal(); }
  std::string GetEmailAdres() const;
  QLineEdit* EmailEdit() const { return edEmail_; }

  // A non-blank address must pass the address check; the form stays open
  // with the check's message otherwise.
  void actOkExecute() override;
  void reject() override { actCancelExecute(); }
  void Initialise() override;

 private:
  QLineEdit* edEmail_;
};

class TcondWarnForm : public TZylBaseForm {
  ZYL_FORM(TcondWarnForm, TZylBaseForm, -1)
 public:
  explicit TcondWarnForm(QWidget* owner = nullptr);
  // Shows the lines as plain text under the caption, modally; a ticked
  // "Toon deze melding nooit meer" switches the warning off on closing.
  int Execute(const std::string& caption, const std::vector<std::string>& lines, int warningNr);

  bool FillsWorkArea() override { return false; }
  void done(int result) override;

  QLabel* Melding() const { return lblMelding_; }
  QCheckBox* WantNoWarning() const { return cbWantNoWarning_; }
  TZylBitButton* OkButton() const { return btnOk_; }

 private:
  int warningNr_ = 0;
  QLabel* lblMelding_;
  QCheckBox* cbWantNoWarning_;
  TZylBitButton* btnOk_;
};
