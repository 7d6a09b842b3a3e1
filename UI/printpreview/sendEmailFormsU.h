// The mail dialogs: every candidate recipient on a row of its own (tick,
// name, address, kind), "alles in één  mail verzenden" and the staff's
// addresses on request; the one-file dialog shows (and may change) the file,
// the more-files dialog lists them.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/printpreview/core/emailSenderU.h"

// One recipient's row; its controls carry the tags 1 to 4.
class TEmailRowPanel : public QWidget {
 public:
  TEmailRowPanel(TEmailAdresRow& row, QWidget* parent);
  TEmailAdresRow& Row() const { return row_; }
  QCheckBox* Box() const { return box_; }
  QLineEdit* Adres() const { return adres_; }
  QLabel* Naam() const { return naam_; }
  QLabel* Soort() const { return soort_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AdresGewijzigd();
  void Kleur();

  TEmailAdresRow& row_;
  QCheckBox* box_;
  QLabel* naam_;
  QLineEdit* adres_;
  QLabel* soort_;
};

class TbaseSendEmailForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TbaseSendEmailForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TbaseSendEmailForm(QWidget* owner = nullptr);
  // Builds the rows, shows the dialog, keeps the settings; the sender learns
  // "all in one mail". Answers the modal result.
  int Execute(TBaseEmailSender& sender);
  void BuildRows();
  const std::vector<TEmailRowPanel*>& Rows() const { return rows_; }
  QCheckBox* OneMailBox() const { return cbOneMail_; }
  QCheckBox* PersoneelBox() const { return cbPersoneel_; }
  TBaseEmailSender* Sender() const { return sender_; }

 protected:
  virtual void ShowFiles() {}
  // Staff rows of the session, shown or in the reserve.
  virtual void AddStaff() {}
  QWidget* FilePanel() const { return filePanel_; }

 private:
  TBaseEmailSender* sender_ = nullptr;
  QLabel* wpInfo_;
  QCheckBox* cbOneMail_;
  QScrollArea* pnlEmail_;
  QWidget* rowsHolder_;
  QCheckBox* cbPersoneel_;
  QWidget* filePanel_;
  std::vector<TEmailRowPanel*> rows_;
};

class TsendEmailOneFileForm : public TbaseSendEmailForm {
  ZYL_FORM(TsendEmailOneFileForm, TbaseSendEmailForm, 1128)
 public:
  explicit TsendEmailOneFileForm(QWidget* owner = nullptr);
  QLabel* FileLabel() const { return lblFileNames_; }
  // The file shown: the chosen one or the sender's first file in the
  // project's folder.
  std::string ShownFile() const;
  void ChooseFile();
  void actOkExecute() override;

 protected:
  void ShowFiles() override;
  void AddStaff() override;

 private:
  QLabel* lblFileNames_;
  QAbstractButton* btnEditFileName_;
  std::string shown_;
};

class TsendEmailMoreFilesForm : public TbaseSendEmailForm {
  ZYL_FORM(TsendEmailMoreFilesForm, TbaseSendEmailForm, 1145)
 public:
  explicit TsendEmailMoreFilesForm(QWidget* owner = nullptr);
  QListWidget* FileList() const { return lbFiles_; }

 protected:
  void ShowFiles() override;

 private:
  QListWidget* lbFiles_;
};

// The mail dialogs become the senders' dialogs.
void InstallEmailDialogs();
