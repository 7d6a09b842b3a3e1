// Shell, resource and system helpers over the platform layer.
#include "All/zylShell.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "All/VVersionInfo.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "platform/folders.h"
#include "platform/osInfo.h"
#include "platform/process.h"
#include "platform/removeTree.h"
#include "platform/resources.h"
#include "platform/singleInstance.h"

// Opens web addresses and files through the desktop, reads zip entries from resources, and turns
// failure codes into Dutch messages. Files and addresses end in the same platform call, whose
// numeric result ShellExecuteErrorText puts into words. Failures reach the caller in different
// ways: OpenUrl and DeleteFileWithMessage return a text that is empty on success, ShellOpen
// returns the code, and OpenInWord and UnzipFromResource throw. The functions keep no state
// between calls.
const char* const kOnlyWebAddressesText =
    "Kan %s niet openen: alleen webadressen (http of https) kunnen geopend worden";

namespace {

bool IsSchemeChar(char c, bool first) {
  bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return first ? alpha : alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The scheme of an address in lower case, empty when it has none. "host:8080"
// is a host with a port, not a scheme.
std::string SchemeOf(const std::string& address) {
  size_t colon = address.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  // A character that cannot occur in a scheme means the colon belongs to something else, such as a
  // path, so the address counts as having none.
  for (size_t i = 0; i < colon; ++i)
    if (!IsSchemeChar(address[i], i == 0)) return {};
  size_t end = address.find_first_of("/?#", colon + 1);
  std::string after = address.substr(colon + 1, end == std::string::npos ? end : end - colon - 1);
  bool port = !after.empty() && after.find_first_not_of("0123456789") == std::string::npos;
  if (port) return {};
  return LowerCaseText(address.substr(0, colon));
}

std::string AbsolutePath(const std::string& fileName) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(fileName, ec);
  // Falls back on the name as given when it cannot be made absolute, so the caller gets its error
  // from the attempt to open it.
  return ec ? fileName : p.string();
}

}  // namespace

// Meant for a code that already counts as failed: there is no text for success, and an unlisted
// code is reported with its number.
std::string ShellExecuteErrorText(int code, const std::string& name) {
  const std::string quoted = SingleQuoted(name);
  switch (code) {
    case 0:
    case 8:
      return Format("Te weinig geheugen voor %s", quoted);
    case 2:
      return Format("Bestand %s niet gevonden", quoted);
    case 3:
      return Format("Pad van %s niet gevonden", quoted);
    case 31:
      return Format("Er is geen programma dat verbonden is met het bestandstype van %s", quoted);
    default:
      return Format("Onbekende fout bij starten van %s. Foutcode: %d", quoted, code);
  }
}

std::string OpenUrl(const std::string& address) {
  std::string url = TrimText(address);
  std::string scheme = SchemeOf(url);
  // Decided before anything reaches the desktop. SchemeOf answers in lower case, so "HTTPS" is
  // accepted too; an address without a scheme passes and goes through WithHttpPrefix.
  if (url.empty() || (!scheme.empty() && scheme != "http" && scheme != "https"))
    return Format(kOnlyWebAddressesText, SingleQuoted(url));
  if (scheme.empty()) url = WithHttpPrefix(url);
  int result = platform::OpenWithDesktop(url);
  return platform::ShellSucceeded(result) ? std::string()
                                          : ShellExecuteErrorText(result, "de browser");
}

int ShellOpen(const std::string& fileName) {
  // An empty name is answered here, before AbsolutePath could try to resolve it.
  if (fileName.empty()) return platform::kShellFileNotFound;
  return platform::OpenWithDesktop(AbsolutePath(fileName));
}

void OpenInWord(const std::string& fileName, bool& available) {
  available = false;
  int result = ShellOpen(fileName);
  // The one failure that does not throw: available stays false and the caller can choose another
  // way. Any other failure sets available to true and then throws.
  if (result == platform::kShellNoAssociation) return;
  available = true;
  if (!platform::ShellSucceeded(result))
    throw EZylException(ShellExecuteErrorText(result, fileName));
}

bool FileMappingExists(const std::string& name) {
  return platform::SingleInstanceHeld(name);
}

std::string TempFolder() {
  // Ends in a slash, so a file name can be appended directly.
  return platform::TempDir() + "/";
}

std::string ShellFolderPath(int csidl) {
  return platform::SpecialFolderPath(csidl);
}

std::unique_ptr<TMemoryStream> UnzipFromResource(int resourceNumber, const std::string& entryName) {
  std::optional<std::string_view> archive = platform::FindResource(resourceNumber);
  if (!archive) throw EResNotFound(Format("Resource %d not found", resourceNumber));
  std::string contents, error;
  // Only BadArchive throws. With any other result the stream is made from contents, which is still
  // empty if nothing was read into it.
  if (platform::ReadZipEntry(*archive, entryName, contents, error) ==
      platform::ZipEntryResult::BadArchive)
    throw EZylException(Format("Kan %s niet lezen uit resource %d: %s", SingleQuoted(entryName),
                               resourceNumber, error));
  return std::make_unique<TMemoryStream>(contents);
}

std::string FileVersionText(const std::string& fileName) {
  std::error_code ec;
  // With the error code argument a failing check does not throw; it counts as a missing file and
  // gives the empty text.
  if (!std::filesystem::exists(fileName, ec)) return {};
  TVVersionInfo info;
  info.SetFileName(fileName);
  return info.FileVersion();
}

std::string WindowsVersionName() {
  return platform::SystemName();
}

std::string SysErrorMessage(int err) {
  // Compares with errno values, so callers must pass one of those and not a ShellOpen code. Values
  // without a Dutch text get the C library's own message.
  switch (err) {
    case ENOENT:
      return "Het systeem kan het opgegeven bestand niet vinden.";
    case ENOTDIR:
      return "Het systeem kan het opgegeven pad niet vinden.";
    case EACCES:
    case EPERM:
      return "Toegang geweigerd.";
    case EISDIR:
      return "Het opgegeven bestand is een map.";
    case EBUSY:
      return "Het bestand is in gebruik.";
    case EROFS:
      return "Het medium is tegen schrijven beveiligd.";
    default:
      return std::strerror(err);
  }
}

std::string DeleteFileWithMessage(const std::string& fileName) {
  std::error_code error;
  // The error code is read only when the removal fails; the empty text means success.
  if (platform::RemoveFile(fileName, error)) return {};
  return SysErrorMessage(error.value());
}
