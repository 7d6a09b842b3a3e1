// The report's lines and the mail of ZylSysInfo.
#include "tools/core/sysInfoReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/osInfo.h"
#include "tools/core/makerDataU.h"

namespace sysinfo {
namespace {

// Bytes as gigabytes with one decimal and the Dutch comma, whatever the
// locale.
std::string Gigabytes(uint64_t bytes) {
  // Whole gigabytes and the remainder are scaled apart, so that the times ten cannot overflow for
  // huge sizes. It cuts off and does not round: 1610612736 bytes give 1 * 10 + 5 = 15 tenths,
  // shown as "1,5 GB".
  const uint64_t tenths =
      bytes / (uint64_t{1} << 30) * 10 + (bytes % (uint64_t{1} << 30)) * 10 / (uint64_t{1} << 30);
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " GB";
}

// Both numbers are passed whatever the format uses, so a format may hold at most two %d and no
// other conversion. A result over 63 characters is cut off, still terminated.
std::string Printf(const char* format, int a, int b) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

}  // namespace

TSysFacts FactsOfThisSystem(const std::string& programPath) {
  TSysFacts facts;
  facts.programPath = programPath;
  facts.systemName = platform::SystemName();
  facts.kernel = platform::KernelName() + " " + platform::KernelRelease();
  // Asked for the folder that holds the program, not for the program file itself.
  platform::FileSystemFacts fs =
      platform::FileSystemOf(std::filesystem::path(programPath).parent_path().string());
  // When nothing is known, the type stays empty; ReportLines takes that as the sign to leave out
  // the free space, so a 0 is not reported as a full disk.
  if (fs.known) {
    facts.fileSystem = fs.type;
    facts.freeBytes = fs.freeBytes;
  }
  return facts;
}

std::string DashLine() {
  return std::string(51, '-');
}

// Blanks before the "//" stay: "x // y" gives "x" with a space after it.
std::string StripComment(const std::string& text) {
  size_t comment = text.find("//");
  return comment == std::string::npos ? text : text.substr(0, comment);
}

std::vector<std::string> ReportLines(const TSysFacts& facts) {
  std::vector<std::string> lines = {
      "Gegevens van uw computer verzameld door ZylSysteemInfo: ",
      " ",
      DashLine(),
      "Geïnstalleerd in directory: ",
      std::filesystem::path(facts.programPath).parent_path().string(),
      DashLine(),
      DashLine(),
      "OS-versie:",
      "Systeem: " + facts.systemName,
      "Kernel: " + facts.kernel,
  };
  // The emptiness of fileSystem decides here, not freeBytes: a known file system with 0 bytes free
  // still gets its "0,0 GB" line.
  if (facts.fileSystem.empty()) {
    lines.push_back("Bestandssysteem van de installatie: onbekend");
  } else {
    lines.push_back("Bestandssysteem van de installatie: " + facts.fileSystem);
    lines.push_back("Vrije ruimte: " + Gigabytes(facts.freeBytes));
  }
  lines.push_back(DashLine());
  lines.push_back("Instellingen grafische kaart:");
  // Width first, as a screen size is read.
  lines.push_back(Printf("Resolutie: %d x %d", facts.screenWidth, facts.screenHeight));
  // The 0 only fills the second number of Printf; the format has one %d, and surplus arguments are
  // ignored.
  lines.push_back(Printf("Aantal bits kleuren: %d", facts.colourDepth, 0));
  lines.push_back(DashLine());
  return lines;
}

std::string SupportMailAddress(const std::string& makerDataFile) {
  return tools::MakerDataValue(makerDataFile, "EMAIL");
}

platform::TMailMessage ReportMail(const std::vector<std::string>& memoLines,
                                  const std::string& supportAddress) {
  platform::TMailMessage mail;
  mail.subject = "Systeeminformatie voor Palentor";
  for (const std::string& line : memoLines)
    mail.body += line + "\n";
  // Each memo line already ends in a line break, so the extra one here leaves an empty line before
  // the dashes. The request to the user comes last, so that the description can be typed at the
  // end of the body.
  mail.body += "\n" + std::string(39, '-') + "\nBeschrijf hier (zonodig) uw probleem";
  if (platform::IsMailAddress(supportAddress))
    mail.recipients.push_back({supportAddress, "", platform::TMailRecipientKind::To});
  return mail;
}

// Cases with advice of their own return inside the switch. The two that break, and a value that no
// case names, end at the general text below it, so the empty text is left to Ok alone.
std::string MailFailureText(platform::TMailResult result) {
  switch (result) {
    case platform::TMailResult::Ok:
      return {};
    case platform::TMailResult::NoMailProgram:
      return "Er is geen e-mailprogramma gevonden. Print de gegevens of plaats ze op het "
             "prikbord om ze aan te leveren.";
    case platform::TMailResult::InvalidAddress:
      return "Het e-mailadres van Palentor is ongeldig.";
    case platform::TMailResult::AttachmentNotFound:
    case platform::TMailResult::Failed:
      break;
  }
  return "Het e-mailprogramma kon de mail niet aanmaken.";
}

}  // namespace sysinfo
