// The mail hand-off through xdg-email: checks, the mailto: address, the
// argument vector, and xdg-email's exit codes mapped to our results.
#include "platform/mailClient.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "platform/folders.h"
#include "platform/process.h"
#include "platform/removeTree.h"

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

// Characters a path handed to xdg-email may hold. For some mail programs it
// decodes the path into a command line of the form attachment='path', where a
// quote or a comma starts a field of its own and a backslash an escape, so a
// document named a',bcc='x@y.nl'.pdf would add a recipient. Bytes of UTF-8
// sequences pass: they decode to themselves.
bool IsPlainPathChar(unsigned char c) {
  if (IsAsciiAlnum(c) || c >= 0x80) return true;
  for (char s : std::string_view("/._-+@() "))
    if (c == static_cast<unsigned char>(s)) return true;
  return false;
}

bool IsPlainPath(const std::string& path) {
  for (unsigned char c : path)
    if (!IsPlainPathChar(c)) return false;
  return !path.empty();
}

// The path as xdg-email sees it: with every link resolved.
std::string Resolved(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

const char kCopyPrefix[] = "palentor-mail-";

// Copies of an earlier day are gone: the mail program has long read them.
void RemoveOldCopies(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> old;
  const std::time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    struct stat st {};
    if (name.rfind(kCopyPrefix, 0) == 0 && ::lstat((folder + "/" + name).c_str(), &st) == 0 &&
        S_ISDIR(st.st_mode) && st.st_mtime < dayAgo)
      old.push_back(folder + "/" + name);
  }
  ::closedir(dir);
  for (const std::string& path : old) {
    std::error_code ec;
    RemoveTree(path, ec);
  }
}

// A copy of the attachment under a plain name in a folder of its own that
// only this user reaches; empty when none can be made.
std::string PlainCopy(const std::string& attachment) {
  const std::string folder = PrivateRuntimeDir();
  if (folder.empty()) return {};
  RemoveOldCopies(folder);
  std::string own = folder + "/" + kCopyPrefix + "XXXXXX";
  if (::mkdtemp(own.data()) == nullptr) return {};
  std::string copy = own + "/" + PlainAttachmentName(attachment);
  std::error_code ec;
  if (!IsPlainPath(Resolved(own)) ||
      !std::filesystem::copy_file(attachment, copy, std::filesystem::copy_options::none, ec)) {
    RemoveTree(own, ec);
    return {};
  }
  return copy;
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

std::string PlainAttachmentName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  for (char& c : name)
    if (!IsPlainPathChar(static_cast<unsigned char>(c)) || c == '/') c = '_';
  if (name.empty() || name == "." || name == "..") name = "bijlage";
  return name;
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
  TMailMessage handed = message;
  for (std::string& file : handed.attachments) {
    if (IsPlainPath(Resolved(file))) continue;
    file = PlainCopy(file);
    if (file.empty()) return TMailResult::Failed;
  }
  MailClientSettings settings = MailClient();
  VerdictRun run =
      StartAndAwaitVerdict(settings.program, MailArguments(handed), settings.verdictMs);
  if (run.startErrno != 0)
    return run.startErrno == ENOENT ? TMailResult::NoMailProgram : TMailResult::Failed;
  return run.ended ? ResultOfExit(run.status) : TMailResult::Ok;
}

}  // namespace platform
