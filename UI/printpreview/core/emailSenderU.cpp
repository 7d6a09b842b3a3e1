/*
 * Gathers candidate recipients, lets an installed dialog runner have them ticked, and hands the
 * resulting messages to the mail program. Send drives this: FillAddresses builds the rows, the
 * runner changes them and the sender's options, ChosenRows picks the ticked ones and SendTo turns
 * them into messages through GroupMails. Rows live in a shown and a reserve list, and
 * ShowStaffRows moves them between the two. Subclasses vary the addresses and the subject. A
 * runner must be installed with SetEmailDialogRunner before Send is called.
 */
#include "UI/printpreview/core/emailSenderU.h"

#include <algorithm>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/klantU.h"
#include "classes/personeelU.h"
#include "classes/prjComp.h"
#include "classes/projectU.h"

namespace {

TEmailDialogRunner& EmailDialogRunner() {
  // A local static is built on first use, so a runner can be installed even during the start-up of
  // other static objects.
  static TEmailDialogRunner runner;
  return runner;
}

platform::TMailRecipient RecipientOf(const TEmailAdresRow& row, platform::TMailRecipientKind kind) {
  // A ticked row must have its address by now; an empty one is a programming error here, not a
  // message to the user.
  ZYL_ASSERT(!row.adres.empty(), "een geadresseerde zonder emailadres");
  return {row.adres, row.naam, kind};
}

std::string JoinedPaths(const std::vector<std::string>& paths) {
  std::string joined;
  for (const std::string& p : paths) {
    if (!joined.empty()) joined += ", ";
    joined += SingleQuoted(p);
  }
  return joined;
}

}  // namespace

std::string MailAdresFout(const std::string& adres) {
  std::string fout = CheckEmailAdres(adres);
  if (!fout.empty()) return fout;
  // Comes second, so that an address failing both checks gets the program's own, more specific
  // explanation.
  if (!platform::IsMailAddress(adres))
    return "Dit emailadres bevat tekens die niet in een emailadres horen (zoals spaties, "
           "aanhalingstekens, komma's, ? of &)";
  return {};
}

std::string LeegAdresHint(const std::string& soort) {
  return Format(
      "U heeft hier nog geen emailadres ingevuld. Als u naar %s gaat en daar het emailadres "
      "invult,\r\ntoont het programma in het vervolg hier altijd het juiste emailadres.\r\nU kunt "
      "hier ook het emailadres invullen.",
      soort);
}

std::vector<platform::TMailMessage> GroupMails(const TEmailAdresRows& rows, bool oneMail,
                                               const std::string& subject,
                                               const std::vector<std::string>& attachments) {
  using platform::TMailRecipientKind;
  // Holds what the messages share. It has no recipients until the single-message branch adds them,
  // so the copies made per row start without any.
  platform::TMailMessage base;
  base.subject = subject;
  base.attachments = attachments;
  std::vector<platform::TMailMessage> messages;
  if (rows.empty()) {
    messages.push_back(base);
  } else if (oneMail || rows.size() == 1) {
    // Bcc keeps several recipients from seeing each other's addresses. Three rows give one message
    // with three Bcc entries if oneMail is set, otherwise three messages with one To each.
    const TMailRecipientKind kind =
        rows.size() == 1 ? TMailRecipientKind::To : TMailRecipientKind::Bcc;
    for (const TEmailAdresRow* row : rows)
      base.recipients.push_back(RecipientOf(*row, kind));
    messages.push_back(base);
  } else {
    for (const TEmailAdresRow* row : rows) {
      platform::TMailMessage message = base;
      message.recipients.push_back(RecipientOf(*row, TMailRecipientKind::To));
      messages.push_back(std::move(message));
    }
  }
  return messages;
}

std::string MailFoutTekst(platform::TMailResult result,
                          const std::vector<std::string>& attachments) {
  using platform::TMailResult;
  std::string reden;
  switch (result) {
    case TMailResult::Ok:
      return {};
    case TMailResult::InvalidAddress:
      return "Een van de emailadressen is niet geldig";
    case TMailResult::AttachmentNotFound:
      return Format("Bestand %s bestaat niet", JoinedPaths(attachments));
    case TMailResult::NoMailProgram:
      reden = "Er is geen emailprogramma gevonden.";
      break;
    case TMailResult::Failed:
      reden = "Het emailprogramma kon de email niet aanmaken.";
      break;
  }
  // Only the reasons that break out of the switch get here; the other results have already
  // returned their complete text.
  if (attachments.empty()) return reden;
  return reden + Format(" De bijlage is bewaard als %s; u kunt die zelf meesturen.",
                        JoinedPaths(attachments));
}

TEmailDialogRunner SetEmailDialogRunner(TEmailDialogRunner runner) {
  // The old runner is moved out before the new one takes its place, so a caller can put it back
  // later.
  TEmailDialogRunner previous = std::move(EmailDialogRunner());
  EmailDialogRunner() = std::move(runner);
  return previous;
}

// ---- TBaseEmailSender ----

TBaseEmailSender::TBaseEmailSender(TPrjComp* component, const std::string& fileName)
    : component_(component) {
  if (!TrimText(fileName).empty()) files_.push_back(fileName);
}

TBaseEmailSender::~TBaseEmailSender() = default;

int TBaseEmailSender::Send() {
  FillAddresses();
  const TEmailDialogRunner& runner = EmailDialogRunner();
  ZYL_ASSERT(static_cast<bool>(runner), "geen venster om een email te versturen");
  // Reset before the dialog opens, so a choice from an earlier Send does not carry over; the
  // runner may set it again.
  oneMail_ = false;
  const int result = runner(*this);
  if (!IsOkOrYes(result)) return result;
  std::string error;
  // Rows and oneMail_ are read only after the dialog has closed. A failure is shown here but does
  // not change the result, so the caller still gets the dialog's Ok.
  if (!SendTo(ChosenRows(), oneMail_, error))
    ShowMessageBeep("Er is iets mis gegaan bij het verzenden van de email.\r\nFoutmelding: " +
                    error);
  return result;
}

bool TBaseEmailSender::SendTo(const TEmailAdresRows& rows, bool oneMail, std::string& error) {
  const std::vector<std::string> attachments = Attachments();
  // Messages go out one by one and nothing is taken back: if the second of three fails, the first
  // is already with the mail program and the third is not tried.
  for (const platform::TMailMessage& message : GroupMails(rows, oneMail, Subject(), attachments)) {
    const platform::TMailResult result = platform::SendMail(message);
    if (result != platform::TMailResult::Ok) {
      error = MailFoutTekst(result, attachments);
      return false;
    }
  }
  return true;
}

std::string TBaseEmailSender::Subject() const {
  TProject* project = Project();
  if (project == nullptr) return {};
  return "Betreft: " + project->GetOmschrijving();
}

std::string TBaseEmailSender::FirstFile() const {
  return files_.empty() ? std::string() : files_.front();
}

TProject* TBaseEmailSender::Project() const {
  return component_ == nullptr ? nullptr : component_->GetProject();
}

std::string TBaseEmailSender::DocumentFolder() const {
  TProject* project = Project();
  return project == nullptr ? std::string() : project->GetProjectMap(true);
}

std::vector<std::string> TBaseEmailSender::Attachments() const {
  // A chosen file replaces the whole list, not just its first entry.
  if (!chosenFile_.empty()) return {chosenFile_};
  std::vector<std::string> paths;
  // Returning here avoids asking for the document folder, which would create it, when there is
  // nothing to attach.
  if (files_.empty()) return paths;
  const std::string folder = DocumentFolder();
  for (const std::string& file : files_)
    paths.push_back(!file.empty() && file.front() == '/' ? file : folder + file);
  return paths;
}

TEmailAdresRow* TBaseEmailSender::AddRow(const std::string& naam, const std::string& soort,
                                         const std::string& adres, bool personeel, bool shown) {
  auto row = std::make_unique<TEmailAdresRow>();
  row->naam = naam;
  row->soort = soort;
  row->adres = adres;
  row->personeel = personeel;
  auto& rows = shown ? shown_ : reserve_;
  rows.push_back(std::move(row));
  // The row is a separate heap object, so this pointer stays valid when the list grows or the row
  // moves between the lists, until the row itself is removed.
  return rows.back().get();
}

void TBaseEmailSender::ShowStaffRows(bool show) {
  if (show) {
    // Taking from the end reverses the order: reserve A, B, C is appended to the shown rows as C,
    // B, A.
    while (!reserve_.empty()) {
      shown_.push_back(std::move(reserve_.back()));
      reserve_.pop_back();
    }
    return;
  }
  // Erasing returns the next position, so the iterator advances only when a row stays. Hiding
  // keeps the order, so hiding A, B and showing them again gives B, A.
  for (auto it = shown_.begin(); it != shown_.end();) {
    if ((*it)->personeel) {
      reserve_.push_back(std::move(*it));
      it = shown_.erase(it);
    } else {
      ++it;
    }
  }
}

TEmailAdresRows TBaseEmailSender::ChosenRows() const {
  // The pointers are borrowed from shown_ and must not outlive its rows.
  TEmailAdresRows rows;
  for (const auto& row : shown_)
    if (row->gekozen) rows.push_back(row.get());
  return rows;
}

// ---- Project senders ----

void TProjectEmailSenderOneFile::FillAddresses() {
  // Keeps a second Send from doubling the rows. Without a project the list stays empty; the
  // reserve is left alone.
  ShownRows().clear();
  TProject* project = Project();
  if (project == nullptr) return;
  TKlant* klant = project->GetKlant();
  // A project without a customer still gets this row, with an empty name and address.
  AddRow(klant != nullptr ? klant->GetVolledigeNaam() : std::string(), "klant",
         klant != nullptr ? klant->GetEmail() : std::string(), false, true);
  AddRow(project->GetContactpersoonNaam(), "contactpersoon", project->GetContactpersoonEmail(),
         false, true);
}

TProjectEmailSenderMoreFiles::TProjectEmailSenderMoreFiles(
    TPrjComp* project, const std::vector<std::string>& fileNames)
    : TProjectEmailSenderOneFile(project, "") {
  // The base constructor gets an empty name and so adds no file; the names follow after both
  // checks.
  ZYL_ASSERT(project != nullptr,
             "De parameter prjcmp in de create van TprojectEmailsenderMoreFiles mag niet nil zijn");
  ZYL_ASSERT(dynamic_cast<TProject*>(project) != nullptr,
             Format("De parameter prjcmp in de create van TprojectEmailsenderMoreFiles moet een "
                    "TProject zijn en is een %s",
                    project->ClassName()));
  for (const std::string& name : fileNames)
    if (!TrimText(name).empty()) AddFile(name);
}

void AddStaffRow(TBaseEmailSender& sender, Tpersoneel& staff, bool shown) {
  // The personeel flag is what lets ShowStaffRows hide this row again.
  sender.AddRow(staff.GetVolledigeNaam(), "personeel", staff.GetEmail(), true, shown);
}

std::string TFactuurEmailSender::Subject() const {
  return "Betreft factuur: " + (Component() != nullptr ? Component()->GetCode() : std::string());
}

void TPersoneelEmailSender::AddStaff(TPersoneelList& staff, bool shown) {
  for (Tpersoneel* member : staff)
    AddStaffRow(*this, *member, shown);
}
