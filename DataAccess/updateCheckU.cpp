// The update check: the request, the reply's reading and the update dialog.
#include "DataAccess/updateCheckU.h"

#include <cctype>
#include <cmath>
#include <filesystem>

#include "All/JSONu.h"
#include "All/versionU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/mainThreadQueueU.h"
#include "classes/ports/baseSessionUIu.h"
#include "platform/scopeGuard.h"

namespace {

// The unit's messages.
constexpr const char* kVerbindingMaken = "Verbinding maken om te kijken of er updates zijn";
constexpr const char* kVerbinden = "Verbinden";
constexpr const char* kInformatieOpvragen = "Informatie over update opvragen";
constexpr const char* kAnalyseFout = "Er is een fout opgetreden bij het analyseren van de input.";
// The placeholders are filled in this order by ShowError: first the error text, then the update
// address.
constexpr const char* kZoekFout =
    "Fout bij het zoeken naar een update. Foutmelding: %s (Internetadres: %s)";
constexpr const char* kKanNietBepalen =
    "Kan niet bepalen of er een update beschikbaar is. Foutmelding: ";
constexpr const char* kWachtwoordVraag =
    "Vul het wachtwoord in voor het testen van de nieuwe versie.";
constexpr const char* kGelijkeVersieVraag =
    "Ook downloaden als huidige versie gelijk is aan de versie op de server: ";
// Takes the current version first and the proposed one second.
constexpr const char* kUpgradenVraag =
    "De huidige versie is %s. \r\nWil je de huidige versie upgraden naar %s?";

std::string Foutmelding(const std::string& error) {
  return std::string(LineBreak) + "Foutmelding: " + SingleQuoted(error);
}

// The maker's test page for a version: on the update server's own origin.
std::string TestPageAddress(const std::string& updateUrl, const std::string& version) {
  // Cuts the address at the first slash after the host. With path /a/b.php and version 2.1 the
  // result is scheme and host followed by /test_2.1.php. An address without a path is kept whole,
  // and one without a scheme gives an empty text, which makes BuildRequestUrl fall back to the
  // ordinary address.
  auto schemeEnd = updateUrl.find("://");
  if (schemeEnd == std::string::npos) return std::string();
  auto pathStart = updateUrl.find('/', schemeEnd + 3);
  return updateUrl.substr(0, pathStart) + "/" + Format("test_%s.php", version);
}

}  // namespace

std::string HttpEncode(const std::string& text) {
  static const std::string kept = "!$'()*-._@";
  std::string out;
  // Works per byte, so a character of several bytes becomes several escapes. The unsigned type
  // matters: isalnum is undefined for negative values, and the shift below needs 0 to 255.
  for (unsigned char c : text) {
    if (std::isalnum(c) || kept.find(char(c)) != std::string::npos) {
      out += char(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += '%';
      // The high four bits come first, then the low four: "&" is 0x26 and becomes %26.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

TupdateHandler::TupdateHandler(TUpdateContext& context, TMainThreadQueue& queue,
                               std::string testPassword, TDownloadPolicy policy)
    : context_(context),
      queue_(queue),
      testPassword_(std::move(testPassword)),
      policy_(std::move(policy)) {}

TupdateHandler::~TupdateHandler() {
  // The threads' callbacks capture this handler, so both go first, while the members declared
  // after them (the end callback, the counters, the addresses) still exist.
  thread_.reset();
  endedThread_.reset();
  if (gSessionUI != nullptr) gSessionUI->FreeMessageForm();
}

bool TupdateHandler::IsCheckDue(TUpdateTime moment, TDateTime lastCheck, TDateTime now) {
  // Counts calendar days, not periods of 24 hours: a last check at 100.99 and a moment of 101.01
  // differ by one day, so a daily check is due. A month is a fixed 31 days, and a moment not
  // listed is never due.
  int days = int(std::trunc(now) - std::trunc(lastCheck));
  switch (moment) {
    case utBijElkGebruik:
      return true;
    case utElkeDag:
      return days >= 1;
    case utElkeWeek:
      return days >= 7;
    case utElkeMaand:
      return days >= 31;
    default:
      return false;
  }
}

bool TUpdateContext::HasUpdateUrl() {
  return !TrimText(UpdateUrl()).empty();
}

void TupdateHandler::Start(bool equalVersionNotWanted, bool atStartUp, TEndCallback endCallback,
                           bool testMode) {
  // One check at a time: the members below describe a single request and would be overwritten
  // under a running one.
  ZYL_ASSERT(thread_ == nullptr, "Er loopt al een updatecontrole");
  endCallback_ = std::move(endCallback);
  equalVersionNotWanted_ = equalVersionNotWanted;
  atStartUp_ = atStartUp;
  testMode_ = testMode;
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface voor de updatecontrole");
  gSessionUI->CreateMessageForm();
  gSessionUI->ShowMessageForm();
  gSessionUI->ShowMessageFor(kVerbindingMaken, 1000);

  // The thread of an earlier check was parked here because it could not be destroyed inside its
  // own callback; by now it can go.
  endedThread_.reset();
  thread_ = std::make_unique<TMemoryDownloadThread>(queue_, policy_);
  thread_->onWorkBegin = [this](TDownloadThread&) {
    RunCallback([] {
      if (gSessionUI) gSessionUI->ShowMessageFor(kVerbinden, 1000);
    });
  };
  thread_->onTerminate = [this] { Finished(); };
  // The answer callback uses this plain pointer because thread_ can be emptied by a move to
  // endedThread_; the object itself stays at the same place.
  TMemoryDownloadThread* thread = thread_.get();
  thread_->Setup(
      BuildRequestUrl(),
      [this](TDownloadThread&) {
        RunCallback([] {
          if (gSessionUI) gSessionUI->ShowMessageFor(kInformatieOpvragen, 1000);
        });
      },
      [this](const std::string& message) { HandleError(message); },
      [this, thread](TDownloadThread&) { HandleAnswer(thread->Data()); });
  // The address was built during Setup, so the password dialog of the test mode has been answered
  // before the request starts.
  thread_->Start();
  // Recorded as soon as the request has started, so a check that fails afterwards counts as a
  // check too.
  context_.SetLastUpdateCheck(Now());
}

std::string TupdateHandler::BuildRequestUrl() {
  std::string address;
  std::string version = context_.ProgramVersion();
  // The test page is offered only for a check the user starts, in test mode and with a password
  // set. A cancelled dialog or a wrong password leaves the address empty, and the check goes on as
  // an ordinary one.
  if (testMode_ && !atStartUp_ && !testPassword_.empty()) {
    std::string prompt = std::string(kWachtwoordVraag) + std::string(LineBreak) +
                         kGelijkeVersieVraag + (equalVersionNotWanted_ ? "Nee" : "Ja");
    std::string typed;
    if (context_.AskPassword(prompt, typed) &&
        LowerCaseText(typed) == LowerCaseText(testPassword_)) {
      auto current = TfileVersion::NewFileVersion(version);
      auto next = TfileVersion::NextVersion(*current);
      // Without a next version the current one is proposed again.
      std::string nextText = next ? next->AsText() : current->AsText();
      if (IsOkOrYes(
              AskYesNo("Upgraden?", Format(kUpgradenVraag, current->AsText(), nextText), mrOk))) {
        version = nextText;
      } else {
        version = current->AsText();
        // Refusing the upgrade asks the test page about the current version, and this flag then
        // makes the request say that an equal version is not acceptable.
        equalVersionNotWanted_ = true;
      }
      address = TestPageAddress(context_.UpdateUrl(), version);
    }
  }
  if (TrimText(address).empty()) address = context_.UpdateUrl();
  // The service reads its keys in this order; the request goes over HTTPS
  // with the server's certificate checked.
  address += "?licentiehouder=" + HttpEncode(context_.CompanyName());
  address += "&versie=" + HttpEncode(version);
  address += "&updateTime=" + HttpEncode(std::to_string(context_.UpdateTimeCode()));
  address += "&plaats=" + HttpEncode(context_.CompanyPlace());
  // The member says "not wanted" while the key says "ok", hence the reversed values.
  address += "&gelijkeVersieOk=" + std::string(equalVersionNotWanted_ ? "false" : "true");
  return address;
}

void TupdateHandler::Cancel() {
  if (thread_) thread_->Cancel();
}

void TupdateHandler::HandleAnswer(const std::string& reply) {
  RunCallback([&] { ReadAnswer(reply); });
}

void TupdateHandler::ReadAnswer(const std::string& reply) {
  // The check has already ended, through an error or Finished, so a late reply is dropped.
  if (thread_ == nullptr) return;
  // Parked rather than destroyed, because this runs inside a callback of that very thread. From
  // here on Running() answers false.
  endedThread_ = std::move(thread_);
  TJSONParser parser;
  parser.SetText(reply);
  std::string error;
  parser.Parse(error);
  if (!error.empty()) {
    // Only a reply that cannot be parsed sets this code; other outcomes leave it alone.
    answerCode_ = 1001;
    gSessionUI->SetMessageFormAutoSize(true);
    gSessionUI->ShowMessageFor(
        std::string(kAnalyseFout) + std::string(LineBreak) + "Foutmelding: " + error, 5000);
    return;
  }
  std::string message;
  parser.GetString("message", error, message);
  // The message is optional: an error from reading it is dropped, and an empty text shows nothing.
  error.clear();
  if (!message.empty()) {
    // A message without a readable show time is still shown, for 4000 and with the reading error
    // added to it.
    int showTime = parser.GetInt("messageShowTime", error);
    if (!error.empty()) {
      message += Foutmelding(error);
      showTime = 4000;
    }
    gSessionUI->SetMessageFormAutoSize(true);
    gSessionUI->ShowMessageFor(message, showTime);
  }
  error.clear();
  // This key is required. Without it no update is assumed and the addresses are not read.
  bool needs = parser.GetBool("needsUpdate", error);
  if (!error.empty()) {
    needsUpdate_ = false;
    gSessionUI->SetMessageFormAutoSize(true);
    gSessionUI->ShowMessageFor(kKanNietBepalen + SingleQuoted(error), 4000);
    return;
  }
  needsUpdate_ = needs;
  // The error is cleared before each key, so that one missing key is not taken for a failure of
  // the next.
  error.clear();
  parser.GetString("updateUrl", error, updateUrl_);
  error.clear();
  parser.GetString("updateInfoUrl", error, updateInfoUrl_);
  // A digest the downloaded file must have, when the reply gives one.
  error.clear();
  parser.GetString("updateSha256", error, updateSha256_);
}

void TupdateHandler::HandleError(const std::string& message) {
  RunCallback([&] { ShowError(message); });
}

void TupdateHandler::ShowError(const std::string& message) {
  ShowPlainMessage(Format(kZoekFout, message, context_.UpdateUrl()));
  needsUpdate_ = false;
  // Finished may have arrived while the message stood and have moved the thread already; moving
  // the empty pointer again would destroy the parked one.
  if (thread_) endedThread_ = std::move(thread_);
  gSessionUI->CloseMessageForm();
}

void TupdateHandler::RunCallback(const std::function<void()>& callback) {
  // A count rather than a flag, since callbacks can nest. Example: an error message stands (count
  // 1), the thread ends, and Finished only notes endPending_. When the message closes the count
  // drops to 0 and Finished runs in full.
  ++callbacksRunning_;
  {
    // The inner block makes the count drop before the test below, and also when the callback
    // throws.
    auto leave = platform::OnExit([this] { --callbacksRunning_; });
    callback();
  }
  // Nothing may touch the handler after this call, as the end callback may have freed it.
  if (callbacksRunning_ == 0 && endPending_) Finished();
}

void TupdateHandler::Finished() {
  if (thread_) endedThread_ = std::move(thread_);
  if (callbacksRunning_ > 0) {
    endPending_ = true;
    return;
  }
  // Cleared before the end callback, so that the end is reported once.
  endPending_ = false;
  gSessionUI->CloseMessageForm();
  ZYL_ASSERT(bool(endCallback_), "updateHandlerU: geen callback voor het einde van de controle");
  // Must stay the last statement, since the callback may free this handler.
  endCallback_(*this);
}

void TupdateHandler::Download(std::string& fileName) {
  fileName.clear();
  int answer = gSessionUI->ShowUpdateForm(updateUrl_, updateInfoUrl_, updateSha256_);
  // The name stays empty unless the dialog was accepted and its download succeeded. It is fetched
  // before the form that holds it is freed.
  if (IsOkOrYes(answer) && gSessionUI->UpdateDownloadOk())
    fileName = gSessionUI->GetUpdateSetupFile();
  gSessionUI->FreeUpdateForm();
}

void TupdateHandler::Install(TInstallUpdateInfo& info) {
  info = {};
  if (!needsUpdate_) return;
  std::string fileName;
  Download(fileName);
  // The dialog has kept the file and, on "Installeren", opened its folder;
  // the user installs it from there. It is never started from here.
  std::error_code ec;
  // An empty name means the user declined or the download did not succeed, and gives no error
  // here. The error code argument keeps the file test from throwing.
  if (!fileName.empty() && !std::filesystem::is_regular_file(fileName, ec))
    info.error = "Kan " + SingleQuoted(fileName) + " niet vinden";
}
