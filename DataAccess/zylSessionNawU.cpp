// The maker's data file and the user's company details.
#include "DataAccess/zylSessionNawU.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/kluisConnection.h"
#include "classes/ports/baseSessionUIu.h"
#include "platform/iniFile.h"

namespace fs = std::filesystem;

namespace {

// Service addresses are written without their scheme; the program always
// speaks https to the maker's services.
std::string ServiceAddress(const std::string& value) {
  // An empty value stays empty instead of turning into a bare scheme, so an address left blank can
  // still be recognised as blank.
  return value.empty() ? value : "https://" + value;
}

// The message is shown first, then raised: the start-up stops on it.
[[noreturn]] void ShowAndRaise(const std::string& message) {
  ShowPlainMessage(message);
  throw EZylException(message);
}

// The ini section of the company details. WriteSkeletonIfNew spells the same name in its header
// line, so the two must change together.
const char* const kLicentie = "licentie";

// The lines of the maker's data file that hold something: "//" starts a
// comment, blanks around a line do not count.
std::vector<std::string> MakerDataLines(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // The first "//" cuts the line wherever it stands, also inside a value: "URL=a//b" keeps only
    // "URL=a". This is why a service address in the file cannot carry its scheme.
    const size_t comment = line.find("//");
    if (comment != std::string::npos) line.erase(comment);
    line = TrimText(line);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// The key of a line, upper-cased, and its value, both trimmed; false for a
// line without "=".
bool SplitMakerDataLine(const std::string& line, std::string& key, std::string& value) {
  // Only the first "=" separates, so a value may hold more of them: "URL=p?id=5" gives the key
  // "URL" and the value "p?id=5".
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = UpperCaseText(TrimText(line.substr(0, eq)));
  value = TrimText(line.substr(eq + 1));
  return true;
}

}  // namespace

// ---- TZylSoftware ----

TZylSoftware::TZylSoftware(const std::string& folder) : folder_(AddTrailingBackslash(folder)) {}

// A missing file is reported and answered with false, while a line without "=" or a missing key is
// shown and raised. All lines are gathered before the first field is set, so a malformed line
// leaves the object as it was; a missing key can leave it partly filled, without the loaded mark.
bool TZylSoftware::Load() {
  const std::string fileName = GetFileName();
  std::error_code ec;
  std::ifstream in(fileName, std::ios::binary);
  // Opening a directory as a stream can succeed on some platforms, hence the separate test for a
  // regular file. The error code keeps that test from throwing.
  if (!fs::is_regular_file(fileName, ec) || !in) {
    ShowMessageBeep(Format("Kan het bestand %s niet vinden", SingleQuoted(fileName)));
    return false;
  }
  const std::vector<std::string> lines = MakerDataLines(in);
  std::map<std::string, std::string> values;  // upper-case key; the last one counts
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string key, text;
    if (!SplitMakerDataLine(lines[i], key, text))
      ShowAndRaise(Format("In de %de regel van %s (regel:%s) staat geen = teken", int(i + 1),
                          fileName, lines[i]));
    values[key] = text;
  }
  // Looks up regardless of case, so "postbus" finds the key stored as "POSTBUS". The key has to be
  // present, but its value may be empty.
  auto value = [&](const char* key) -> const std::string& {
    const auto it = values.find(UpperCaseText(key));
    if (it == values.end()) ShowAndRaise(Format("Kan veld %s in %s niet vinden", key, fileName));
    return it->second;
  };
  SetEmail(value("EMAIL"));
  SetName(value("NAAM"));
  SetPostcode(value("POSTCODE"));
  postbus_ = value("postbus");
  SetPostbus(postbus_);
  SetPlaats(value("PLAATS"));
  SetTelefoon(value("TELEFOON"));
  SetFax(value("FAX"));
  url_ = value("URL");
  updateUrl_ = ServiceAddress(value("UPDATE_URL"));
  updateDataUrl_ = ServiceAddress(value("UPDATE_DATA_URL"));
  forumUrl_ = ServiceAddress(value("FORUM_URL"));
  probleemMeldenUrl_ = ServiceAddress(value("PROBLEEM_MELDEN_URL"));
  helpNetUrl_ = ServiceAddress(value("HELP_NET_URL"));
  SetNeedsSaving(false);
  SetLoaded(true);
  return true;
}

// More lenient than Load: a missing file gives the defaults and a line without "=" is skipped. A
// key that is present replaces its default even when its value is empty, and the last of several
// equal keys counts.
TMakerSettings ReadMakerSettings(const std::string& fileName) {
  TMakerSettings settings{kStandaardTabelWachtwoord, ""};
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return settings;
  for (const std::string& line : MakerDataLines(in)) {
    std::string key, value;
    if (!SplitMakerDataLine(line, key, value)) continue;
    if (key == "TABEL_WACHTWOORD") settings.tabelWachtwoord = value;
    if (key == "INVOER_TOEGANG") settings.invoerToegang = value;
  }
  return settings;
}

// ---- TLicentieHouder ----

TLicentieHouder::TLicentieHouder(TBaseSessionUI* ui, std::string fileName)
    : ui_(ui), fileName_(std::move(fileName)) {
  ZYL_ASSERT(ui_ != nullptr, "sessionUI is niet gedefineerd voor licentiehouder");
}

void TLicentieHouder::SetBtwNummer(const std::string& text) {
  Zet(btwNummer_, text);
}
void TLicentieHouder::SetGRekening(const std::string& text) {
  Zet(gRekening_, text);
}
void TLicentieHouder::SetKvkNummer(const std::string& text) {
  Zet(kvkNummer_, text);
}

void TLicentieHouder::load() {
  if (opened_) return;
  // Set before the work starts, so a second call does nothing, even when the user declined the
  // question or the first call raised.
  opened_ = true;
  std::error_code ec;
  if (fs::exists(fileName_, ec)) {
    const TIniFile ini(fileName_);
    // A key the file lacks reads as empty: a file that a first run left
    // with only some keys must not block every later start. The e-mail
    // address is read below.
    for (const auto& veld : Velden())
      if (veld.first != "email") SetVeld(veld.first, ini.ReadString(kLicentie, veld.first, ""));
  }
  // "x" marks an address that was never stored. A missing file or key leaves it in place and leads
  // to the question; an empty stored address differs from "x" and is accepted without asking.
  std::string email = "x";
  if (fs::exists(fileName_, ec)) email = TIniFile(fileName_).ReadString(kLicentie, "email", "x");
  if (email == "x") {
    const int answer = ui_->AskEmail();
    if (answer == mrOk || answer == mrYes) {
      email = ui_->GetAskEmailAdres();
      // Has to come before the write below: once the file exists, the skeleton is no longer
      // written and a new file would lack the other keys.
      WriteSkeletonIfNew();
      TIniFile(fileName_).WriteString(kLicentie, "email", email);
      SetEmail(email);
      emailGevraagd_ = true;
    } else {
      ShowPlainMessage("De emailgegevens zijn niet opgeslagen. Het programma wordt afgebroken");
      // Loading still runs to its end after a refusal; this flag only records that the program has
      // to stop.
      terminateRequested_ = true;
    }
    // Freed after both answers, and only once the address has been taken from the form.
    ui_->FreeAskEmailForm();
  } else {
    SetEmail(email);
  }
  SetNeedsSaving(false);
  TNawObject::load();
}

// Blanks alone count as empty. Each test overwrites the one before, so with both name and town
// empty the message names "plaats".
void TLicentieHouder::Controleer() const {
  std::string leeg;
  if (TrimText(GetName()).empty()) leeg = "naam";
  if (TrimText(GetStraat()).empty()) leeg = "straat";
  if (TrimText(GetPostcode()).empty()) leeg = "postcode";
  if (TrimText(GetPlaats()).empty()) leeg = "plaats";
  if (!leeg.empty()) throw EZylException(Format("De %s mag niet leeg zijn", leeg));
}

void TLicentieHouder::WriteSkeletonIfNew() const {
  std::error_code ec;
  // An existing file is left untouched, whatever keys it holds.
  if (fs::exists(fileName_, ec)) return;
  std::ofstream out(fileName_, std::ios::binary);
  for (const char* line : {"[licentie]", "Voorvoegsel =", "Naam =", "Postbus =", "Straat =",
                           "Postcode =", "Plaats =", "Btwnummer =", "G_Rekening =", "KvkNummer =",
                           "Rekeningnummer =", "fax =", "mobiel =", "telefoon =", "email ="})
    out << line << '\n';
  // Closing flushes the buffer, so the test below also catches a write that fails only at that
  // point.
  out.close();
  if (!out) throw EIniFileError("kan het bestand niet schrijven");
}

void TLicentieHouder::update() {
  // Outside the try block, so an empty required field reaches the caller with its own message and
  // before the file is touched.
  Controleer();
  try {
    WriteSkeletonIfNew();
    TIniFile ini(fileName_);
    for (const auto& [key, value] : Velden())
      ini.WriteString(kLicentie, key, value);
  } catch (const std::exception& e) {
    const std::string message = Format(
        "Kan de persoonlijke gegevens niet opslaan in %s. Foutmelding: %s", fileName_, e.what());
    ShowMessageBeep(message);
    throw EZylException(message);
  }
  // Reached only when every key was written; after a failure the object still counts as unsaved.
  SetNeedsSaving(false);
}

// Both directions use these keys: update writes the pairs, and load takes the names and hands them
// to SetVeld. A key added here therefore needs a branch there, or load raises as soon as the file
// exists.
std::vector<std::pair<std::string, std::string>> TLicentieHouder::Velden() const {
  return {{"voorVoegsel", GetVoorvoegsel()},
          {"naam", GetName()},
          {"straat", GetStraat()},
          {"postbus", GetPostbus()},
          {"postcode", GetPostcode()},
          {"plaats", GetPlaats()},
          {"BTWNummer", btwNummer_},
          {"G_Rekening", gRekening_},
          {"RekeningNummer", GetRekeningnummer()},
          {"KvKNummer", kvkNummer_},
          {"fax", GetFax()},
          {"telefoon", GetTelefoon()},
          {"mobiel", GetMobiel()},
          {"email", GetEmail()}};
}

void TLicentieHouder::SetVeld(std::string_view key, const std::string& tekst) {
  const std::string k = UpperCaseText(key);
  // The address is set as a whole, so one part is changed in a copy and the copy put back; the
  // other parts keep their values.
  TAdres adres = GetAdres();
  std::string* deel = k == "STRAAT"     ? &adres.straat
                      : k == "POSTBUS"  ? &adres.postbus
                      : k == "POSTCODE" ? &adres.postcode
                      : k == "PLAATS"   ? &adres.plaats
                                        : nullptr;
  if (deel != nullptr) {
    *deel = tekst;
    SetAdres(adres);
  } else if (k == "VOORVOEGSEL") {
    SetVoorvoegsel(tekst);
  } else if (k == "NAAM") {
    SetName(tekst);
  } else if (k == "BTWNUMMER") {
    SetBtwNummer(tekst);
  } else if (k == "G_REKENING") {
    SetGRekening(tekst);
  } else if (k == "REKENINGNUMMER") {
    SetRekeningnummer(tekst);
  } else if (k == "KVKNUMMER") {
    SetKvkNummer(tekst);
  } else if (k == "FAX") {
    SetFax(tekst);
  } else if (k == "TELEFOON") {
    SetTelefoon(tekst);
  } else if (k == "MOBIEL") {
    SetMobiel(tekst);
  } else if (k == "EMAIL") {
    SetEmail(tekst);
  } else {
    throw EZylException(Format("Onbekend veld %s in de bedrijfsgegevens", std::string(key)));
  }
}

void TLicentieHouder::Assign(const TIDObject* other) {
  TNawObject::Assign(other);
  // From any other kind of object only the base fields are taken. The file name and the state of
  // loading stay this object's own.
  if (const auto* o = dynamic_cast<const TLicentieHouder*>(other)) {
    SetKvkNummer(o->kvkNummer_);
    SetGRekening(o->gRekening_);
    SetBtwNummer(o->btwNummer_);
    ui_ = o->ui_;
  }
}
