// The session's life cycle: creation, the start-up loading, the
// command-line tasks, the close-down and the session's own services.
#include "DataAccess/zylSessionU.h"
#include "classes/eldersGewijzigdU.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "All/VVersionInfo.h"
#include "All/invoerU.h"
#include "All/xmlU.h"
#include "All/zylFormat.h"
#include "All/zylShell.h"
#include "All/zylText.h"
#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/oudeProjectenU.h"
#include "DataAccess/projectSlotU.h"
#include "DataAccess/zylSessionArchiefU.h"
#include "DataAccess/zylSessionCodeStoreU.h"
#include "classes/artikelU.h"
#include "classes/factuurU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/profielU.h"
#include "classes/toeslagU.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/removeTree.h"
#include "platform/scopeGuard.h"

namespace fs = std::filesystem;

namespace {

// The version of the export format the program writes.
const char* const kExportVersie = "1.0";

template <class... Args>
void ShowPlainMessageFmt(std::string_view format, const Args&... args) {
  ShowPlainMessage(Format(format, args...));
}

// A decimal number and nothing else (a sign allowed).
bool ParseTaskNumber(const std::string& text, int& n) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, n);
  return error == std::errc() && end == last && first != last;
}

// The project and the archive listing name entries of the document folder.
// Only a relative path of plain components that runs through real folders
// to a regular file is deleted: no absolute path, no "..", no link.
enum class TArchiefEntry { Refused, File, Folder };

TArchiefEntry ResolveArchiefEntry(const fs::path& folder, std::string name, fs::path& resolved) {
  std::replace(name.begin(), name.end(), '\\', '/');
  const bool folderEntry = !name.empty() && name.back() == '/';
  while (!name.empty() && name.back() == '/')
    name.pop_back();
  if (name.empty() || name.front() == '/') return TArchiefEntry::Refused;
  resolved = folder;
  const fs::path relative(name);
  for (auto it = relative.begin(); it != relative.end(); ++it) {
    const std::string part = it->string();
    if (part.empty() || part == "." || part == "..") return TArchiefEntry::Refused;
    resolved /= part;
    struct stat st {};
    if (::lstat(resolved.c_str(), &st) != 0) return TArchiefEntry::Refused;
    const bool last = std::next(it) == relative.end();
    if (S_ISDIR(st.st_mode)) {
      if (last) return TArchiefEntry::Folder;
      continue;
    }
    // A link, a device or a file in the middle of the path ends it here.
    if (!last || folderEntry || !S_ISREG(st.st_mode)) return TArchiefEntry::Refused;
    return TArchiefEntry::File;
  }
  return TArchiefEntry::Refused;
}

// The project's documents: every listed file inside the folder, the
// folder's own archive zip, emptied subfolders, then the folder when empty.
void DeleteProjectDocuments(std::string projectMap) {
  // Without its trailing separator the folder's own name is not resolved:
  // a link named like the project is seen as a link.
  while (projectMap.size() > 1 && projectMap.back() == '/')
    projectMap.pop_back();
  const fs::path folder(projectMap);
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return;
  std::error_code error;
  if (!S_ISDIR(st.st_mode)) {
    // A link named like the project: removed as a link, never followed.
    if (S_ISLNK(st.st_mode)) platform::RemoveFile(folder.string(), error);
    return;
  }
  TXStringList listing;
  ListArchiefZip(folder.string(), listing);
  std::vector<fs::path> folders;
  for (int i = 0; i < listing.Count(); ++i) {
    fs::path entry;
    switch (ResolveArchiefEntry(folder, listing.Strings(i), entry)) {
      case TArchiefEntry::File:
        platform::RemoveFile(entry.string(), error);
        break;
      case TArchiefEntry::Folder:
        folders.push_back(entry);
        break;
      case TArchiefEntry::Refused:
        break;
    }
  }
  fs::path zip;
  if (ResolveArchiefEntry(folder, fs::path(ArchiefZipFileName(folder.string())).filename(), zip) ==
      TArchiefEntry::File)
    platform::RemoveFile(zip.string(), error);
  // Deepest first; a folder that still holds something stays.
  std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
    return a.string().size() > b.string().size();
  });
  for (const fs::path& f : folders)
    ::rmdir(f.c_str());
  ::rmdir(folder.c_str());
}

std::unique_ptr<TBaseSessionUI> CheckedSessionUI(std::unique_ptr<TBaseSessionUI> ui) {
  ZYL_ASSERT(ui != nullptr, "de sessie heeft een gebruikersinterface nodig");
  return ui;
}

// What the customer observer reaches of the session.
class TSessionObserverSessie : public TObserverSessie {
 public:
  explicit TSessionObserverSessie(TZylSession& session) : session_(session) {}
  void GetProjecten(TProjectList& list) override {
    for (int i = 0; i < session_.ProjectCount(); ++i)
      list.Add(session_.GetProject(i));
  }
  TKlant* GetKlantById(int id) override { return session_.GetKlantById(id); }

 private:
  TZylSession& session_;
};

// The steps of the catalogue loading: progress text and percentage.
struct TLoadStep {
  const char* text;
  int percent;
};

}  // namespace

// The catalogue's part of the start-up, in its order; the step number is
// the index + 1 (see LoadCatalogue).
static const TLoadStep kLoadSteps[] = {
    {"initialiseren Spouw vullingsoorten", 4},
    {"initialiseren Spouw vullingsoorten", 5},
    {"initialiseren glas isolatieklassen", 5},
    {"initialiseren glas NEN-tabel", 5},
    {"initialiseren toeslagen", 7},
    {"initialiseren Eenheden", 7},
    {"initialiseren Houtzwaartes", 8},
    {"initialiseren Glanzen", 8},
    {"initialiseren klanten", 9},
    {"initialiseren soorten ondergronden", 9},
    {"initialiseren soorten bewerkingen", 10},
    {"initialiseren bewerkingsubtypes", 12},
    {"initialiseren bewerkingen", 14},
    {"initialiseren btw-waarden", 14},
    {"initialiseren hoofdartikelen", 14},
    {"initialiseren artikelgroepen", 15},
    {"initialiseren producenten", 15},
    {"initialiseren artikelprijzen", 15},
    {"initialiseren artikelen", 17},
    {"initialiseren bouwdeelsoorten", 90},
    {"initialiseren bouwdeelsubtypes", 91},
    {"initialiseren bouwdelen", 93},
    {"initialiseren van formules", 94},
    {"initialiseren systemen", 95},
    {"initialiseren van profielen", 96},
    {"initialiseren projecten", 97},
    {"initialiseren laatst geopende projecten", 98},
    {"initialiseren van brieven", 99},
    {"initialiseren van personeel", 100},
};

// ---- Creation ----

TZylSession::TZylSession(bool main, std::unique_ptr<TBaseSessionUI> ui, TZylSessionOptions options)
    : main_(main),
      ui_(CheckedSessionUI(std::move(ui))),
      options_(std::move(options)),
      condWarnings_(Settings(), *ui_) {
  // Messages of the construction (the directory table) reach this interface.
  gSessionUI = ui_.get();
  observerSessie_ = std::make_unique<TSessionObserverSessie>(*this);
  klantObserver_ = std::make_unique<TObserver>(*observerSessie_, *ui_);
  zylSoftware_ = std::make_unique<TZylSoftware>(GetDir(dkZylSoftware));
  // The close-down offers old projects for the archive unless a caller
  // installs a check of its own.
  services_.oudeProjecten = NewSessionOudeProjectenCheck(*this);
  // The article loader reports through the session's progress.
  TZylSessionCatalogus::SetProgressCallback(
      [this](const std::string& text, int percent) { ReportProgress(text, percent); });
}

namespace {
TSessieMacroHaak& SessieMacroHaak() {
  static TSessieMacroHaak haak;
  return haak;
}
}  // namespace

void SetSessieMacroHaak(TSessieMacroHaak haak) {
  SessieMacroHaak() = std::move(haak);
}

TZylSession::~TZylSession() {
  if (SessieMacroHaak().vrij) SessieMacroHaak().vrij(*this);
  projecten_.Clear();
  CloseData();
  if (gSessionUI == ui_.get()) gSessionUI = nullptr;
}

TZylSession& CreateSession(bool main, std::unique_ptr<TBaseSessionUI> ui,
                           TZylSessionOptions options) {
  ZYL_ASSERT(gZylSession == nullptr, "er is al een sessie");
  gZylSession = new TZylSession(main, std::move(ui), std::move(options));
  gSessionRoles = SessionRolesOf(*gZylSession);
  return *gZylSession;
}

void FreeSession() {
  if (gZylSession == nullptr) return;
  if (gSessionRoles.session == gZylSession) gSessionRoles = {};
  delete gZylSession;
  gZylSession = nullptr;
}

TSessionMaker ProgramSessionMaker(TZylSessionOptions options,
                                  std::function<void(TZylSession&)> configure) {
  return TSessionMaker{
      .create = [options = std::move(options), configure = std::move(configure)](
                    std::unique_ptr<TBaseSessionUI> ui) -> TProgramSession& {
        TZylSession& session = CreateSession(true, std::move(ui), options);
        if (configure) configure(session);
        return session;
      },
      .free = [] { FreeSession(); },
  };
}

// ---- Folders ----

std::string TZylSession::GetProgramDir() const {
  const std::string dir =
      options_.programDir.empty() ? platform::ProgramDir() : options_.programDir;
  return AddTrailingBackslash(dir);
}

std::string TZylSession::GetDirsIniFileName() const {
  return GetProgramDir() + "zylDirs.ini";
}

void TZylSession::LoadDirs(std::string& message) {
  message.clear();
  try {
    ::LoadDirs(GetDirsIniFileName(), dirs_, message);
    if (message.empty()) {
      CheckDirs(dirs_, message);
      if (!message.empty()) throw EZylException(message);
    }
  } catch (const std::exception& e) {
    message = e.what();
  }
  if (message.empty()) return;
  ShowPlainMessage(message);
  SetStopping();
}

std::string TZylSession::GetDir(int kind) {
  ZYL_ASSERT(kind > 0 && kind < int(dirs_.size()), Format("onbekende mapsoort %d", kind));
  if (!dirsLoaded_ && dirs_[kind].empty()) {
    // Loaded once: a table with problems is reported once and stops the
    // start-up; its folders stay empty.
    dirsLoaded_ = true;
    std::string message;
    LoadDirs(message);
    if (!message.empty()) dirs_ = {};
  }
  return dirs_[kind];
}

void TZylSession::CheckTempDir() {
  const std::string temp = GetDir(dkTemp);
  std::error_code ec;
  if (!temp.empty() && (fs::is_directory(temp, ec) || fs::create_directories(temp, ec))) return;
  ShowPlainMessageFmt("Kan directory %s niet vinden en kan %s ook niet maken.", temp, temp);
  SetStopping();
}

// ---- Maker data and company details ----

void TZylSession::LoadZylSoftware() {
  try {
    if (!zylSoftware_->Load()) SetStopping();
  } catch (const EZylAssertion&) {
    throw;
  } catch (const EZylError&) {
    // The reader showed what is wrong with the file before it raised; the
    // start-up ends without the maker's data.
    SetStopping();
  }
}

void TZylSession::ApplyMakerSettings() {
  const TMakerSettings maker = ReadMakerSettings(zylSoftware_->GetFileName());
  options_.data.tablePassword = maker.tabelWachtwoord;
  InitInvoerModus(GetProgramDir(), maker.invoerToegang);
}

TLicentieHouder& TZylSession::GetLicentieHouder() {
  if (licentieHouder_ == nullptr) {
    licentieHouder_ = std::make_unique<TLicentieHouder>(ui_.get(), GetUserDataFileName());
    licentieHouder_->load();
    if (licentieHouder_->TerminateRequested()) SetStopping();
  }
  return *licentieHouder_;
}

void TZylSession::SaveLicentieHouder() {
  GetLicentieHouder().update();
}

// ---- Settings ----

void TZylSession::LoadSettings() {
  const std::string fileName = GetSettingsFileName();
  const TSettingsLoad result = LoadSettingsFile(fileName, Settings(), Mementos());
  settingsLoaded_ = true;
  if (result != TSettingsLoad::Missing) return;
  // A first start: the values of a new installation, written at once so
  // that the next start finds them.
  settingsCreated_ = true;
  try {
    SaveSettings();
  } catch (const std::exception& e) {
    ShowPlainMessageFmt("Kan instellingen niet opslaan. Foutmelding: %s", e.what());
  }
}

void TZylSession::SaveSettings() {
  if (GetDir(dkUserSettings).empty())
    throw EZylException("De map voor de instellingen is niet bekend");
  SaveSettingsFile(GetSettingsFileName(), Settings(), Mementos());
}

void TZylSession::FillNewSettingsVat() {
  if (Settings().GetInt32(settingsoffset::StandaardBtwId) != -1) return;
  for (TBTW* btw : BtwValues())
    if (btw->GetPercentage() == 21 * 10000) {
      SetStandaardBtw(btw);
      return;
    }
}

void TZylSession::FillNewSettingsProfiel() {
  // An id that names no profile was reported and repaired by the loading.
  TprofielHandler& profielen = Profielen();
  if (GetActiefProfielId() != -1 || profielen.AantalProfielen() == 0) return;
  Tprofiel* standaard = profielen.FindByName("Standaard");
  profielen.SetActiefProfiel(standaard != nullptr ? standaard : profielen.GetProfiel(0));
}

int TZylSession::GetStandaardLengteEenheidId() {
  const int id = TZylSessionCatalogus::GetStandaardLengteEenheidId();
  if (id != -1) return id;
  // None chosen yet (a new installation): centimetres. The unit handler
  // asks while it loads, when the units are known.
  TUnit* cm = FindEenheidByName("cm");
  if (cm == nullptr) return id;
  SetStandaardLengteEenheidId(cm->GetID());
  return cm->GetID();
}

void TZylSession::ApplyDecimalSeparator() {
  // The number conversions take the separator from the settings.
  Settings().GetDecimalSeparator();
}

// ---- Data layer ----

std::string TZylSession::OpenData() {
  if (data_ != nullptr) return std::string();
  std::string error;
  const std::string zyl1 = GetDir(dkZyl1), zyl2 = GetDir(dkZyl2);
  if (zyl1.empty() || zyl2.empty()) return "De mappen van de database zijn niet bekend";
  data_ = OpenDatabase(zyl1, zyl2, error, options_.data);
  if (data_ != nullptr) lijsten_ = std::make_unique<TSessieLijsten>(*data_, *this);
  return error;
}

void TZylSession::CloseData() {
  // Workers read the tables through engine sessions of their own.
  dataThreads_.WaitAll();
  if (data_ == nullptr) return;
  if (IsInvoerModus())
    CloseDownPart("Kan de glanzen en houtzwaartes niet opslaan. Foutmelding: %s", [this] {
      SaveGlansen();
      SaveHoutzwaartes();
    });
  if (gDataStores.objects == data_.get()) gDataStores = {};
  lijsten_.reset();
  data_.reset();
  if (services_.dataClosed) services_.dataClosed();
}

void TZylSession::LoadLogo(int logoId, TLogoCallback callback) {
  ZYL_ASSERT(data_ != nullptr, "de database is niet geopend");
  StartLoadLogo(*data_, dataThreads_, queue_, logoId, std::move(callback));
}

// ---- Start-up ----

bool TZylSession::ReportProgress(const std::string& text, int percent) {
  if (!progressCallback_) return true;
  if (services_.processMessages) services_.processMessages();
  if (!progressCallback_(text, percent)) throw EUserAbort();
  return true;
}

void TZylSession::Initialize() {
  if (initializeRan_) return;
  initializeRan_ = true;
  initialising_ = true;
  // A directory table that failed leaves no folders to work in.
  if (IsStopping()) return;
  // The code creators find the stored codes anew.
  CodeHandler().ResetCreaters();
  LoadSettings();
  condWarnings_.InitCondWarnings();
  ReportProgress("initialiseren van macro's", 1);
  if (SessieMacroHaak().registreer) SessieMacroHaak().registreer(*this);
  if (services_.newUpdateCheck) updateCheck_ = services_.newUpdateCheck();
  if (updateCheck_ != nullptr && !updateCheck_->Start()) updateCheck_.reset();
  artikelObserver_.Register(
      this, [this](TArtikel& artikel) { DeleteArtikelCallback(artikel); }, nullptr);
  ApplyDecimalSeparator();
  ReportProgress("controleren mappenstructuur", 0);
  CheckTempDir();
  ReportProgress("openen en initialiseren database", 0);
  const std::string error = OpenData();
  if (!error.empty() || data_ == nullptr) {
    ShowMessageBeep(error);
    SetStopping();
    updateCheck_.reset();
    return;
  }
  // A workstation that may not write the data says so before it takes
  // anything: it then opens projects only to look at them.
  const std::string rechten = GeenSchrijfrechtenMelding(GetDir(dkZyl2));
  if (!rechten.empty()) ShowMessageBeep(rechten);
  ReportProgress("openen en initialiseren database", 2);
  data_->CheckDatabaseFiles(
      3, [this](const std::string& text, int percent) { ReportProgress(text, percent); });
  LoadCatalogue();
  if (statusCallback_) statusCallback_("Klaar met initialiseren", 100);
  initialising_ = false;
  if (settingsCreated_) {
    try {
      SaveSettings();
    } catch (const std::exception& e) {
      ShowPlainMessageFmt("Kan instellingen niet opslaan. Foutmelding: %s", e.what());
    }
  }
  RunCommandLineTasks();
  // The update check is not awaited: it offers its update when it ends.
}

void TZylSession::LoadCatalogue() {
  TKluisData& data = *data_;
  for (int i = 0; i < int(std::size(kLoadSteps)); ++i) {
    const int step = i + 1;
    // The projects' step is shown only where a status line shows it.
    if (step != 26 || statusCallback_) ReportProgress(kLoadSteps[i].text, kLoadSteps[i].percent);
    switch (step) {
      case 2:
        LoadVerpakkingSoorten(data, *this);
        VerpakkingSoorten().SortByName();
        break;
      case 3:
        data.LoadIsolatieKlassen(IsolatieKlassen());
        IsolatieKlassen().SortByName();
        break;
      case 4:
        data.LoadGlasNenTabel(*GetGlasNenTable());
        break;
      case 5:
        ToeslagSoorten().Clear();
        CreateToeslagPrototypes(ToeslagSoorten());
        break;
      case 6:
        GetUnitHandler()->load();
        break;
      case 7:
        LoadHoutzwaartes(data, *this);
        Houtzwaartes().SortByName();
        break;
      case 8:
        LoadGlansen(data, *this);
        break;
      case 9:
        // The counters before the rows: a change meanwhile is read again.
        lijsten_->Gelezen(TSessieLijst::klanten);
        lijsten_->Gelezen(TSessieLijst::normen);
        data.LoadKlanten(Klanten());
        Klanten().SortByName();
        break;
      case 10:
        LoadOndergronden(data, *this);
        SortOndergronden();
        break;
      case 11:
        LoadBewerkingSoorten(data, *this);
        break;
      case 12:
        LoadBewerkingSubtypes(data, *this);
        break;
      case 13:
        LoadBewerkingen(data, *this);
        break;
      case 14:
        LoadBtwValues(data, *this);
        BtwValues().Sort();
        FillNewSettingsVat();
        break;
      case 15:
        LoadHoofdArtikelGroepen(data, *this);
        HoofdArtikelGroepen().SortByName();
        break;
      case 16:
        LoadArtikelGroepen(data, *this);
        ArtikelGroepen().SortByName();
        break;
      case 17:
        if (TVerpakkingSoort* soort = GetVerpakkingSoortById(1))
          for (int id : {120, 122, 123})
            if (TArtikelGroep* groep = GetArtikelGroepById(id)) {
              bool present = false;
              for (int k = 0; k < groep->VerpakkingSoortCount(); ++k)
                present = present || groep->GetVerpakkingSoort(k) == soort;
              if (!present) groep->AddVerpakkingSoort(soort);
            }
        LoadProducenten(data, *this);
        Producenten().SortByName();
        break;
      case 18:
        lijsten_->Gelezen(TSessieLijst::artikelen);
        LoadArtikelPrijzen();
        break;
      case 19:
        LoadArtikelen(17, 90);
        break;
      case 20:
        LoadBouwdeelSoorten(data, *this);
        SortBouwdelen();
        BouwdeelSoorten().SortByName();
        break;
      case 21:
        LoadBouwdeelSubtypes(data, *this);
        break;
      case 22:
        LoadBouwdelen(data, *this);
        SortBouwdelen();
        RebuildBewerkingBouwdeelHashes();
        RebuildArtikelIndex();
        break;
      case 23:
        LoadFormules(data, *this);
        break;
      case 24:
        LoadSystemen(data, *this);
        Systemen().SortByName();
        break;
      case 25:
        Profielen().Laad();
        FillNewSettingsProfiel();
        break;
      case 26:
        LoadProjecten();
        break;
      case 28:
        brieven_.load();
        break;
      case 29:
        lijsten_->Gelezen(TSessieLijst::personeel);
        data.LoadPersoneel(Personeel());
        Personeel().SortByName();
        ReportProgress(kLoadSteps[i].text, kLoadSteps[i].percent);
        break;
      default:
        break;
    }
  }
}

std::vector<TRecordsNotKept> TZylSession::RepairDatabase(bool showStatus, bool dubbelePrijzen,
                                                         TDubbelePrijzenResult& result) {
  ZYL_ASSERT(data_ != nullptr, "controle zonder datalaag");
  result = {};
  std::vector<TRecordsNotKept> notKept = data_->RepairDatabase(showStatus);
  if (!dubbelePrijzen) return notKept;
  TKluisDubbelePrijzenData repairData(*data_);
  RepairDubbelePrijzen(*this, repairData, result);
  RemoveArtikelenVanVerborgenProducenten(*this);
  return notKept;
}

void TZylSession::LoadProjecten() {
  ZYL_ASSERT(data_ != nullptr, "projecten laden zonder datalaag");
  if (lijsten_ != nullptr) lijsten_->Gelezen(TSessieLijst::projecten);
  data_->LoadProjecten(projecten_, false);
}

void TZylSession::DeleteArtikelCallback(TArtikel& artikel) {
  if (TArtikelPrijs* prijs = artikel.GetPrijs()) undoFactory_.Forget(prijs);
}

// ---- Command-line tasks ----

void TZylSession::RunCommandLineTasks() {
  for (const std::string& param : options_.params) {
    const std::string upper = UpperCaseText(param);
    if (upper.find("TASK=") == std::string::npos) continue;
    int n = 0;
    if (ParseTaskNumber(upper.substr(upper.find('=') + 1), n))
      RunTask(n);
    else
      ShowMessageFmtBeep("De parameter %s niet ok", upper);
  }
}

void TZylSession::RunTask(int n) {
  if (n == 1)
    UpdateAllProjectTotals();
  else
    ShowMessageFmtBeep("Onbekend taaknr: %d", n);
}

void TZylSession::UpdateAllProjectTotals() {
  TProjectList projects;
  for (TProject* p : projecten_)
    projects.Add(p);
  TProjectListO archived;
  if (data_ != nullptr) data_->LoadProjecten(archived, true);
  for (TProject* p : archived)
    projects.Add(p);
  auto sluit = platform::OnExit([this] { ui_->FreeStringForm(); });
  const int n = projects.Count();
  for (int k = 1; k <= n; ++k) {
    TProject* project = projects.Get(k - 1);
    ui_->ShowStringForm();
    ui_->ShowStringFormStep(project->GetName(), std::round(100.0f * k / n));
    for (int i = 0; i < 11; ++i)
      if (services_.processMessages) services_.processMessages();
    RecomputeProjectTotals(*project);
    project->CloseProject(false);
  }
}

void TZylSession::RecomputeProjectTotals(TProject& project) {
  try {
    project.load();
    project.StoreAllTotals();
    project.UpdateVerbruikBedragen();
    project.CloseProject(true);
  } catch (const std::exception& e) {
    ShowMessageFmtBeep(
        "Er is een probleem opgetreden. Foutmelding: %s. Neem contact op met ZylSoftware",
        e.what());
  }
}

// ---- Close-down ----

bool TZylSession::IsBackupDue(TBackupTime moment, TDateTime lastBackup, TDateTime now) {
  const double days = std::floor(now) - std::floor(lastBackup);
  switch (moment) {
    case btNaElkGebruik:
      return true;
    case btElkeDag:
      return days > 0;
    case btElkeWeek:
      return days > 6;
    case btHandmatig:
      break;
  }
  return false;
}

bool TZylSession::CloseDown() {
  // Whatever way the program ends, its close-down runs once: the tables are
  // closed by it.
  if (closedDown_) return true;
  closedDown_ = true;
  bool backupDue = false;
  TDateTime previousBackup = 0;
  if (!IsStopping()) {
    // A failed packing leaves the folders as they were: it is reported and
    // the rest of the close-down still saves everything. Its time is set
    // either way.
    if (services_.compressie)
      CloseDownPart("Kan de documenten van de archiefprojecten niet comprimeren. Foutmelding: %s",
                    [this] {
                      services_.compressie->Compress(
                          GetDocumentenDir(),
                          [this](const std::string& code) { return IsProjectNotOpen(code); }, 2);
                    });
    Settings().SetDate(settingsoffset::LaatsteCompressie, Now());
    if (services_.oudeProjecten)
      CloseDownPart("Kan oude projecten niet naar het archief verplaatsen. Foutmelding: %s",
                    [this] { services_.oudeProjecten->Run(); });
    // The backup is started after everything is saved and closed; its time
    // goes into the settings saved below.
    if (initializeRan_ && settingsLoaded_ && !initialising_) {
      TBackupTime moment{};
      Settings().GetBackupSchedule(moment, previousBackup);
      backupDue = IsBackupDue(moment, previousBackup, Now());
      if (backupDue) Settings().SetDate(settingsoffset::LaatsteBackup, Now());
    }
  }
  const auto saveSettings = [this] {
    return CloseDownPart("Kan instellingen niet opslaan. Foutmelding: %s",
                         [this] { SaveSettings(); });
  };
  bool saved = true;
  if (initializeRan_ && settingsLoaded_) saved = saveSettings();
  // Each part is saved on its own: one that fails (a table locked by another
  // seat) is reported and the others are still saved. A loading that never
  // finished leaves lists that are not the user's to save.
  if (data_ != nullptr && initializeRan_ && !initialising_) {
    saved &=
        CloseDownPart("Kan de klanten niet opslaan. Foutmelding: %s", [this] { SaveKlanten(); });
    saved &= CloseDownPart("Kan de toeslagen niet opslaan. Foutmelding: %s",
                           [this] { GebruikerToeslagen().update(); });
    saved &= CloseDownPart("Kan het normenboek niet opslaan. Foutmelding: %s",
                           [this] { GetNormBoek()->update(); });
    saved &= CloseDownPart("Kan de artikelen niet opslaan. Foutmelding: %s", [this] {
      for (TArtikel* artikel : Artikelen())
        if (artikel->NeedsSaving()) artikel->update();
    });
    if (codeHandler_ != nullptr)
      saved &= CloseDownPart("Kan de factuurteller niet opslaan. Foutmelding: %s",
                             [this] { codeHandler_->SaveFactuurCounter(); });
  }
  if (!saved && !IsStopping() &&
      IsOkOrYes(AskYesNo("Afsluiten",
                         "Niet alles kon worden opgeslagen (zie de vorige melding). Wilt u in "
                         "Palentor blijven, het probleem oplossen en daarna opnieuw afsluiten? "
                         "Kiest u Nee, dan sluit Palentor af en gaat wat niet is opgeslagen "
                         "verloren.",
                         mrOk))) {
    // Everything stays open and unsaved changes stay marked; the next
    // close-down runs in full. No backup ran, so its moment stays as it was.
    closedDown_ = false;
    if (backupDue) {
      Settings().SetDate(settingsoffset::LaatsteBackup, previousBackup);
      if (initializeRan_ && settingsLoaded_) saveSettings();
    }
    return false;
  }
  CloseData();
  if (backupDue) StartBackup(previousBackup);
  return true;
}

bool TZylSession::CloseDownPart(std::string_view message, const std::function<void()>& part) {
  try {
    try {
      part();
    } catch (const EEldersGewijzigd& e) {
      // Another workstation stored the same record: its values are read in
      // with this one's changes on top. No window is left to check them in,
      // so they are stored after the message.
      ShowPlainMessage(e.what());
      part();
    }
    return true;
  } catch (const std::exception& e) {
    ShowPlainMessage(ErrorMessageText(e, message));
  }
  return false;
}

void TZylSession::StartBackup(TDateTime previousBackup) {
  const std::string program = GetBackupProgramFileName();
  std::error_code ec;
  bool started = false;
  if (!fs::is_regular_file(program, ec)) {
    ShowPlainMessageFmt("Kan backupprogramma %s niet vinden", program);
  } else {
    const int result = platform::StartProgram(program, {"-auto"});
    started = platform::ShellSucceeded(result);
    if (!started) ShowPlainMessage(ShellExecuteErrorText(result, program));
  }
  if (started) return;
  // No backup ran: the settings keep the time of the last one that did.
  Settings().SetDate(settingsoffset::LaatsteBackup, previousBackup);
  try {
    SaveSettings();
  } catch (const std::exception& e) {
    ShowPlainMessageFmt("Kan instellingen niet opslaan. Foutmelding: %s", e.what());
  }
}

// ---- Projects ----

TProject* TZylSession::GetProjectById(int id) {
  for (TProject* p : projecten_)
    if (p->GetID() == id) return p;
  return nullptr;
}

void TZylSession::AddProject(TProject* project) {
  ZYL_ASSERT(project != nullptr, "geen project om toe te voegen");
  projecten_.Add(project);
}

void TZylSession::GetRecenteProjecten(TProjectList& list) {
  list.Clear();
  for (TProject* p : projecten_)
    list.Add(p);
  list.SortByLaatstGeopend(true);
  while (list.Count() > 6)
    list.DeleteLast();
}

TProject* TZylSession::FindProjectByCode(const std::string& code) {
  for (TProject* p : projecten_)
    if (p->GetCode() == code) return p;
  return nullptr;
}

void TZylSession::DeleteProject(TProject* project) {
  ZYL_ASSERT(project != nullptr, "geen project om te wissen");
  const bool archived = project->IsInArchief();
  ZYL_ASSERT(archived || projecten_.IndexOf(project) >= 0, "het project hoort niet bij de sessie");
  TKlant* projectKlant = project->GetKlant();
  const int klantId = projectKlant != nullptr ? projectKlant->GetID() : -1;
  bool otherProject = false;
  for (TProject* p : projecten_)
    if (p != project && p->GetKlant() != nullptr && p->GetKlant()->GetID() == klantId)
      otherProject = true;
  // The session's customer: removing only its row would leave a customer in
  // the list whose row is gone.
  TKlant* klant = klantId == -1 ? nullptr : GetKlantById(klantId);
  if (klant != nullptr && !otherProject) {
    const int keuze = Settings().GetByte(settingsoffset::KlantBijLaatsteProject);
    if (keuze == 0) {
      DeleteKlant(*klant);
    } else if (keuze == 2) {
      const int answer =
          AskYesNo("Klant uit archief verwijderen?",
                   Format("Wil u de klant %s ook wissen?", klant->GetVolledigeNaam()), mrNo);
      if (answer == mrOk || answer == mrYes) DeleteKlant(*klant);
    }
  }
  if (project->GetID() != -1 || archived) project->Remove();
  std::unique_ptr<TProjectFotoHandler> fotos = services_.newFotoHandler
                                                   ? services_.newFotoHandler(*project)
                                                   : PhotoStore().NewProjectFotoHandler(*project);
  if (fotos != nullptr) fotos->RemoveAll(true);
  // The handler listens to the project: it must go before the project does.
  fotos.reset();
  if (TProject::IsGeldigeMapCode(project->GetCode()) && !GetDocumentenDir().empty())
    DeleteProjectDocuments(project->GetProjectMap(false));
  if (huidigProject_ == project) huidigProject_ = nullptr;
  if (!archived) projecten_.Remove(project);
}

void TZylSession::ProjectNaarArchief(TProject* project) {
  ZYL_ASSERT(project != nullptr && projecten_.IndexOf(project) >= 0,
             "het project hoort niet bij de sessie");
  project->SetInArchief(true);
  auto terug = platform::OnFailure([project] { project->SetInArchief(false); });
  project->update();
  terug.Dismiss();
  if (huidigProject_ == project) huidigProject_ = nullptr;
  projecten_.Remove(project);
}

// ---- Customers ----

void TZylSession::SaveKlanten() {
  std::string meldingen;
  std::exception_ptr eerste;
  if (BewaarKlanten(meldingen, eerste) != nullptr) std::rethrow_exception(eerste);
}

TKlant* TZylSession::BewaarKlanten(std::string& meldingen, std::exception_ptr& eerste) {
  TKlantList saved;
  for (TKlant* klant : Klanten())
    if (klant->NeedsSaving()) saved.Add(klant);
  TKlant* geweigerd = BewaarGewijzigde(Klanten(), meldingen, eerste);
  // The open projects take over the new data of their customers.
  const TObserverActief active(*klantObserver_);
  for (TKlant* klant : saved)
    if (!klant->NeedsSaving()) klantObserver_->KlantChanged(*klant);
  return geweigerd;
}

TKlant* TZylSession::AddKlant(std::unique_ptr<TKlant> klant) {
  klant->AssignNewCode();
  klant->SetNeedsSaving(true);
  return Klanten().Add(klant.release());
}

std::string TZylSession::FindProjectVanKlant(const TKlant& klant) {
  if (klant.GetID() == -1) return {};
  for (TProject* p : projecten_)
    if (p->GetKlant() != nullptr && p->GetKlant()->GetID() == klant.GetID()) return p->GetCode();
  // Archived projects and those the session did not load.
  return ProjectStore().FindProjectCodeVanKlant(klant.GetID());
}

void TZylSession::DeleteKlant(TKlant& klant) {
  const int index = Klanten().IndexOf(&klant);
  if (index < 0) return;
  if (klant.GetID() != -1) {
    klant.RemoveDB();
    // Its code may be the highest stored one.
    CodeHandler().ResetCreaters();
  }
  Klanten().Delete(index);
}

// ---- Help, word processor, forum ----

void TZylSession::ShowHelp(int context) {
  const std::string address = zylSoftware_->GetHelpNetUrl();
  if (address.empty()) {
    // No help is installed with the program (it is on the web): a help file
    // named here would be one the painter can never find.
    ShowMessageBeep(
        "Er is geen help beschikbaar: het adres van de help op internet is niet "
        "ingesteld");
    return;
  }
  const std::string error =
      OpenUrl(context == -1 ? address : address + Format("?helpNr=%d", context));
  if (!error.empty()) ShowMessageBeep(error);
}

bool TZylSession::OpenInWord(const std::string& fileName, bool report) {
  std::error_code ec;
  if (!fs::is_regular_file(fileName, ec)) {
    if (report) ShowMessageFmtBeep("Kan bestand %s niet vinden", fileName);
    return false;
  }
  bool available = false;
  try {
    ::OpenInWord(fileName, available);
  } catch (const std::exception& e) {
    // Answers false, the reason shown when asked to.
    if (report) ShowMessageBeep(ErrorMessageText(e));
    return false;
  }
  if (!available && report) ShowMessageBeep("Kan MS Word niet starten");
  return available;
}

void TZylSession::OpenForum() {
  const std::string address = zylSoftware_->GetForumUrl();
  if (address.empty()) return;
  const std::string error = OpenUrl(address);
  if (!error.empty()) ShowMessageBeep(error);
}

void TZylSession::StartTwitter() {
  ui_->ShowMessage("start Twitter");
}

void TZylSession::WriteXML(TXmlWriter& writer) {
  writer.OpenElementWith("export", {"programma", "version", "import_version", "decimalchar"},
                         {"Palentor", TVVersionInfo::ProgramVersion(), kExportVersie,
                          std::string(1, Settings().GetDecimalSeparator())});
}

// ---- The session's services ----

TCodeHandler& TZylSession::CodeHandler() {
  if (codeHandler_ == nullptr) {
    TCodeStore* store = services_.codeStore.get();
    if (store == nullptr) {
      ownCodeStore_ = std::make_unique<TKluisCodeStore>([this]() -> TKluisData& {
        if (data_ == nullptr) throw EZylException("De database is niet geopend");
        return *data_;
      });
      store = ownCodeStore_.get();
    }
    codeHandler_ = options_.clock
                       ? std::make_unique<TCodeHandler>(*store, Settings(), options_.clock)
                       : std::make_unique<TCodeHandler>(*store, Settings());
  }
  return *codeHandler_;
}

int TZylSession::GetOudFactuurNummer() {
  // Read anew: the older invoice preview may have issued a number since.
  return CodeHandler().Store().GetFactuurNummer();
}

std::string TZylSession::NewCodeFor(const TIDObject& obj) {
  std::string code;
  CodeHandler().NewCodeFor(obj, code);
  return code;
}

bool TZylSession::GetCondWarningText(int n, std::vector<std::string>& lines, std::string& caption) {
  if (condWarnings_.GetCondWarning(n) == nullptr) return false;
  TXStringList list;
  condWarnings_.GetCondWarningText(n, list, caption);
  lines = list.ToVector();
  return true;
}
