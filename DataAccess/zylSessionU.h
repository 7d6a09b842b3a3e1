// The program's one session: it owns the data layer, the catalogue, the
// settings record, the directory table, the maker's data and the company
// details, the open projects and the services of later issues, and it runs
// the start-up loading (Initialize), the command-line tasks and the
// close-down (update). A start-up that cannot go on marks the session
// stopping and returns to its caller; nothing here ends the process.
// Thread-safety: the GUI thread only; worker threads reach it through the
// results they post.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "All/dirKindU.h"
#include "All/zylDates.h"
#include "DataAccess/dataThreadsU.h"
#include "DataAccess/dubbelePrijzenU.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/mainThreadQueueU.h"
#include "DataAccess/sessieLijstenU.h"
#include "DataAccess/zylCodesU.h"
#include "DataAccess/zylObserversU.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "DataAccess/zylSessionNawU.h"
#include "DataAccess/zylUndoU.h"
#include "DataAccess/zylWarningsU.h"
#include "classes/briefU.h"
#include "classes/ports/programSession.h"
#include "classes/projectU.h"

class TBaseSessionUI;
class TProjectFotoHandler;
class TXmlWriter;

// The start-up update check (a download beside the loading). The session
// makes one in Initialize and keeps it while it lives; the start-up never
// waits for it: the check offers a found update itself once it has ended.
class TSessionUpdateCheck {
 public:
  virtual ~TSessionUpdateCheck() = default;
  // Starts the check when it is due and answers true; false when none is
  // due.
  virtual bool Start() = 0;
};

// Packing the document folders of archived projects, at most maximum per
// run; canCompress answers whether a project code is free (no open project
// has it).
class TSessionArchiefCompressie {
 public:
  virtual ~TSessionArchiefCompressie() = default;
  virtual void Compress(const std::string& rootFolder,
                        const std::function<bool(const std::string&)>& canCompress,
                        int maximum) = 0;
};

// The periodic check for old projects, run at close-down.
class TSessionOudeProjectenCheck {
 public:
  virtual ~TSessionOudeProjectenCheck() = default;
  virtual void Run() = 0;
};

struct TZylSessionOptions {
  // The folder of the program file; empty: the running program's.
  std::string programDir;
  // The command-line parameters, without the program's name.
  std::vector<std::string> params;
  // The data layer's options (engine session, table password).
  TKluisDataOptions data;
  // The code creators' clock; empty: the real one.
  TCodeClock clock;
};

// The services of later issues and of the platform the session calls.
struct TZylSessionServices {
  std::function<std::unique_ptr<TSessionUpdateCheck>()> newUpdateCheck;
  std::unique_ptr<TSessionArchiefCompressie> compressie;
  std::unique_ptr<TSessionOudeProjectenCheck> oudeProjecten;
  // A project's photo handler; empty: the data layer's.
  std::function<std::unique_ptr<TProjectFotoHandler>(TProject&)> newFotoHandler;
  // The stored codes the code creators continue; empty: the data layer's.
  std::unique_ptr<TCodeStore> codeStore;
  // Lets the user interface handle its pending events.
  std::function<void()> processMessages;
  // Runs once the tables are closed (before the backup tool starts).
  std::function<void()> dataClosed;
};

// Plays every role of the session: the catalogue's and the projects',
// invoicing and catalogue-change roles.
class TZylSession : public TZylSessionCatalogus,
                    public virtual TSessionProgram,
                    public virtual TSessionOpenProjects,
                    public virtual TSessionProjects,
                    public virtual TSessionInvoicing,
                    public virtual TCatalogueChanges,
                    public TProgramSession {
  ZYL_CLASS(TZylSession, TZylSessionCatalogus)
 public:
  // ui is required; the session owns it.
  TZylSession(bool main, std::unique_ptr<TBaseSessionUI> ui, TZylSessionOptions options = {});
  ~TZylSession() override;
  TZylSession(const TZylSession&) = delete;
  TZylSession& operator=(const TZylSession&) = delete;

  TBaseSessionUI& UI() override { return *ui_; }
  TZylSessionServices& Services() { return services_; }
  bool IsMain() const override { return main_; }

  // ---- Life cycle ----
  void SetProgressCallback(TSessionProgressCallback callback) override {
    progressCallback_ = std::move(callback);
  }
  void SetStatusCallback(TSessionStatusCallback callback) override {
    statusCallback_ = std::move(callback);
  }
  // Lets pending events run, then asks the progress callback; its false
  // raises EUserAbort. Answers true.
  bool ReportProgress(const std::string& text, int percent) override;
  // The maker's data; any failure marks the session stopping.
  void LoadZylSoftware() override;
  // The program's start, before the tables open: the table password of the
  // maker's data file, and the data-entry mode, decided once by its marker
  // file below the program's folder against the file's access text.
  void ApplyMakerSettings();
  // The start-up loading, once; a second call does nothing. EUserAbort
  // passes on to the caller.
  void Initialize() override;
  void RunCommandLineTasks() override;
  void RunTask(int n) override;
  void UpdateAllProjectTotals() override;
  void RecomputeProjectTotals(TProject& project) override;
  // The close-down, once (a second call does nothing): packing, the
  // old-projects check, every save, the data layer closed, then the backup
  // when due. A part that fails is reported and the others still run.
  void update() override { (void)CloseDown(); }
  // The same, answering false when a save failed and the user chose to stay
  // in the program to try again: nothing is closed then, the backup moment
  // is kept, and a later call runs the whole close-down anew. Only asked
  // when the session is not stopping (an unattended end never asks).
  bool CloseDown() override;
  bool ClosedDown() const override { return closedDown_; }
  void SetStopping() override { stopping_ = true; }
  bool IsStopping() const override { return stopping_; }
  bool IsInitialising() const override { return initialising_; }
  bool InitializeRan() const override { return initializeRan_; }
  bool SettingsLoaded() const override { return settingsLoaded_; }
  void SetProcessMessages(std::function<void()> processMessages) override {
    services_.processMessages = std::move(processMessages);
  }
  void SetDataClosed(std::function<void()> dataClosed) override {
    services_.dataClosed = std::move(dataClosed);
  }

  // ---- Folders and files ----
  // A problem with the directory table is shown, marks the session
  // stopping and answers the empty folder.
  std::string GetDir(int kind) override;
  // The table: defaults below the installation, the table file's entries,
  // user folders created, every folder checked; the problems as text.
  void LoadDirs(std::string& message) override;
  std::string GetDirsIniFileName() const override;
  // With a trailing "/".
  std::string GetProgramDir() const override;
  std::string GetSettingsFileName() override { return GetDir(dkUserSettings) + "Palentor.dat"; }
  std::string GetUserDataFileName() override { return GetDir(dkUserInfo) + "userData.ini"; }
  std::string GetHelpFileName() override { return GetDir(dkHelp) + "Palentor.hlp"; }
  std::string GetDocumentenDir() override { return GetDir(dkProjectDocs); }
  std::string GetOverzichtenDir() override { return GetDir(dkOverzichten); }
  std::string GetKlantenOverzichtDir() override { return GetOverzichtenDir() + "klanten/"; }
  std::string GetUpdateHistoryFileName() override {
    return GetDir(dkUpdateHistory) + "updateHistory.txt";
  }
  std::string GetBackupProgramFileName() const override { return GetProgramDir() + "ZylBackup"; }

  // ---- Settings ----
  // A missing file makes the values of a new installation and writes them.
  void LoadSettings() override;
  // Raises when the file cannot be written.
  void SaveSettings() override;
  // Whether the backup moment asks for a backup now.
  static bool IsBackupDue(TBackupTime moment, TDateTime lastBackup, TDateTime now);

  // ---- Data layer ----
  // Opens the data layer on the folders of kinds 4 and 5, once; the
  // message of a failure (then there is no data layer).
  std::string OpenData() override;
  TKluisData* Data() { return data_.get(); }
  bool DataOpen() const override { return data_ != nullptr; }
  // The lists kept for the run, read again when another workstation
  // changed them; none without a data layer.
  TSessieLijsten* Lijsten() override { return lijsten_.get(); }
  // The check run: every table of both catalogues checked and repaired
  // (the data layer's RepairDatabase); then, with dubbelePrijzen, the
  // duplicate prices repaired into result and the visible articles of
  // hidden suppliers removed. The tables whose repair lost records.
  std::vector<TRecordsNotKept> RepairDatabase(bool showStatus, bool dubbelePrijzen,
                                              TDubbelePrijzenResult& result) override;

  // ---- Projects ----
  // The projects not archived, from the data layer, into the session's list.
  void LoadProjecten() override;
  TProject* GetProject(int i) override { return projecten_.Get(i); }
  int ProjectCount() override { return projecten_.Count(); }
  TProject* GetProjectById(int id) override;
  void AddProject(TProject* project) override;
  void SetHuidigProject(TProject* project) override { huidigProject_ = project; }
  TProject* GetHuidigProject() override { return huidigProject_; }
  int OpenProjectCount() override { return projecten_.Count(); }
  TProject* GetOpenProject(int i) override { return projecten_.Get(i); }
  void GetRecenteProjecten(TProjectList& list) override;
  TProject* FindProjectByCode(const std::string& code) override;
  bool IsProjectNotOpen(const std::string& code) override {
    return FindProjectByCode(code) == nullptr;
  }
  // Removes the project with its rows, photos and documents; see the
  // implementation for the customer and the document folder.
  void DeleteProject(TProject* project) override;
  // Moves an open project to the archive: flagged, saved and taken out of
  // the open projects (freed). A failed save leaves it open and unflagged.
  void ProjectNaarArchief(TProject* project) override;

  // ---- Customers ----
  // Raises the first refusal (EEldersGewijzigd) after storing the others.
  void SaveKlanten() override;
  // Stores the customers that need saving; a refused store does not stop
  // the others. Answers the first customer refused (none when all went
  // through), the messages of all in meldingen and the first refusal in
  // eerste.
  TKlant* BewaarKlanten(std::string& meldingen, std::exception_ptr& eerste) override;
  // A new customer joins the list with its code; it is stored with the
  // next SaveKlanten.
  TKlant* AddKlant(std::unique_ptr<TKlant> klant) override;
  // The code of a project (open or archived) with the customer; empty when
  // none. Only a stored customer can have one.
  std::string FindProjectVanKlant(const TKlant& klant) override;
  void DeleteKlant(TKlant& klant) override;

  // ---- Maker data, company details, help ----
  TZylSoftware& GetZylSoftware() override { return *zylSoftware_; }
  std::string GetHelpNetUrl() override { return zylSoftware_->GetHelpNetUrl(); }
  // Loaded on first use; a refused e-mail question marks the session stopping.
  TLicentieHouder& GetLicentieHouder() override;
  // Validates and saves; raises on a blank required field.
  void SaveLicentieHouder() override;
  // -1 the help's index, any other number that help context.
  void ShowHelp(int context) override;
  bool OpenInWord(const std::string& fileName, bool report) override;
  void OpenForum() override;
  bool MessagesEnabled() const override { return true; }
  void StartTwitter();

  // The header of the program's exports: one element "export" with the
  // program, its version, the export format's version and the decimal
  // separator of the settings. The caller closes it.
  void WriteXML(TXmlWriter& writer);

  // Settings without a default length unit (a new installation) take "cm".
  int GetStandaardLengteEenheidId() override;

  // ---- The session's services ----
  // Results of worker threads run here on the main thread.
  TMainThreadQueue& MainThreadQueue() override { return queue_; }
  // Made at first use, over the stored codes of the data layer unless the
  // services name another store.
  TCodeHandler& CodeHandler() override;
  std::string NewCodeFor(const TIDObject& obj) override;
  // The stored number of the older single-series invoice numbering.
  int GetOudFactuurNummer() override;
  TCondWarnings& CondWarnings() override { return condWarnings_; }
  bool GetCondWarningText(int n, std::vector<std::string>& lines, std::string& caption) override;
  TObserver& KlantObserver() override { return *klantObserver_; }
  void KlantChanged(TKlant& klant) override { klantObserver_->KlantChanged(klant); }
  TArtikelObserver& ArtikelObserver() override { return artikelObserver_; }
  // The letter templates of both catalogues, loaded at start-up.
  TBriefHandler& Brieven() override { return brieven_; }
  // The letters an invoice names: by id, by class id, and the two letters of
  // a time-and-material invoice.
  TIDObject* FindBriefByID(int id) override { return brieven_.FindBriefById(id); }
  TIDObject* FindBriefByClassId(int classId) override {
    return brieven_.FindBriefByClassId(classId);
  }
  void GetRegieFactuurBrieven(TIdList& list) override {
    TBriefList brieven;
    brieven_.GetRegieFactuurBrieven(brieven);
    for (int i = 0; i < brieven.Count(); ++i)
      list.Add(brieven.Get(i));
  }
  void ArtikelVerwijderd(TArtikel& artikel) override { artikelObserver_.NotifyDelete(artikel); }
  TSessionUndoFactory* GetUndoFactory() override { return &undoFactory_; }
  TSessionUndoFactory& UndoFactory() override { return undoFactory_; }
  // Workers of their own engine sessions; the close-down waits for them
  // before the tables close.
  TDataThreads& DataThreads() override { return dataThreads_; }
  // Loads the company logo on a worker; callback runs on the main thread
  // when the queue is drained.
  void LoadLogo(int logoId, TLogoCallback callback) override;

 private:
  void ApplyDecimalSeparator();
  void CheckTempDir();
  void LoadCatalogue();
  // Settings without a default VAT value (a new installation) take 21 %.
  void FillNewSettingsVat();
  // Settings that never named a default profile (a new installation) take
  // the delivered "Standaard", else the first profile.
  void FillNewSettingsProfiel();
  // The session's part when an article removes itself: the undo of its
  // price goes, since the removal may free the price.
  void DeleteArtikelCallback(TArtikel& artikel);
  void StartBackup(TDateTime previousBackup);
  // Closes the data layer; in the maker's data-entry mode the glosses and
  // wood weights are saved first, while their catalogue is still open.
  void CloseData();
  // One part of the close-down; its failure is shown with the message
  // (formatted with the error's text) and the close-down goes on. False
  // when it failed.
  bool CloseDownPart(std::string_view message, const std::function<void()>& part);

  bool main_;
  std::unique_ptr<TBaseSessionUI> ui_;
  TZylSessionOptions options_;
  TZylSessionServices services_;
  std::unique_ptr<TKluisData> data_;
  std::unique_ptr<TSessieLijsten> lijsten_;
  TDirArray dirs_{};
  bool dirsLoaded_ = false;
  std::unique_ptr<TZylSoftware> zylSoftware_;
  std::unique_ptr<TLicentieHouder> licentieHouder_;
  TMainThreadQueue queue_;
  // After the queue: its worker is joined before the queue goes.
  std::unique_ptr<TSessionUpdateCheck> updateCheck_;
  std::unique_ptr<TCodeStore> ownCodeStore_;
  std::unique_ptr<TCodeHandler> codeHandler_;
  TCondWarnings condWarnings_;
  std::unique_ptr<TObserverSessie> observerSessie_;
  std::unique_ptr<TObserver> klantObserver_;
  TArtikelObserver artikelObserver_;
  TSessionUndoFactory undoFactory_;
  // After the queue: its workers are joined before the queue goes.
  TDataThreads dataThreads_;
  TProjectListO projecten_;
  TProject* huidigProject_ = nullptr;
  TBriefHandler brieven_;
  TSessionProgressCallback progressCallback_;
  TSessionStatusCallback statusCallback_;
  bool stopping_ = false;
  bool initializeRan_ = false;
  bool initialising_ = false;
  bool settingsLoaded_ = false;
  bool settingsCreated_ = false;
  bool closedDown_ = false;
};

// The program's session; nullptr before CreateSession and after FreeSession.
inline TZylSession* gZylSession = nullptr;

// Makes the session and sets the globals of the session, its catalogue and
// its user interface; a second session is an assertion.
TZylSession& CreateSession(bool main, std::unique_ptr<TBaseSessionUI> ui,
                           TZylSessionOptions options = {});
void FreeSession();
// The start-up's maker of the program's session: CreateSession with these
// options, then configure (when given) on the new session; FreeSession.
TSessionMaker ProgramSessionMaker(TZylSessionOptions options,
                                  std::function<void(TZylSession&)> configure = {});

// The letters' macros live on the documents side, above the session
// (documents/sessieMacrosU): the start-up's step "initialiseren van macro's"
// registers them through this hook, and the session frees them when it goes.
// Empty: the session has no macros.
struct TSessieMacroHaak {
  std::function<void(TZylSession&)> registreer;
  std::function<void(TZylSession&)> vrij;
};
void SetSessieMacroHaak(TSessieMacroHaak haak);

inline TZylSession& ZylSession() {
  ZYL_ASSERT(gZylSession != nullptr, "de sessie is niet aangemaakt");
  return *gZylSession;
}
