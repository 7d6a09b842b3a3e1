// The problem report's upload: the report's fields, the archive and the
// description posted as one multipart/form-data request over HTTPS (the
// server's certificate checked, plain http refused) to the problem-report
// address of the maker's data, and the service's JSON answer read.
// Thread-safety: a TVerzender sends on one thread; Cancel from any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/httpClient.h"
#include "tools/core/verzendCoreU.h"

namespace verzend {

// The problem-report address: "https://" and PROBLEEM_MELDEN_URL of the maker
// data file. Empty, with the reason in error, when the file or the value is
// missing or gives no valid address.
std::string ReportAddress(const std::string& makerDataFile, std::string& error);

// The service's answer: the message it holds for the user, empty when it
// reports no error ("errorMsg" empty). A reply that is no JSON or lacks the
// key answers the reader's message.
std::string ReadAnswer(const std::string& reply);

// What the upload reports while it runs: a step's text and the per cent of
// the upload done.
using TSendProgress = std::function<void(const std::string& text, int percent)>;

class TVerzender {
 public:
  explicit TVerzender(platform::THttpPolicy policy = platform::ProgramHttpPolicy())
      : transfer_(std::move(policy)) {}

  // Posts the fields, the archive ("data") and the description
  // ("foutomschrijving") to address. Answers the empty text when the service
  // took the report, else the Dutch message why not. idle runs between the
  // steps of the transfer (the window's events).
  std::string Send(const std::string& address, const std::vector<platform::THttpFormPart>& fields,
                   const std::string& archive, const std::string& description,
                   const TSendProgress& progress, const std::function<void()>& idle = {});
  void Cancel() { transfer_.Cancel(); }

 private:
  platform::THttpTransfer transfer_;
};

// The answers for the user.
inline constexpr const char* kVerzonden =
    "Uw probleemmelding is verzonden.\nU krijgt snel een reactie van ons.";

}  // namespace verzend
