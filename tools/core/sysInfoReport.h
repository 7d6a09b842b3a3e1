// What ZylSysInfo reports and mails, apart from its window: the report's
// lines from the facts gathered, the support address from the maker data
// file, and the mail.
// Thread-safety: plain functions on their arguments.
#pragma once

#include <string>
#include <vector>

#include "platform/mailClient.h"

namespace sysinfo {

// Facts the report names; the window gathers them (FactsOfThisSystem, the
// screen from Qt), tests give their own.
struct TSysFacts {
  std::string programPath;  // the running program file
  std::string systemName;   // e.g. "Debian GNU/Linux 12 (bookworm)"
  std::string kernel;       // name and release
  std::string fileSystem;   // of the installation's folder; empty when unknown
  uint64_t freeBytes = 0;
  int screenWidth = 0, screenHeight = 0, colourDepth = 0;
};

// The facts of this machine for the program at programPath (screen left 0).
TSysFacts FactsOfThisSystem(const std::string& programPath);

std::string DashLine();  // 51 "-"
// The text before the first "//" (all of it when there is none).
std::string StripComment(const std::string& text);

// The report, one entry a line of the window's memo; it names the folder the
// program is installed in.
std::vector<std::string> ReportLines(const TSysFacts& facts);

// The maker's support address: the EMAIL key of the maker data file (key
// and value lines, "//" comments, keys without regard to case, the last of
// a key twice). Empty when the file or the key is missing.
std::string SupportMailAddress(const std::string& makerDataFile);

// The mail of the report: to the support address when it is a plain
// address (else to nobody: the user fills it in), its subject, and the
// report followed by a line for the user's description.
platform::TMailMessage ReportMail(const std::vector<std::string>& memoLines,
                                  const std::string& supportAddress);

// The message for a mail hand-off that failed; empty for success.
std::string MailFailureText(platform::TMailResult result);

}  // namespace sysinfo
