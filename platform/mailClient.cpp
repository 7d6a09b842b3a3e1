// The mail hand-off through xdg-email: checks, the mailto: address, the
// argument vector, and xdg-email's exit codes mapped to our results.
#include "platform/mailClient.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>

#include "platform/process.h"

namespace platform {
namespace {

std::mutex& SettingsMutex() {
  static std::mutex m;
  return m;
}
MailClientSettings& SettingsStore() {
  static MailClientSettings s;
  return s;
}

bool IsAsciiAlnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Characters of a local part beside letters and digits. Left out on purpose:
// "%" "?" "&" "=" "#" and "/", which would mean something inside a mailto:
// address, and the quote forms.
bool IsLocalSymbol(unsigned char c) {
  for (char s : std::string_view("!$'*+-^_`{|}~."))
    if (c == static_cast<unsigned char>(s)) return true;
  return false;
}

// Bytes of a UTF-8 sequence (an international address) pass as they are;
// they are percent-encoded in the mailto: address.
bool IsLocalChar(unsigned char c) {
  return IsAsciiAlnum(c) || IsLocalSymbol(c) || c >= 0x80;
}

bool IsDomainChar(unsigned char c) {
  return IsAsciiAlnum(c) || c == '-' || c >= 0x80;
}

std::string PercentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '@') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TMailResult ResultOfExit(int status) {
  if (!WIFEXITED(status)) return TMailResult::Failed;
  switch (WEXITSTATUS(status)) {
    case 0:
      return TMailResult::Ok;
    case 2:  // a file does not exist
    case 5:  // no permission to read a file
      return TMailResult::AttachmentNotFound;
    case 3:  // no mail program
      return TMailResult::NoMailProgram;
    default:
      return TMailResult::Failed;
  }
}

}  // namespace

void SetMailClient(const MailClientSettings& settings) {
  std::lock_guard<std::mutex> lock(SettingsMutex());
  SettingsStore() = settings;
}

MailClientSettings MailClient() {
  std::lock_guard<std::mutex> lock(SettingsMutex());
  return SettingsStore();
}

bool IsMailAddress(const std::string& address) {
  size_t at = address.find('@');
  if (at == std::string::npos || at == 0 || address.find('@', at + 1) != std::string::npos)
    return false;
  std::string_view local(address.data(), at);
  std::string_view domain(address.data() + at + 1, address.size() - at - 1);
  if (local.size() > 64 || domain.empty() || domain.size() > 255) return false;
  if (local.front() == '.' || local.back() == '.') return false;
  for (size_t i = 0; i < local.size(); ++i) {
    if (!IsLocalChar(static_cast<unsigned char>(local[i]))) return false;
    if (local[i] == '.' && i + 1 < local.size() && local[i + 1] == '.') return false;
  }
  size_t labelStart = 0;
  for (size_t i = 0; i <= domain.size(); ++i) {
    if (i == domain.size() || domain[i] == '.') {
      std::string_view label = domain.substr(labelStart, i - labelStart);
      if (label.empty() || label.front() == '-' || label.back() == '-') return false;
      labelStart = i + 1;
    } else if (!IsDomainChar(static_cast<unsigned char>(domain[i]))) {
      return false;
    }
  }
  return true;
}

std::string MailtoAddress(const std::vector<TMailRecipient>& recipients) {
  std::string to, cc, bcc;
  auto add = [](std::string& list, const std::string& address) {
    if (!list.empty()) list += ',';
    list += PercentEncode(address);
  };
  for (const TMailRecipient& r : recipients) {
    switch (r.kind) {
      case TMailRecipientKind::To:
        add(to, r.address);
        break;
      case TMailRecipientKind::Cc:
        add(cc, r.address);
        break;
      case TMailRecipientKind::Bcc:
        add(bcc, r.address);
        break;
    }
  }
  if (to.empty() && cc.empty() && bcc.empty()) return {};
  std::string uri = "mailto:" + to;
  char sep = '?';
  if (!cc.empty()) {
    uri += sep + std::string("cc=") + cc;
    sep = '&';
  }
  if (!bcc.empty()) uri += sep + std::string("bcc=") + bcc;
  return uri;
}

std::vector<std::string> MailArguments(const TMailMessage& message) {
  std::vector<std::string> args{"--utf8"};
  if (!message.subject.empty()) args.insert(args.end(), {"--subject", message.subject});
  if (!message.body.empty()) args.insert(args.end(), {"--body", message.body});
  for (const std::string& file : message.attachments)
    args.insert(args.end(), {"--attach", file});
  std::string uri = MailtoAddress(message.recipients);
  if (!uri.empty()) args.push_back(uri);
  return args;
}

TMailResult SendMail(const TMailMessage& message) {
  for (const TMailRecipient& r : message.recipients)
    if (!IsMailAddress(r.address)) return TMailResult::InvalidAddress;
  for (const std::string& file : message.attachments)
    if (file.empty() || file[0] != '/' || !IsRegularFile(file))
      return TMailResult::AttachmentNotFound;
  MailClientSettings settings = MailClient();
  VerdictRun run =
      StartAndAwaitVerdict(settings.program, MailArguments(message), settings.verdictMs);
  if (run.startErrno != 0)
    return run.startErrno == ENOENT ? TMailResult::NoMailProgram : TMailResult::Failed;
  return run.ended ? ResultOfExit(run.status) : TMailResult::Ok;
}

}  // namespace platform
