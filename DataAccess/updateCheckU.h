// The update check: asks the maker's server over HTTPS whether a newer
// version exists, shows its message, and when there is one opens the update
// dialog, which downloads the new version over HTTPS, checks it against the
// SHA-256 when the reply gave one and keeps it in the update folder. Nothing
// downloaded is ever run.
// Not thread-safe: create, start and free on the main thread; the request
// runs on a download thread whose results arrive through the result queue.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "All/checkUpdateTime.h"
#include "All/zylDates.h"
#include "DataAccess/downloadThreadU.h"

class TMainThreadQueue;

// The test-mode password the program's settings start with; the creator of
// a handler passes the setting's value (empty: no test mode).
inline constexpr const char* kStandaardTestWachtwoord = "vulmarn";

// What the update check needs of the session.
class TUpdateContext {
 public:
  virtual ~TUpdateContext() = default;
  // The update address of the maker data (UPDATE_URL).
  virtual std::string UpdateUrl() = 0;
  // Whether the maker data names an update address at all: without one
  // there is nothing to ask.
  bool HasUpdateUrl();
  virtual std::string ProgramVersion() = 0;
  // The stored code of the update-check moment, 1000..1004.
  virtual int UpdateTimeCode() = 0;
  // The company name and place of the user's company details.
  virtual std::string CompanyName() = 0;
  virtual std::string CompanyPlace() = 0;
  virtual void SetLastUpdateCheck(TDateTime when) = 0;
  // The password dialog with its prompt; true on OK or yes with the text typed.
  virtual bool AskPassword(const std::string& prompt, std::string& typed) = 0;
};

struct TInstallUpdateInfo {
  std::string error;
};

class TupdateHandler {
 public:
  using TEndCallback = std::function<void(TupdateHandler&)>;

  TupdateHandler(TUpdateContext& context, TMainThreadQueue& queue, std::string testPassword,
                 TDownloadPolicy policy = platform::ProgramHttpPolicy());
  ~TupdateHandler();
  TupdateHandler(const TupdateHandler&) = delete;
  TupdateHandler& operator=(const TupdateHandler&) = delete;

  // Whether a check is due by the moment and the time of the last check.
  static bool IsCheckDue(TUpdateTime moment, TDateTime lastCheck, TDateTime now = Now());

  void Start(bool equalVersionNotWanted, bool atStartUp, TEndCallback endCallback, bool testMode);
  std::string BuildRequestUrl();
  // Cancels a running request: nothing more is shown, the end callback still runs.
  void Cancel();
  bool Running() const { return thread_ != nullptr; }

  // The memory thread's callbacks (main thread). A message shown by one of
  // them keeps the events running while it stands, so the thread's later
  // results can arrive inside it; the end is put off until no callback of
  // the handler is running any more, which lets the end callback free the
  // handler and see the whole reply.
  void HandleAnswer(const std::string& reply);
  void HandleError(const std::string& message);
  void Finished();

  // Runs the update dialog; the downloaded file's name or empty.
  void Download(std::string& fileName);
  // When the reply asked for an update: the update dialog, after which the
  // downloaded file stays in the update folder; an error text when it is
  // not there.
  void Install(TInstallUpdateInfo& info);

  bool NeedsUpdate() const { return needsUpdate_; }
  int AnswerCode() const { return answerCode_; }
  const std::string& UpdateAddress() const { return updateUrl_; }
  const std::string& InformationAddress() const { return updateInfoUrl_; }
  // The SHA-256 of the new version when the reply gave one (updateSha256);
  // empty otherwise.
  const std::string& UpdateSha256() const { return updateSha256_; }
  bool EqualVersionNotWanted() const { return equalVersionNotWanted_; }

 private:
  TUpdateContext& context_;
  TMainThreadQueue& queue_;
  std::string testPassword_;
  TDownloadPolicy policy_;
  bool atStartUp_ = false;
  bool testMode_ = false;
  bool equalVersionNotWanted_ = true;
  int answerCode_ = 0;
  bool needsUpdate_ = false;
  std::unique_ptr<TMemoryDownloadThread> thread_;
  std::unique_ptr<TMemoryDownloadThread> endedThread_;
  std::string updateUrl_, updateInfoUrl_, updateSha256_;
  TEndCallback endCallback_;
  int callbacksRunning_ = 0;
  bool endPending_ = false;

  // Runs one of the thread's callbacks; the end that arrived inside it
  // follows once the outermost has returned.
  void RunCallback(const std::function<void()>& callback);
  void ReadAnswer(const std::string& reply);
  void ShowError(const std::string& message);
};

// The web form of a query text: letters, digits and ! $ ' ( ) * - . _ @ kept,
// a blank as "+", every other byte as "%" and two lower-case hex digits.
std::string HttpEncode(const std::string& text);
