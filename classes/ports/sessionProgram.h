// The running program as its windows reach it for what is not data: the
// start-up and close-down, the folders of the directory table, the settings
// file, help, the maker's data and the company details, and the session's
// services (the main-thread queue, warnings, letters, observers, code
// creators, workers). The session of the program plays it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classes/ports/databaseAdminStore.h"
#include "classes/ports/sessionRoles.h"

class TBaseSessionUI;
class TProject;
class TSessieLijsten;
struct TDubbelePrijzenResult;
class TZylSoftware;
class TLicentieHouder;
class TMainThreadQueue;
class TCodeHandler;
class TCondWarnings;
class TObserver;
class TArtikelObserver;
class TBriefHandler;
class TDataThreads;
class TSessionUndoFactory;
struct TLogoData;

// The start-up's progress (false stops it) and its closing status line.
using TSessionProgressCallback = std::function<bool(const std::string& text, int percent)>;
using TSessionStatusCallback = std::function<void(const std::string& text, int percent)>;

class TSessionProgram {
 public:
  virtual ~TSessionProgram() = default;

  virtual TBaseSessionUI& UI() = 0;
  virtual bool IsMain() const = 0;
  // ---- Life cycle ----
  virtual void SetProgressCallback(TSessionProgressCallback callback) = 0;
  virtual void SetStatusCallback(TSessionStatusCallback callback) = 0;
  // Lets pending events run, then asks the progress callback; its false
  // raises EUserAbort. Answers true.
  virtual bool ReportProgress(const std::string& text, int percent) = 0;
  // The maker's data; any failure marks the session stopping.
  virtual void LoadZylSoftware() = 0;
  // The start-up loading, once; a second call does nothing. EUserAbort
  // passes on to the caller.
  virtual void Initialize() = 0;
  virtual void RunCommandLineTasks() = 0;
  virtual void RunTask(int n) = 0;
  virtual void UpdateAllProjectTotals() = 0;
  virtual void RecomputeProjectTotals(TProject& project) = 0;
  // The close-down, once (a second call does nothing): packing, the
  // old-projects check, every save, the data layer closed, then the backup
  // when due. A part that fails is reported and the others still run.
  virtual void update() = 0;
  // The same, answering false when a save failed and the user chose to stay
  // in the program to try again: nothing is closed then, the backup moment
  // is kept, and a later call runs the whole close-down anew. Only asked
  // when the session is not stopping (an unattended end never asks).
  virtual bool CloseDown() = 0;
  virtual bool ClosedDown() const = 0;
  virtual void SetStopping() = 0;
  virtual bool IsStopping() const = 0;
  virtual bool IsInitialising() const = 0;
  virtual bool InitializeRan() const = 0;
  virtual bool SettingsLoaded() const = 0;
  // Lets the user interface handle its pending events (during the loading).
  virtual void SetProcessMessages(std::function<void()> processMessages) = 0;
  // Runs once the tables are closed (before the backup tool starts).
  virtual void SetDataClosed(std::function<void()> dataClosed) = 0;
  // ---- Folders and files ----
  // A problem with the directory table is shown, marks the session
  // stopping and answers the empty folder.
  virtual std::string GetDir(int kind) = 0;
  // The table: defaults below the installation, the table file's entries,
  // user folders created, every folder checked; the problems as text.
  virtual void LoadDirs(std::string& message) = 0;
  virtual std::string GetDirsIniFileName() const = 0;
  // With a trailing "/".
  virtual std::string GetProgramDir() const = 0;
  virtual std::string GetSettingsFileName() = 0;
  virtual std::string GetUserDataFileName() = 0;
  virtual std::string GetHelpFileName() = 0;
  virtual std::string GetOverzichtenDir() = 0;
  virtual std::string GetKlantenOverzichtDir() = 0;
  virtual std::string GetUpdateHistoryFileName() = 0;
  virtual std::string GetBackupProgramFileName() const = 0;
  // ---- Settings ----
  // A missing file makes the values of a new installation and writes them.
  virtual void LoadSettings() = 0;
  // Raises when the file cannot be written.
  virtual void SaveSettings() = 0;
  // ---- Data layer ----
  // Opens the data layer on the folders of kinds 4 and 5, once; the
  // message of a failure (then there is no data layer).
  virtual std::string OpenData() = 0;
  // Whether the data layer is open (its roles then have their player).
  virtual bool DataOpen() const = 0;
  // The lists kept for the run, read again when another workstation
  // changed them; none without a data layer.
  virtual TSessieLijsten* Lijsten() = 0;
  // The check run: every table of both catalogues checked and repaired
  // (the data layer's RepairDatabase); then, with dubbelePrijzen, the
  // duplicate prices repaired into result and the visible articles of
  // hidden suppliers removed. The tables whose repair lost records.
  virtual std::vector<TRecordsNotKept> RepairDatabase(bool showStatus, bool dubbelePrijzen,
                                                      TDubbelePrijzenResult& result) = 0;
  // ---- Maker data, company details, help ----
  virtual TZylSoftware& GetZylSoftware() = 0;
  // Loaded on first use; a refused e-mail question marks the session stopping.
  virtual TLicentieHouder& GetLicentieHouder() = 0;
  // Validates and saves; raises on a blank required field.
  virtual void SaveLicentieHouder() = 0;
  // -1 the help's index, any other number that help context.
  virtual void ShowHelp(int context) = 0;
  virtual bool OpenInWord(const std::string& fileName, bool report) = 0;
  virtual void OpenForum() = 0;
  virtual bool MessagesEnabled() const = 0;
  // ---- The session's services ----
  // Results of worker threads run here on the main thread.
  virtual TMainThreadQueue& MainThreadQueue() = 0;
  // Made at first use, over the stored codes of the data layer unless the
  // services name another store.
  virtual TCodeHandler& CodeHandler() = 0;
  virtual TCondWarnings& CondWarnings() = 0;
  virtual TObserver& KlantObserver() = 0;
  virtual TArtikelObserver& ArtikelObserver() = 0;
  // The letter templates of both catalogues, loaded at start-up.
  virtual TBriefHandler& Brieven() = 0;
  // The undo of article price changes, recorded while the price windows are
  // open.
  virtual TSessionUndoFactory& UndoFactory() = 0;
  // Workers of their own engine sessions; the close-down waits for them
  // before the tables close.
  virtual TDataThreads& DataThreads() = 0;
  // Loads the company logo on a worker; callback runs on the main thread
  // when the queue is drained.
  virtual void LoadLogo(int logoId, std::function<void(const TLogoData&)> callback) = 0;
};

inline TSessionProgram& SessionProgram() {
  return SessionRole(gSessionRoles.program);
}
