// Adapters from the session's service interfaces to the update check, the
// archive handler and the old-projects check.
#include "DataAccess/zylSessionServicesU.h"

#include <filesystem>

#include "All/VVersionInfo.h"
#include "All/log.h"
#include "DataAccess/archiefU.h"
#include "DataAccess/mainThreadQueueU.h"
#include "DataAccess/oudeProjectenU.h"
#include "DataAccess/updateCheckU.h"
#include "DataAccess/zylSessionU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/progressInfoU.h"

namespace {

class SessionUpdateCheck : public TSessionUpdateCheck {
 public:
  SessionUpdateCheck(TZylSession& session, TMainThreadQueue& queue,
                     const TSessionServiceOptions& options)
      : session_(session),
        context_(session),
        handler_(context_, queue, options.testWachtwoord, options.downloadPolicy),
        whenFree_(options.whenFree) {}

  bool Start() override {
    // Without an update address (the maker data's UPDATE_URL) the service is off.
    if (!context_.HasUpdateUrl()) return false;
    TUpdateTime moment{};
    TDateTime lastCheck = EmptyDate;
    session_.Settings().GetUpdateSchedule(moment, lastCheck);
    if (!TupdateHandler::IsCheckDue(moment, lastCheck)) return false;
    handler_.Start(
        true, true, [this](TupdateHandler&) { Ended(); }, false);
    return true;
  }

 private:
  // The reply has been handled (main thread). A found update is offered
  // when the user is free: never in the middle of the start-up.
  void Ended() {
    if (!handler_.NeedsUpdate()) return;
    if (!whenFree_) {
      Offer();
      return;
    }
    std::weak_ptr<bool> alive = alive_;
    whenFree_([this, alive] {
      if (alive.lock()) Offer();
    });
  }
  void Offer() {
    TInstallUpdateInfo info;
    handler_.Install(info);
    if (!info.error.empty()) ShowMessageBeep(info.error);
  }

  TZylSession& session_;
  TZylSessionUpdateContext context_;
  TupdateHandler handler_;
  std::function<void(std::function<void()>)> whenFree_;
  // Gone with the check, so an offer still waiting does nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class SessionArchiefCompressie : public TSessionArchiefCompressie {
 public:
  explicit SessionArchiefCompressie(const TSessionServiceOptions& options)
      : newProgress_(options.newProgress) {}
  void Compress(const std::string& rootFolder,
                const std::function<bool(const std::string&)>& canCompress, int maximum) override {
    // A missing root (no documents yet) has nothing to pack.
    std::error_code ec;
    if (!std::filesystem::is_directory(rootFolder, ec)) return;
    std::unique_ptr<TBaseProgressInfo> progress = newProgress_ ? newProgress_() : nullptr;
    TBaseProgressInfo plain;
    TdummyLogger logger;
    TPrjsInArchiefHandler handler(rootFolder, progress ? progress.get() : &plain, canCompress);
    handler.Compress(logger, maximum);
  }

 private:
  std::function<std::unique_ptr<TBaseProgressInfo>()> newProgress_;
};

}  // namespace

std::string TZylSessionUpdateContext::UpdateUrl() {
  return session_.GetZylSoftware().GetUpdateUrl();
}

std::string TZylSessionUpdateContext::ProgramVersion() {
  return TVVersionInfo::ProgramVersion();
}

int TZylSessionUpdateContext::UpdateTimeCode() {
  return updateTime2Integer(session_.Settings().GetUpdateTime());
}

std::string TZylSessionUpdateContext::CompanyName() {
  return session_.GetLicentieHouder().GetName();
}

std::string TZylSessionUpdateContext::CompanyPlace() {
  return session_.GetLicentieHouder().GetPlaats();
}

void TZylSessionUpdateContext::SetLastUpdateCheck(TDateTime when) {
  session_.Settings().SetLastUpdateCheck(when);
}

void InstallSessionServices(TZylSession& session, TSessionServiceOptions options) {
  TZylSessionServices& services = session.Services();
  TMainThreadQueue& queue = session.MainThreadQueue();
  services.newUpdateCheck = [&session, &queue, options] {
    return std::make_unique<SessionUpdateCheck>(session, queue, options);
  };
  services.compressie = std::make_unique<SessionArchiefCompressie>(options);
  services.oudeProjecten =
      NewSessionOudeProjectenCheck(session, options.opgeleverdeProjecten, options.naarArchief);
}
