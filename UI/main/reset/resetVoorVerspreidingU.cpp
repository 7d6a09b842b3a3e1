/*
 * Empties the user database and writes a new user's start values, once the present state has been
 * saved and zipped. Run asks its two questions and then takes the steps in a fixed order: Opslaan,
 * MaakBackup, Leeg, ZetStandaarden, Herstel. Tabellen is the one list behind the row counts, the
 * second question and the emptying, so the user is asked about the same tables that are emptied.
 * Steps report failure by an exception, except MaakBackup, which answers an empty name.
 */
#include "UI/main/reset/resetVoorVerspreidingU.h"

#include <algorithm>
#include <filesystem>

#include "All/dirKindU.h"
#include "All/zipArchiveU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/zylSchema.h"
#include "DataAccess/zylSessionU.h"
#include "UI/main/core/databaseControleU.h"
#include "classes/btwU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/profielU.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/tableDataSet.h"

namespace fs = std::filesystem;
namespace so = settingsoffset;

namespace {
constexpr const char* kCaption = "Reset voor verspreiding";
}

TResetVoorVerspreiding::TResetVoorVerspreiding(TZylSession& session, TLog log)
    : session_(session), log_(std::move(log)) {}

// A name added here is also counted by TelRijen and shown in the second question. The list is
// static, so the reference stays valid.
const std::vector<std::string>& TResetVoorVerspreiding::Tabellen() {
  static const std::vector<std::string> tabellen{
      "Artikel", "bewerkingenVoorSystemen", "bouwdeel", "concrArtikel", "gebruikerToeslag", "klant",
      "offerteToeslag", "offwerk", "personeel", "PrjDeelRglBewerkingen", "prjDeelRglBouwdeel",
      "prjDeelRglLosseBewerkingen", "producent", "Project", "ProjectDeel", "projectdeelRegel",
      "rtfTekst", "Systeem", "verbruikAlgemeen", "verbruikArtikel", "verbruikPersoneel",
      "WerkMateriaal", "toeslagPrjdeel", "artPrijs", "sdProjectDeelRegel", "norm",
      // Invoices, project heads, photos, glass profile lines, logos and the
      // update marks would otherwise stay behind as orphans, and with them
      // the maker's own invoices.
      "factuur", "hoofdProjectdeel", "foto", "glasProfielRegel", "logo", "noUpdates"};
  return tabellen;
}

std::vector<TResetTabel> TResetVoorVerspreiding::TelRijen() {
  std::vector<TResetTabel> tabellen;
  TKluisTable& t = session_.Data()->Table(kZyl2);
  for (const std::string& naam : Tabellen()) {
    TResetTabel tabel{naam, -1};
    try {
      // The session's single table object for zyl2 serves every name in turn, so it is closed
      // before it gets another name.
      t.Close();
      t.SetTableName(naam);
      t.Open();
      tabel.rijen = t.RecordCount();
      t.Close();
    } catch (const std::exception&) {
      // A table that cannot be opened is listed with an unknown count (-1);
      // the reset itself then reports what stops it.
      t.Close();
    }
    tabellen.push_back(tabel);
  }
  return tabellen;
}

// A table klant with 12 rows gives "klant: 12 rijen"; with a count of -1 it gives "klant: niet te
// lezen".
std::vector<std::string> TResetVoorVerspreiding::VernietigRegels(
    const std::vector<TResetTabel>& tabellen) {
  std::vector<std::string> regels{"Alle rijen van deze tabellen van zyl2 worden gewist:"};
  for (const TResetTabel& t : tabellen)
    regels.push_back(t.rijen < 0 ? Format("%s: niet te lezen", t.naam)
                                 : Format("%s: %d rijen", t.naam, t.rijen));
  regels.push_back("");
  regels.push_back("Er wordt eerst een backup in de backupmap gemaakt. Doorgaan J/N?");
  return regels;
}

void TResetVoorVerspreiding::Opslaan() {
  Log("Sluiten huidig project");
  // The current project is written whatever its state; the projects, articles and producers in the
  // loops below only when they report that they need saving.
  if (TProject* project = session_.GetHuidigProject()) project->update();
  for (int i = 0; i < session_.ProjectCount(); ++i)
    if (session_.GetProject(i)->NeedsSaving()) session_.GetProject(i)->update();
  session_.GebruikerToeslagen().update();
  for (TArtikel* artikel : session_.Artikelen())
    if (artikel->NeedsSaving()) artikel->update();
  session_.SaveGlansen();
  session_.SaveHoutzwaartes();
  session_.SaveKlanten();
  for (Tproducent* producent : session_.Producenten())
    if (producent->NeedsSaving()) producent->update();
  session_.SaveSettings();
  // Closing the catalogue's table and query writes their buffers out, so
  // the zip holds what was just saved.
  session_.Data()->Table(kZyl2).Close();
  session_.Data()->Query(kZyl2).Close();
}

std::string TResetVoorVerspreiding::BackupNaam(const std::string& folder, TDateTime moment) {
  const std::string stam =
      (fs::path(folder) / ("Palentor_voor_verspreiding_" + DateTimeToYMDHMSText(moment))).string();
  // The first free name wins: with stam.zip and stam_2.zip present the answer is stam_3.zip.
  // symlink_status does not follow links, so a link whose target is gone still counts as a taken
  // name.
  std::string naam = stam + ".zip";
  for (int n = 2; fs::exists(fs::symlink_status(naam)); ++n)
    naam = Format("%s_%d.zip", stam, n);
  return naam;
}

std::string TResetVoorVerspreiding::MaakBackup() {
  const std::string zyl2 = session_.GetDir(dkZyl2);
  const std::string backupDir = session_.GetDir(dkBackup);
  std::vector<zipArchive::SourceFile> files;
  std::error_code ec;
  // A folder that cannot be opened sets ec and gives no entries, hence the test after the loop.
  // Subfolders are not entered, and links are left out separately because is_regular_file follows
  // them.
  for (const auto& entry : fs::directory_iterator(zyl2, ec))
    if (entry.is_regular_file() && !entry.is_symlink())
      files.push_back({entry.path().string(), "zyl2/" + entry.path().filename().string()});
  if (ec || files.empty() || backupDir.empty()) {
    Log(Format("Kan geen backup maken van %s", zyl2));
    return std::string();
  }
  // Directory order is unspecified; sorting gives the zip a fixed order, with the settings file
  // added last.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.entry < b.entry; });
  files.push_back({session_.GetSettingsFileName(), "Palentor.dat"});
  fs::create_directories(backupDir, ec);
  const std::string zip = BackupNaam(backupDir, Now());
  std::string error;
  if (!zipArchive::WriteFilesVerified(files, zip, {}, error)) {
    Log(Format("Kan de backup %s niet maken: %s", zip, error));
    return std::string();
  }
  Log(Format("Backup gemaakt: %s", zip));
  return zip;
}

void TResetVoorVerspreiding::Leeg() {
  session_.Data()->EmptyTables(kZyl2, Tabellen(), [this](const std::string& s) { Log(s); });
}

// The ids are gathered before SetDistributionDefaults and written after it: the values they fall
// back on come from the same record that call fills anew.
void TResetVoorVerspreiding::ZetStandaarden() {
  TZylSettingsRecord& settings = session_.Settings();
  const int32_t oudeBtw = settings.GetInt32(so::StandaardBtwId);
  int32_t btwId = oudeBtw;
  bool btwGevonden = false;
  for (TBTW* btw : session_.BtwValues())
    if (btw->GetPercentage() == kStandaardBtw) {
      btwId = btw->GetID();
      btwGevonden = true;
      break;
    }
  // Without a match btwId keeps the id the settings had. The log shows the plain percentage:
  // 210000 / 10000 = 21.
  if (!btwGevonden)
    Log(Format("Kan btw var %d procent niet vinden voor het instellen van de default BTW",
               int(kStandaardBtw / 10000)));

  TprofielHandler& profielen = session_.Profielen();
  // Runs from the back so that a removal does not shift the indexes still to come: of three
  // profiles, 2 and 1 go and 0 stays.
  for (int i = profielen.AantalProfielen() - 1; i >= 1; --i)
    profielen.VerwijderProfiel(profielen.GetProfiel(i));
  // Stays -1 when there is no profile at all, and is then stored as the default profile's id.
  int32_t profielId = -1;
  if (profielen.AantalProfielen() > 0) {
    Tprofiel* eerste = profielen.GetProfiel(0);
    profielen.SetActiefProfiel(eerste);
    eerste->WisRegels();
    profielId = eerste->GetID();
  }
  profielen.update();

  int32_t eenheidId = settings.GetInt32(so::StandaardLengteEenheidId);
  bool cmGevonden = false;
  // The name is compared in upper case, so "cm" and "Cm" both match. Without a match the id
  // already in the settings is kept.
  for (int i = 0; i < session_.EenheidCount(); ++i)
    if (UpperCaseText(session_.GetEenheid(i)->GetName()) == "CM") {
      eenheidId = session_.GetEenheid(i)->GetID();
      cmGevonden = true;
      break;
    }
  if (!cmGevonden) Log("Kan de eenheid cm niet vinden");

  session_.Data()->UpdateFactuurNummer(1000);

  // The record of a new user (wages 35.00 and 40.00 included), with the
  // catalogue's ids found above.
  settings.SetDistributionDefaults(Now());
  settings.SetInt32(so::StandaardBtwId, btwId);
  settings.SetInt32(so::StandaardLengteEenheidId, eenheidId);
  settings.SetInt32(so::StandaardProfielId, profielId);
  session_.SaveSettings();
}

void TResetVoorVerspreiding::Herstel() {
  // Its own report stays out of the reset's log.
  ControleerDatabase(session_, false, true);
}

bool TResetVoorVerspreiding::Run() {
  // Any answer but mrOk stops, and both questions come before Opslaan, so refusing leaves even the
  // session's changes unsaved. The counts are therefore those of the stored rows, before unsaved
  // work is written.
  if (AskYesNo(kCaption, "Weet je zeker dat je wilt", mrNo) != mrOk) return false;
  const std::vector<TResetTabel> tabellen = TelRijen();
  if (AskYesNoLines(kCaption, VernietigRegels(tabellen), mrNo) != mrOk) return false;
  try {
    Opslaan();
    // A failed backup can come back as an empty name without an exception; without this test the
    // emptying would go on with no zip to return to.
    if (MaakBackup().empty()) {
      Log("Gestopt: er is niets gewist");
      ShowMessageBeep("De backup is niet gelukt; er is niets gewist.");
      return false;
    }
  } catch (const std::exception& e) {
    Log(Format("Gestopt: er is niets gewist (%s)", e.what()));
    ShowMessageBeep(ErrorMessageText(e));
    return false;
  }
  // A separate block, because from here on tables may already be empty when a step raises. The log
  // then must not say that nothing was erased; the zip holds the former state.
  try {
    Leeg();
    ZetStandaarden();
    Herstel();
  } catch (const std::exception& e) {
    Log(e.what());
    ShowMessageBeep(ErrorMessageText(e));
    return false;
  }
  Log("Klaar");
  return true;
}
