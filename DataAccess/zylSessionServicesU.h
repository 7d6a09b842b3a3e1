// The session's outward services wired into its life cycle: the start-up
// update check, the packing of archived projects' document folders and the
// old-projects check at close-down.
// Not thread-safe: the GUI thread only; the update check's worker posts its
// results to the session's queue.
#pragma once

#include <functional>
#include <memory>

#include "DataAccess/downloadThreadU.h"
#include "DataAccess/updateCheckU.h"

class TZylSession;
class TProgramSession;
class TMainThreadQueue;
class TProjectList;
class TBaseProgressInfo;

// The update check's view of the session: the maker data's update address,
// the update moment of the settings and the company details.
class TZylSessionUpdateContext : public TUpdateContext {
 public:
  explicit TZylSessionUpdateContext(TProgramSession& session) : session_(session) {}
  std::string UpdateUrl() override;
  std::string ProgramVersion() override;
  int UpdateTimeCode() override;
  std::string CompanyName() override;
  std::string CompanyPlace() override;
  void SetLastUpdateCheck(TDateTime when) override;
  // The program holds no test password: no test mode.
  bool AskPassword(const std::string&, std::string&) override { return false; }

 protected:
  TProgramSession& session_;
};

struct TSessionServiceOptions {
  // The test-mode password setting (empty: no test mode).
  std::string testWachtwoord;
  // The program's download policy: https only, verified.
  TDownloadPolicy downloadPolicy = platform::ProgramHttpPolicy();
  // The delivered and time-and-material projects, and moving projects to the
  // archive in one operation; empty: the session's and the data layer's.
  std::function<void(TProjectList&)> opgeleverdeProjecten;
  std::function<void(TProjectList&)> naarArchief;
  // The progress receiver of the folder packing (the user interface's, in
  // the active form); empty: one without a window.
  std::function<std::unique_ptr<TBaseProgressInfo>()> newProgress;
  // Runs the offer of a found update once the user is free for it (the
  // start-up over and no dialog open); empty: at once.
  std::function<void(std::function<void()> offer)> whenFree;
};

// Sets the session's update check (its results go to the session's
// main-thread queue; a found update is offered through the update dialog),
// folder packing and old-projects check.
void InstallSessionServices(TZylSession& session, TSessionServiceOptions options = {});
