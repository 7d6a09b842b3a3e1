// Handing a message to the user's own mail program (the desktop's
// `xdg-email`), which shows it for the user to send. Recipients travel only
// inside one validated, percent-encoded "mailto:" address; subject, body and
// attachments as arguments of their own, so no text can become an option;
// attachments only under plain names (see SendMail).
// Thread-safety: SendMail may be called from any thread; the settings are
// read under a lock.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class TMailRecipientKind { To, Cc, Bcc };

struct TMailRecipient {
  std::string address;
  std::string name;  // the display name; xdg-email takes addresses only
  TMailRecipientKind kind = TMailRecipientKind::To;
};

struct TMailMessage {
  std::string subject;
  std::string body;
  std::vector<TMailRecipient> recipients;
  std::vector<std::string> attachments;  // absolute paths of regular files
};

enum class TMailResult {
  Ok,                  // the mail program took the message
  InvalidAddress,      // a recipient failed the address check; nothing started
  AttachmentNotFound,  // an attachment is missing or no regular file; nothing started
  NoMailProgram,       // xdg-email (or the mail program it needs) is missing
  Failed,              // the mail program reported a failure
};

// The mail hand-off's program and how long to wait for its verdict (a mail
// program that is still running by then has taken the message).
struct MailClientSettings {
  std::string program = "xdg-email";
  int verdictMs = 3000;
};
void SetMailClient(const MailClientSettings& settings);
MailClientSettings MailClient();

// True for a plain address "local@domain": no spaces, controls, quotes,
// brackets, commas, semicolons or "?&%" (which would change the mailto:
// address), one "@", a domain of dot-separated non-empty labels.
bool IsMailAddress(const std::string& address);

// The "mailto:" address of the recipients: To addresses percent-encoded and
// separated by commas, Cc and Bcc as query fields. Empty when there are none.
// The addresses must pass IsMailAddress.
std::string MailtoAddress(const std::vector<TMailRecipient>& recipients);

// The attachment's file name with every character that xdg-email could pass
// on as syntax (quotes, commas, backslashes, ...) replaced by "_".
std::string PlainAttachmentName(const std::string& path);

// The argument vector for xdg-email (without the program).
std::vector<std::string> MailArguments(const TMailMessage& message);

// Checks the message and hands it to the mail program. An attachment whose
// path (its links resolved) holds more than plain characters goes as a copy
// under PlainAttachmentName in a folder of its own below the private runtime
// folder, where copies of an earlier day are removed.
TMailResult SendMail(const TMailMessage& message);

}  // namespace platform
