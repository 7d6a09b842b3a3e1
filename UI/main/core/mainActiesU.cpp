/*
 * Answers by action name whether an action is allowed, through a table of small rules over a
 * TToestand, and carries out the moves of a project. A move first builds its TVraag from the state
 * of the invoices, puts it to the user with Vraag, and changes the project only after a yes. Moves
 * to another state go through ZetProjectStatus, which applies StatusVerbod itself; archiving goes
 * straight to the session. The document functions look at the disk, so their answer can change
 * between two calls.
 */
#include "UI/main/core/mainActiesU.h"

#include <filesystem>
#include <functional>
#include <map>

#include "All/XStringList.h"
#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "DataAccess/zylSessionArchiefU.h"
#include "classes/factuurHandlerU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"

namespace MainActies {

namespace {

using TRegel = std::function<bool(const TToestand&)>;

// The project's folder; empty when its code names none.
std::string ProjectMap(TProject& project) {
  // The code is tested before a path is asked for; callers treat the empty string as a project
  // without documents.
  if (!TProject::IsGeldigeMapCode(project.GetCode())) return std::string();
  return project.GetProjectMap(false);
}

bool HeeftProject(const TToestand& t) {
  return t.project != nullptr;
}

// Includes the null test, so rules that use it need no separate HeeftProject.
bool GeenRegie(const TToestand& t) {
  return t.project != nullptr && !t.project->IsRegiewerk();
}

// Built once, at the first call. The keys must match the object names of the actions exactly:
// IsEnabled treats a name not found here as enabled, so a typing error switches a rule off
// silently. The project may be null, so a rule has to test it before using it, as OpenTekst does
// by putting HeeftProject first.
const std::map<std::string, TRegel>& Regels() {
  static const std::map<std::string, TRegel> regels{
      {"nieuweCalculatie", [](const TToestand& t) { return t.tab != 2; }},
      {"actNewRegiewerk", [](const TToestand& t) { return t.tab != 2; }},
      {"OpenOfferteAct", GeenRegie},
      {"OpenOfferteReadOnly", GeenRegie},
      {"OpenVerbruikTabbladOrders", HeeftProject},
      {"ToonVerbruik", HeeftProject},
      {"DeleteProject", [](const TToestand& t) { return HeeftProject(t) && !t.factuurRij; }},
      {"actToonProjectInfo", HeeftProject},
      {"OpenTekst",
       [](const TToestand& t) { return HeeftProject(t) && HeeftDocumenten(*t.project); }},
      // From "Opgeleverd" too, as the tab's own "Naar in uitvoering": the
      // toolbar and the menu never grey what the tab offers.
      {"NaarOrders",
       [](const TToestand& t) {
         // On tab 0 the kind of row does not matter; on tab 2 an invoice row blocks the move, and
         // on tab 1 it is off.
         return HeeftProject(t) && (t.tab == 0 || (t.tab == 2 && !t.factuurRij));
       }},
      {"NaarFactuur", [](const TToestand& t) { return HeeftProject(t) && t.tab == 1; }},
      {"NaarArchief", HeeftProject},
      {"orderToOfferte", GeenRegie},
      {"fact2Order", [](const TToestand& t) { return HeeftProject(t) && !t.factuurRij; }},
      {"actMeerwerk", GeenRegie},
      {"actFacturen", HeeftProject},
      {"MaakFactuur", HeeftProject},
      {"actToonResultaten", HeeftProject},
      {"actPrjOverzUrenTeDoenForm", [](const TToestand& t) { return t.sessieHeeftProjecten; }},
      {"Afsluiten", [](const TToestand& t) { return !t.updateLoopt; }},
      {"actCheckUpdates", [](const TToestand& t) { return !t.updateLoopt; }},
  };
  return regels;
}

// The older letters' invoices too: the project is billed with them.
bool HeeftFacturen(TProject& project) {
  return project.GetFactuurHandler()->AantalFacturenMetOude() > 0;
}

}  // namespace

// Only the part after the last dot counts: "brief.RTF" passes, while "brief.rtf.bak" and a plain
// "rtf" do not.
bool IsRtfNaam(const std::string& naam) {
  const auto punt = naam.rfind('.');
  return punt != std::string::npos && LowerCaseText(naam.substr(punt + 1)) == "rtf";
}

bool HeeftDocumenten(TProject& project) {
  // A document is a letter saved as rich text directly in the project's
  // folder, what "Documenten" and the archive's "Open document" list; in an
  // archived project's zip while its folder is packed. Photos (in their own
  // folder) and other files are none. Read from the disk at each ask.
  const std::string map = ProjectMap(project);
  std::error_code ec;
  // With ec, a folder that is missing or cannot be reached gives false instead of an exception,
  // which matters because this runs while actions are being enabled.
  if (map.empty() || !std::filesystem::is_directory(map, ec)) return false;
  if (ArchiefZipExists(map)) {
    TXStringList lijst;
    ListArchiefZip(map, lijst);
    // A slash means the entry lies in a subfolder, so "map/brief.rtf" is passed over and
    // "brief.rtf" counts. This mirrors the loose case below, which does not descend into folders.
    for (int i = 0; i < lijst.Count(); ++i)
      if (lijst[i].find('/') == std::string::npos && IsRtfNaam(lijst[i])) return true;
    return false;
  }
  // If the folder cannot be opened, ec leaves an end iterator and the loop body is not entered.
  // The name is tested first, so the file type is looked up only for rich-text names.
  for (const auto& e : std::filesystem::directory_iterator(map, ec))
    if (IsRtfNaam(e.path().filename().string()) && e.is_regular_file(ec) && !e.is_symlink(ec))
      return true;
  return false;
}

// Counts more than HeeftDocumenten looks for: the extension and the subfolder play no part. One
// letter and four photos give 5 here, so the two functions are not interchangeable.
int AantalDocumenten(TProject& project) {
  const std::string map = ProjectMap(project);
  std::error_code ec;
  if (map.empty() || !std::filesystem::is_directory(map, ec)) return 0;
  TXStringList lijst;
  ListArchiefZip(map, lijst);
  int aantal = 0;
  // Names that end in a slash are folders and are not counted as files.
  for (int i = 0; i < lijst.Count(); ++i)
    if (!EndsWith(lijst[i], "/")) ++aantal;
  return aantal;
}

bool IsEnabled(const std::string& actie, const TToestand& toestand) {
  auto it = Regels().find(actie);
  return it == Regels().end() || it->second(toestand);
}

std::vector<std::string> WisVerbod(TProject& project) {
  // Only the current year is asked about, so sent invoices from an earlier year do not block the
  // deletion here.
  if (!project.HeeftVerstuurdInJaar(CurrentYear())) return {};
  return {"U kunt een project met verstuurde facturen voor dit boekjaar niet wissen.",
          "Suggestie: verplaats het project naar het archief."};
}

TVraag WisVraag(TProject& project, int aantalDocumenten) {
  TVraag vraag{"Project wissen", {}, mrNo};
  if (aantalDocumenten != 0)
    vraag.regels.push_back(Format(
        "Wilt u het project %s met al zijn bouwdelen, bewerkingen, meetstaten en %d documenten "
        "wissen?",
        project.GetOmschrijving(), aantalDocumenten));
  else
    vraag.regels.push_back(
        Format("Wilt u het project %s met al zijn bouwdelen, bewerkingen en meetstaten wissen?",
               project.GetName()));
  return vraag;
}

// The cases are tested in order, the project without invoices first. None of them refuses the
// move: they only change the text, and a yes moves a project with unsent invoices too.
TVraag NaarOpgeleverdVraag(TProject& project) {
  if (!HeeftFacturen(project))
    return {"Project zonder facturen verplaatsen",
            {"Dit project heeft geen facturen.",
             "In tabblad 'Opgeleverd' kunt u geen facturen meer maken"},
            mrYes};
  if (project.HeeftOnverstuurdeFacturen(0))
    return {"Project met niet verzonden facturen",
            {"Dit project heeft facturen die niet verzonden zijn.",
             "Verzend de facturen en markeer alle facturen als verzonden voor u het ",
             "project verplaatst naar 'Opgeleverd'"},
            mrYes};
  return {"Verplaatsen van een project naar 'Opgeleverd'",
          {"Verplaats een project alleen naar opgeleverd als alle facturen gemaakt en verstuurd "
           "zijn en u zeker weet dat u geen meerwerk of verbruik meer gaat toevoegen.",
           "Maak en verzend facturen in het tabblad 'In uitvoering'."},
          mrYes};
}

TVraag NaarArchiefVraag(TProject& project) {
  TVraag vraag{"Project naar archief verplaatsen", {}, mrNo};
  if (!HeeftFacturen(project))
    vraag.regels = {"Dit project heeft geen facturen."};
  else if (project.HeeftOnverstuurdeFacturen(0))
    vraag.regels = {"Dit project heeft facturen die niet verzonden zijn.",
                    "Verzend de facturen en markeer alle facturen als verzonden voor u het ",
                    "project in het archief zet"};
  // The blank line separates a reason from the closing question. A project whose invoices have all
  // been sent gets the question alone.
  if (!vraag.regels.empty()) vraag.regels.push_back("");
  vraag.regels.push_back("Weet u zeker dat u dit project naar het archief wilt verplaatsen J/N?");
  return vraag;
}

std::string StatusVerbod(TProject& project, int state) {
  TFactuurHandler* facturen = project.GetFactuurHandler();
  // Only the step from state 2 back to 1 can be refused, and one sent invoice or one of the older
  // invoices is enough. Other combinations return the empty string.
  if (project.GetProjectState() == 2 && state == 1 &&
      (facturen->HeeftVerstuurdeFacturen(0) || !facturen->OudeFacturen().empty()))
    return Format(
        "Het project %s heeft minimaal één verzonden factuur en kan daarom niet meer bewerkt of "
        "terug gezet worden.",
        SingleQuoted(project.GetCode()));
  return std::string();
}

bool Vraag(const TVraag& vraag) {
  return IsOkOrYes(AskYesNoLines(vraag.caption, vraag.regels, vraag.standaard));
}

bool ZetProjectStatus(TProject& project, int state) {
  // Tested before anything changes, so a refused project keeps its state and is not saved.
  const std::string verbod = StatusVerbod(project, state);
  if (!verbod.empty()) {
    ShowMessageBeep(verbod);
    return false;
  }
  project.SetProjectState(uint8_t(state));
  project.update();
  return true;
}

bool NaarOpgeleverd(TProject& project) {
  // A no ends here with false. After a yes the move to 2 is not refused, since StatusVerbod only
  // objects to state 1.
  if (!Vraag(NaarOpgeleverdVraag(project))) return false;
  return ZetProjectStatus(project, 2);
}

bool NaarArchief(TProgramSession& session, TProject& project) {
  if (!Vraag(NaarArchiefVraag(project))) return false;
  // Archiving does not pass through ZetProjectStatus, so StatusVerbod is not consulted; the
  // question is the only barrier here.
  session.ProjectNaarArchief(&project);
  return true;
}

std::vector<std::string> GeenHistorieRegels() {
  return {"Kan bestand voor de geschiedenis van de updates niet vinden.",
          "Er zijn waarschijnlijk nog geen updates uitgevoerd"};
}

}  // namespace MainActies
