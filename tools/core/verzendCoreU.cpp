// ZylVerzend's offered kinds, large tables, archive names, archive password
// and user details.
#include "tools/core/verzendCoreU.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "All/zylBase.h"
#include "All/zylText.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/sessions.h"
#include "platform/iniFile.h"

namespace verzend {
namespace {

namespace fs = std::filesystem;

// The mask must fit the whole name: "*.dat" takes "ORDERS.DAT" but not "a.dat.old". A plain name
// works as a mask too, as long as it has no "*", "?" or "[". An error of fnmatch counts as no
// match.
bool MatchesNoCase(const std::string& mask, const std::string& name) {
  return ::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// The regular files directly in folder, in name order; false when it
// cannot be read.
bool FilesIn(const std::string& folder, std::vector<std::string>& names) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (dirent* e = ::readdir(dir)) {
    struct stat st {};
    const std::string path = DirWithBackslash(folder) + e->d_name;
    // lstat does not follow links, so a symbolic link to a file is left out, as are "." and "..",
    // which are folders. An entry that cannot be examined is skipped without failing the listing.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(e->d_name);
  }
  ::closedir(dir);
  // readdir gives no fixed order; the file lists of KindFiles and LargeTables get theirs from this
  // sort. It compares bytes, so "Z.dat" comes before "a.dat".
  std::sort(names.begin(), names.end());
  return true;
}

// Pads only: 7 becomes "07", 12 stays "12".
std::string TwoDigits(int n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

}  // namespace

const std::vector<TOfferedKind>& OfferedKinds() {
  // Built at the first call and kept until the program ends, so the references that this function
  // and OfferedKind hand out stay valid.
  static const std::vector<TOfferedKind> kinds = {
      {dkUserSettings, {"palentor.dat"}, false, true},
      {dkUserInfo, {"userdata.ini"}, false, true},
      {dkZyl1, {"*.dat", "*.blb"}, true, false},
      {dkZyl2, {"*.dat", "*.blb"}, true, true},
      {dkZylSoftware, {"Palentor.zys"}, false, true},
      {dkUpdateHistory, {"updateHistory.txt"}, false, true},
  };
  return kinds;
}

// Both failures are exceptions. KindFiles lets them pass, so an unknown kind does not reach its
// caller through the error text.
const TOfferedKind& OfferedKind(int kind) {
  if (kind == 0) throw EZylException("Onbekend soort dir");
  for (const TOfferedKind& k : OfferedKinds())
    if (k.kind == kind) return k;
  throw EZylException("Onbekend soort dir: '" + DirKindCaption(kind) + "'");
}

std::vector<std::string> KindFiles(int kind, const std::string& folder, bool withIndexes,
                                   std::string& error) {
  error.clear();
  const TOfferedKind& offered = OfferedKind(kind);
  const std::string base = DirWithBackslash(folder);
  std::vector<std::string> files, names;
  if (!offered.masks) {
    // The result is not looked at on purpose of the rule for single names: an unreadable folder
    // leaves the list empty, each wanted name then comes back as given, and error stays empty.
    FilesIn(folder, names);
    for (const std::string& wanted : offered.names) {
      // With "Palentor.DAT" in the folder, the wanted "palentor.dat" gives the path of
      // "Palentor.DAT", which matters where letter case tells files apart. Of two names that
      // differ only in case, the first in sorted order wins.
      auto found = std::find_if(names.begin(), names.end(),
                                [&](const std::string& n) { return MatchesNoCase(wanted, n); });
      files.push_back(base + (found != names.end() ? *found : wanted));
    }
    return files;
  }
  if (!FilesIn(folder, names)) {
    error = "Kan directory " + folder + " niet vinden";
    return files;
  }
  // A copy, as the list of OfferedKinds is shared and must not gain "*.idx".
  std::vector<std::string> masks = offered.names;
  if (withIndexes) masks.push_back("*.idx");
  // Masks outside, names inside: a.blb, a.dat and b.dat come out as a.dat, b.dat, a.blb. A file
  // that fitted two masks would be listed twice; the present masks end in different extensions, so
  // none does.
  for (const std::string& mask : masks)
    for (const std::string& name : names)
      if (MatchesNoCase(mask, name)) files.push_back(base + name);
  return files;
}

std::vector<std::string> LargeTables(const std::string& databaseFolder) {
  std::vector<std::string> names, tables;
  // An unreadable folder is no error here: it gives an empty list, just like a folder without
  // large tables.
  FilesIn(databaseFolder, names);
  for (const std::string& name : names)
    if (MatchesNoCase("*.blb", name) && !MatchesNoCase("*orders*.blb", name))
      tables.push_back(DirWithBackslash(databaseFolder) + name);
  return tables;
}

const std::vector<TLargeTable>& LargeTableChoices() {
  static const std::vector<TLargeTable> choices = {
      {"logo", "logo"},           {"artikel", "artikelen"},
      {"klant", "klanten"},       {"project", "projecten"},
      {"personeel", "personeel"}, {"producent", "producent/fabrikant"},
      {"systeem", "systemen"},    {"RTFTekst", "brieven/overzichten"},
  };
  return choices;
}

std::string NamePart(const std::string& userName) {
  // Characters, not bytes: a letter outside A-Z counts once.
  std::string part;
  int taken = 0;
  for (size_t i = 0; i < userName.size() && taken < 6; ++taken) {
    const auto c = static_cast<unsigned char>(userName[i]);
    // The first byte of a UTF-8 character tells its length, so the loop steps over whole
    // characters: "Jörg B" becomes "J_rg_B", the two bytes of "ö" giving one "_". A shorter name
    // is not padded, and an empty one gives an empty part.
    size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    part += letter ? static_cast<char>(c) : '_';
    i += length;
  }
  return part;
}

std::string ArchiveName(const std::string& folder, const std::string& userName, TDateTime today) {
  int year, month, day;
  DecodeDate(today, year, month, day);
  // Day before month, without the year: for "Jansen" on 5 March the stem ends in
  // "zylData_Jansen_0503". An archive of the same day in another year therefore also takes the
  // name, and the next gets "_02".
  const std::string stem = DirWithBackslash(folder) + "zylData_" + NamePart(userName) + "_" +
                           TwoDigits(day) + TwoDigits(month);
  if (!fs::exists(stem + ".zip")) return stem + ".zip";
  // Only looks for a free name and creates nothing, so the name is not reserved until the caller
  // writes the file. The "_100" after the loop is given without a look at the disk.
  for (int n = 2; n < 100; ++n)
    if (!fs::exists(stem + "_" + TwoDigits(n) + ".zip")) return stem + "_" + TwoDigits(n) + ".zip";
  return stem + "_100.zip";
}

TUserInfo ReadUserInfo(const std::string& userDataIni) {
  TUserInfo user;
  if (!fs::is_regular_file(userDataIni)) return user;
  try {
    TIniFile ini(userDataIni);
    // Set before the reading and taken back when it throws. Fields read before the exception keep
    // their text, so callers must go by found and not by the fields.
    user.found = true;
    user.naam = ini.ReadString("licentie", "naam", "");
    user.postcode = ini.ReadString("licentie", "postcode", "");
    user.plaats = ini.ReadString("licentie", "plaats", "");
    user.email = ini.ReadString("licentie", "email", "");
  } catch (const std::exception&) {
    user.found = false;
  }
  return user;
}

std::string ArchiveOwner(const TUserInfo& user) {
  if (!user.found) return std::string();
  if (!TrimText(user.naam).empty()) return TrimText(user.naam);
  const std::string email = TrimText(user.email);
  // Without an "@", find gives npos and substr takes the whole text; a text that starts with "@"
  // leaves nothing and ends at "XXX".
  const std::string local = email.substr(0, email.find('@'));
  return local.empty() ? "XXX" : local;
}

// Copies first and empties afterwards, in the copy only; the files in zyl2Folder are just read.
// The copy is fit to go along only after an empty answer, since every error returns before the
// update has succeeded.
std::string CopyStaffWithoutBsn(const std::string& zyl2Folder, const std::string& target,
                                const std::string& tablePassword) {
  std::vector<std::string> names;
  if (!FilesIn(zyl2Folder, names)) return "Kan directory " + zyl2Folder + " niet vinden";
  bool any = false;
  for (const std::string& name : names) {
    // Any extension, so the files that belong to the table under the same name come along. Copies
    // from an earlier run are overwritten.
    if (!MatchesNoCase("personeel.*", name)) continue;
    std::error_code ec;
    fs::copy_file(DirWithBackslash(zyl2Folder) + name, DirWithBackslash(target) + name,
                  fs::copy_options::overwrite_existing, ec);
    if (ec) return "Kan " + name + " niet kopiëren: " + ec.message();
    any = true;
  }
  if (!any) return "Kan de tabel personeel niet vinden in " + zyl2Folder;
  try {
    // Numbers the sessions within the process, so each call gets a name of its own
    // ("zylVerzend_1", "zylVerzend_2") and its password goes to that session. The query finds the
    // session by name, so name and password must be set before ExecSQL.
    static std::atomic<int> sessions{0};
    TKluisSession session;
    session.SetSessionName("zylVerzend_" + std::to_string(++sessions));
    session.AddPassword(tablePassword);
    TKluisQuery query;
    query.SetSessionName(session.SessionName());
    // The database is the target folder itself, so the UPDATE reaches the copied table and not the
    // original.
    query.SetDatabaseName(StripTrailingBackslash(target));
    query.SetSQL("UPDATE personeel SET sofinummer = ''");
    query.ExecSQL();
  } catch (const std::exception& e) {
    return std::string("Kan de sofinummers niet wissen: ") + e.what();
  }
  return {};
}

std::string ArchivePassword(const std::string& settingsFile) {
  // With the error code this check does not throw; a path that cannot be examined counts as no
  // file and gives the standard value, as does an exception while reading.
  std::error_code ec;
  if (!fs::is_regular_file(settingsFile, ec)) return kStandaardArchiefWachtwoord;
  try {
    return TIniFile(settingsFile).ReadString("verzend", "wachtwoord", kStandaardArchiefWachtwoord);
  } catch (const std::exception&) {
    return kStandaardArchiefWachtwoord;
  }
}

bool DescriptionMissing(const std::string& text) {
  std::string trimmed = text;
  // Only line breaks are taken off for the comparison with the hint: the hint with two empty lines
  // below it is missing, the hint with words behind it is a description.
  while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r'))
    trimmed.pop_back();
  return trimmed == kDescriptionHint || IsBlank(text);
}

std::vector<platform::THttpFormPart> ReportFields(const std::string& version, const TUserInfo& user,
                                                  TDateTime now) {
  int hour, minute, second, msec;
  DecodeTime(now, hour, minute, second, msec);
  std::vector<platform::THttpFormPart> fields = {
      {"datum", DateToDMYText(now) + " " + TwoDigits(hour) + ":" + TwoDigits(minute)},
      {"versie", version},
  };
  if (user.found) {
    // Only a wholly empty value gets the fallback; one of blanks is sent as it is.
    auto orElse = [](const std::string& value, const char* fallback) {
      return value.empty() ? std::string(fallback) : value;
    };
    fields.push_back({"klantnaam", orElse(user.naam, "Onbekende naam")});
    fields.push_back({"postcode", orElse(user.postcode, "Onbekende postcode")});
    fields.push_back({"plaats", orElse(user.plaats, "Onbekende plaats")});
    fields.push_back({"email", orElse(user.email, "Onbekend emailadres")});
  }
  return fields;
}

}  // namespace verzend
