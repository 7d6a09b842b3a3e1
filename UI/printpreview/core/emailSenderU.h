// Mailing documents of a project through the user's own mail program: the
// candidate recipients (the customer, the site contact person and, on
// request, the staff), which of them the user ticked, and the messages that
// go to the mail program. Recipients reach it only as checked addresses.
// The dialog that shows the rows is the user interface's; it is reached
// through a runner that the print previews' library installs.
// Thread-safety: GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mailClient.h"

class TPrjComp;
class TProject;
class Tpersoneel;

struct TEmailAdresRow {
  std::string naam;   // the person's full name
  std::string adres;  // the e-mail address
  std::string soort;  // "klant", "contactpersoon" or "personeel"
  bool personeel = false;
  bool gekozen = false;  // ticked in the dialog
};
using TEmailAdresRows = std::vector<TEmailAdresRow*>;

// Why an address cannot be mailed to; empty when it can. Beside the
// program's address check it refuses what would change the mail program's
// address (spaces, quotes, "?", "&", "%", commas ...).
std::string MailAdresFout(const std::string& adres);
// The hint of a row without an address, naming where to fill it in.
std::string LeegAdresHint(const std::string& soort);

// The messages for the ticked rows: with "all in one mail" or a single row
// one message, its one recipient as To and several as Bcc; no rows one
// message without recipients; otherwise one message per row, each with its
// row as the only To. Every message has the subject and the attachments.
std::vector<platform::TMailMessage> GroupMails(const TEmailAdresRows& rows, bool oneMail,
                                               const std::string& subject,
                                               const std::vector<std::string>& attachments);

// The text shown when the mail program could not take a message: the reason
// and where the attachments are, so the user can mail them himself.
std::string MailFoutTekst(platform::TMailResult result,
                          const std::vector<std::string>& attachments);

class TBaseEmailSender;
// Shows the sender's dialog and answers its modal result.
using TEmailDialogRunner = std::function<int(TBaseEmailSender& sender)>;
// Installed by the user interface; answers the previous one.
TEmailDialogRunner SetEmailDialogRunner(TEmailDialogRunner runner);

class TBaseEmailSender {
 public:
  // A blank file name is not added.
  TBaseEmailSender(TPrjComp* component, const std::string& fileName);
  virtual ~TBaseEmailSender();
  TBaseEmailSender(const TBaseEmailSender&) = delete;
  TBaseEmailSender& operator=(const TBaseEmailSender&) = delete;

  // Builds the rows, shows the dialog and, on Ok, sends the ticked rows;
  // an error of the mail program is shown. Answers the dialog's result.
  int Send();
  virtual void FillAddresses() {}
  // Sends to the rows; false with the error text when the mail program did
  // not take a message (the later ones are not tried).
  virtual bool SendTo(const TEmailAdresRows& rows, bool oneMail, std::string& error);
  virtual std::string Subject() const;
  // Whether the dialog lists several files.
  virtual bool MoreFiles() const { return false; }

  std::string FirstFile() const;
  const std::vector<std::string>& Files() const { return files_; }
  void AddFile(const std::string& name) { files_.push_back(name); }
  // "All in one mail", as the dialog left it.
  bool OneMail() const { return oneMail_; }
  void SetOneMail(bool value) { oneMail_ = value; }
  TPrjComp* Component() const { return component_; }
  // The component's project; nullptr without.
  TProject* Project() const;
  // The project's document folder with a separator, created when missing;
  // empty without a project.
  std::string DocumentFolder() const;

  // The file the user chose in the dialog instead of the first file (a full
  // path); empty: none.
  void SetChosenFile(const std::string& path) { chosenFile_ = path; }
  const std::string& ChosenFile() const { return chosenFile_; }
  // The full paths to attach: the chosen file, or every file in the
  // project's document folder.
  std::vector<std::string> Attachments() const;

  // ---- Rows ----
  std::vector<std::unique_ptr<TEmailAdresRow>>& ShownRows() { return shown_; }
  std::vector<std::unique_ptr<TEmailAdresRow>>& ReserveRows() { return reserve_; }
  TEmailAdresRow* AddRow(const std::string& naam, const std::string& soort,
                         const std::string& adres, bool personeel, bool shown);
  // Shown: every reserve row goes to the end of the shown rows, taken from
  // the reserve's end; hidden: every shown staff row goes to the reserve.
  void ShowStaffRows(bool show);
  // The shown rows that are ticked, in row order.
  TEmailAdresRows ChosenRows() const;

 private:
  TPrjComp* component_;
  std::vector<std::string> files_;
  std::vector<std::unique_ptr<TEmailAdresRow>> reserve_;
  std::vector<std::unique_ptr<TEmailAdresRow>> shown_;
  std::string chosenFile_;
  bool oneMail_ = false;
};

// The project's customer and site contact person.
class TProjectEmailSenderOneFile : public TBaseEmailSender {
 public:
  using TBaseEmailSender::TBaseEmailSender;
  void FillAddresses() override;
};

// Several files of one project; the component must be a project.
class TProjectEmailSenderMoreFiles : public TProjectEmailSenderOneFile {
 public:
  TProjectEmailSenderMoreFiles(TPrjComp* project, const std::vector<std::string>& fileNames);
  bool MoreFiles() const override { return true; }
};

// An invoice's document: the invoice is the component (its project gives
// the addresses), the subject names the invoice.
class TFactuurEmailSender : public TProjectEmailSenderOneFile {
 public:
  using TProjectEmailSenderOneFile::TProjectEmailSenderOneFile;
  std::string Subject() const override;
};

class TPersoneelList;
// A document for staff members: as the one-file sender, and their rows.
class TPersoneelEmailSender : public TProjectEmailSenderOneFile {
 public:
  using TProjectEmailSenderOneFile::TProjectEmailSenderOneFile;
  void AddStaff(TPersoneelList& staff, bool shown);
};

// A staff member's row, shown or in the reserve.
void AddStaffRow(TBaseEmailSender& sender, Tpersoneel& staff, bool shown);
