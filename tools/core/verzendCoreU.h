// ZylVerzend apart from its window: which files of which directory kinds a
// problem report offers, the large tables, the report archive's name and
// its password, and the user's details. The upload is verzenderU's.
// Thread-safety: free functions on their arguments.
#pragma once

#include <string>
#include <vector>

#include "All/dirKindU.h"
#include "All/zylDates.h"
#include "platform/httpClient.h"

namespace verzend {

// A kind the report offers: its file names or masks (without regard to
// case), and whether it is ticked at start.
struct TOfferedKind {
  int kind = 0;
  std::vector<std::string> names;
  bool masks = false;  // names are masks matched directly in the folder
  bool checkedAtStart = false;
};
// The six kinds, in kind order.
const std::vector<TOfferedKind>& OfferedKinds();
// One kind's entry; raises EZylException "Onbekend soort dir" for kind 0
// and "Onbekend soort dir: '%s'" (the caption) for a kind not offered.
const TOfferedKind& OfferedKind(int kind);

// The files a kind adds: a single name as it stands in the folder (in the
// letter case found there; as given when absent), masks matched directly
// in the folder, mask by mask, "*.idx" too when withIndexes (kinds 4 and
// 5). A missing folder of a mask kind gives "Kan directory %s niet vinden"
// and nothing.
std::vector<std::string> KindFiles(int kind, const std::string& folder, bool withIndexes,
                                   std::string& error);

// The large tables: "*.blb" directly in the database folder except those
// matching "*orders*.blb", in name order.
std::vector<std::string> LargeTables(const std::string& databaseFolder);
// The tables the large-tables dialog offers, by file name without extension,
// with their captions.
struct TLargeTable {
  const char* table;
  const char* caption;
};
const std::vector<TLargeTable>& LargeTableChoices();

// The first six characters of the user's name, each that is not a letter
// A-Z or a-z replaced by "_".
std::string NamePart(const std::string& userName);
// folder + "zylData_" + name part + "_" + ddmm + ".zip", or with "_02" up to
// "_100" before ".zip" for the first free name (all taken: 100).
std::string ArchiveName(const std::string& folder, const std::string& userName, TDateTime today);

// The user's details from userdata.ini ("licentie"); found false without
// the file.
struct TUserInfo {
  bool found = false;
  std::string naam, postcode, plaats, email;
};
TUserInfo ReadUserInfo(const std::string& userDataIni);
// Whose report an archive is, for its name: the company's name, or while
// none is filled in the e-mail address before its "@" (what Palentor asks
// at the first start), else "XXX"; empty without the user's details.
std::string ArchiveOwner(const TUserInfo& user);

// The staff table ("personeel" of the user database) copied into target
// with every social-security number emptied: the copy, opened through the
// engine, goes along instead of the table itself. Answers the error text,
// empty on success.
std::string CopyStaffWithoutBsn(const std::string& zyl2Folder, const std::string& target,
                                const std::string& tablePassword);

// The form fields a report carries, in order: "datum" (dd-mm-yyyy hh:mm),
// "versie", and when the user's details were found "klantnaam", "postcode",
// "plaats", "email" (an empty one as "Onbekende naam" and the like).
std::vector<platform::THttpFormPart> ReportFields(const std::string& version, const TUserInfo& user,
                                                  TDateTime now);

// The report archive's password: the setting "wachtwoord" of section
// "verzend" in zylVerzend.ini (settingsFile); the value existing archives
// use when the file or the key is missing; empty: the archive is not encrypted.
inline constexpr const char* kStandaardArchiefWachtwoord = "root(256)=16";
std::string ArchivePassword(const std::string& settingsFile);

// The hint the description starts with.
inline constexpr const char* kDescriptionHint = "Tik hier de foutomschrijving in";
// The description is missing when blank or still the hint (line breaks at
// its end left out).
bool DescriptionMissing(const std::string& text);

}  // namespace verzend
