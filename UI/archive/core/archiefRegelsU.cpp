/*
 * Answers the archive window's questions about a project: what a cell shows, whether an action
 * applies, what a message says and where the documents are. Cell texts are borrowed from the main
 * grid where a column maps to one of its kinds. TUitgepakteMap and MaakWeerActief unpack through
 * TArchiefHandler and hand zip failures back as lines to show, an empty list meaning there is
 * nothing to report. Order matters in both: Sluit packs only what Open unpacked, and a project is
 * saved before the session gets it.
 */
#include "UI/archive/core/archiefRegelsU.h"

#include <sys/stat.h>

#include <array>
#include <functional>
#include <map>

#include "All/loggerU.h"
#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/archiefU.h"
#include "DataAccess/programSessionU.h"
#include "DataAccess/zylSessionArchiefU.h"
#include "UI/main/core/mainActiesU.h"
#include "UI/main/core/mainGridModelU.h"
#include "classes/classIdU.h"
#include "classes/factuurHandlerU.h"
#include "classes/projectU.h"
#include "platform/scopeGuard.h"

namespace ArchiefRegels {

namespace {

// The unit's messages.
constexpr const char* kWisVerbod =
    "U kunt een project met verstuurde facturen voor dit boekjaar niet wissen.";
constexpr const char* kWisVraag =
    "Weet u zeker dat u het project %s uit het archief wilt verwijderen?";
constexpr const char* kTerugzetKop =
    "Het project met code %s terug zetten naar het tabblad %s in het projectenoverzicht?";
constexpr const char* kNietUitgepakt =
    "De documenten van het project kunnen niet uitgepakt worden.";
constexpr const char* kNietIngepakt =
    "De documenten van het project konden niet opnieuw ingepakt worden en blijven uitgepakt.";

// Columns of the archive grid and the main grid's text kind that fills each
// (-1: a text of the archive's own).
constexpr std::array<TKolom, KolomCount> kKolommen{{
    {"Code", 10, false, false},
    {"Aanmaakdatum", 10, true, true},
    {"Klant", 20, false, false},
    {"aanbestedingdatum", 10, true, true},
    {"Omschrijving", 20, false, false},
    {"Status", 10, true, false},
    {"Regie/Offerte", 10, true, false},
    {"Eerste fktnr.", 10, false, false},
}};
// Runs parallel to kKolommen, so a column added there needs its entry here: column 3,
// aanbestedingdatum, takes main grid kind 5.
constexpr std::array<int, KolomCount> kMainGridSoort{0, 2, 3, 5, 4, -1, 1, -1};

// The trailing separator has to go first: with it, lstat would follow a link to a folder and
// report the folder itself.
bool IsMapZonderLink(const std::string& map) {
  struct stat st {};
  return !map.empty() && ::lstat(StripTrailingBackslash(map).c_str(), &st) == 0 &&
         S_ISDIR(st.st_mode);
}

// The project's own folder, empty when its code names none or it is missing.
std::string EigenMap(TProject& project) {
  // The code is checked before a path is made of it, so an invalid one never reaches the file
  // system.
  if (!TProject::IsGeldigeMapCode(project.GetCode())) return std::string();
  const std::string map = project.GetProjectMap(false);
  return IsMapZonderLink(map) ? map : std::string();
}

std::vector<std::string> FoutRegels(const char* kop, const std::string& fout) {
  return {kop, "Foutmelding: " + fout};
}

bool HeeftProject(TProject* project) {
  return project != nullptr;
}

}  // namespace

// Raises std::out_of_range outside 0..7; a negative number becomes a huge size_t and fails too.
// CelTekst answers an empty text instead.
const TKolom& Kolom(int kolom) {
  return kKolommen.at(size_t(kolom));
}

std::string CelTekst(TProject& project, int kolom) {
  if (kolom < 0 || kolom >= KolomCount) return std::string();
  if (kMainGridSoort[size_t(kolom)] >= 0)
    return MainGrid::ProjectTekst(project, kMainGridSoort[size_t(kolom)]);
  // Only columns 5 and 7 get this far. Another column marked -1 needs its own branch, or it would
  // show the first invoice number.
  if (kolom == 5) return ProjectStateToString(project.GetProjectState());
  return project.GetFactuurHandler()->GetEersteCode();
}

// Names match exactly, letter case included: "Openfactuur" has a rule, "OpenFactuur" has none and
// would count as enabled. Each rule must cope with nullptr itself, as it is passed on unchecked.
bool IsEnabled(const std::string& actie, TProject* project) {
  using TRegel = std::function<bool(TProject*)>;
  static const std::map<std::string, TRegel> regels{
      {"OpenOfferte", [](TProject* p) { return p != nullptr && !p->IsRegiewerk(); }},
      {"OpenOrder", HeeftProject},
      {"Openfactuur",
       [](TProject* p) {
         return p != nullptr && p->GetFactuurHandler()->AantalFacturenMetOude() > 0;
       }},
      {"Verwijder", HeeftProject},
      {"actOpendocument",
       [](TProject* p) { return p != nullptr && MainActies::HeeftDocumenten(*p); }},
      {"actMkPrjActiveAgain", HeeftProject},
  };
  auto it = regels.find(actie);
  return it == regels.end() || it->second(project);
}

std::string WisVerbod(TProject& project) {
  // The year is taken at each call, so the answer for the same project can change at the turn of
  // the year.
  return project.HeeftVerstuurdInJaar(CurrentYear()) ? kWisVerbod : std::string();
}

std::string WisVraag(TProject& project) {
  return Format(kWisVraag, project.GetOmschrijving());
}

std::string TerugzetKop(TProject& project) {
  const auto& tabs = MainGrid::TabCaptions();
  const size_t state = project.GetProjectState();
  // A state beyond the tab list gives an empty caption, shown as an empty pair of quotes, instead
  // of reading past the end.
  const std::string tab = state < tabs.size() ? LowerFirst(tabs[state]) : std::string();
  return Format(kTerugzetKop, SingleQuoted(project.GetCode()), SingleQuoted(tab));
}

std::string DocumentMap(TProject& project, TProgramSession& session) {
  const std::string eigen = EigenMap(project);
  // Only the fallback gets its trailing separator here; the own folder is returned as
  // GetProjectMap spells it.
  return eigen.empty() ? AddTrailingBackslash(session.GetDocumentenDir()) : eigen;
}

bool TUitgepakteMap::Open(std::vector<std::string>& melding) {
  melding.clear();
  // Forgets an earlier unpacking, so call Sluit before opening the same object again, or Sluit no
  // longer knows it has to pack.
  uitgepakt_ = false;
  // No real folder or no zip counts as success with uitgepakt_ still false, which makes the later
  // Sluit do nothing.
  if (!IsMapZonderLink(map_) || !ArchiefZipExists(map_)) return true;
  TLogger stil;
  std::string fout;
  if (!TArchiefHandler(map_).Unzip(stil, fout)) {
    melding = FoutRegels(kNietUitgepakt, fout);
    return false;
  }
  uitgepakt_ = true;
  return true;
}

bool TUitgepakteMap::Sluit(std::vector<std::string>& melding) {
  melding.clear();
  if (!uitgepakt_) return true;
  // Cleared before packing: after a failure a second Sluit does not retry but answers true without
  // lines.
  uitgepakt_ = false;
  TLogger stil;
  std::string fout;
  if (!TArchiefHandler(map_).Zip(stil, fout)) {
    melding = FoutRegels(kNietIngepakt, fout);
    return false;
  }
  return true;
}

std::vector<std::string> MaakWeerActief(TProgramSession& session, TProject& project) {
  // Saved before the session takes it: a project that cannot be stored as
  // active must not show among the open ones while its row says archived.
  project.SetInArchief(false);
  // Sets the flag back while an exception from update passes through. Once the row is stored the
  // guard is dismissed, so a later failure cannot make the object say archived while its row says
  // active.
  auto backInArchive = platform::OnFailure([&] { project.SetInArchief(true); });
  project.update();
  backInArchive.Dismiss();
  session.AddProject(&project);
  std::vector<std::string> melding;
  // EigenMap rather than DocumentMap: the fallback is the session's shared folder, and a zip there
  // is not this project's to unpack.
  const std::string map = EigenMap(project);
  if (map.empty() || !ArchiefZipExists(map)) return melding;
  TLogger stil;
  std::string fout;
  if (!TArchiefHandler(map).Unzip(stil, fout)) melding = FoutRegels(kNietUitgepakt, fout);
  return melding;
}

}  // namespace ArchiefRegels
