// The problem report's upload on the platform's HTTPS transfer.
#include "tools/core/verzenderU.h"

#include <filesystem>

#include "All/JSONu.h"
#include "All/zylText.h"
#include "tools/core/makerDataU.h"

namespace verzend {

namespace {

// The most of a reply that is read; the service answers a line of JSON.
constexpr size_t kMaxAntwoord = 64 * 1024;

}  // namespace

// The file is checked apart from the value, because MakerDataValue answers the empty text for both
// and the user should read which of the two is missing.
std::string ReportAddress(const std::string& makerDataFile, std::string& error) {
  error.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(makerDataFile, ec)) {
    error = "Kan " + makerDataFile + " niet vinden";
    return {};
  }
  // MakerDataValue cuts each line at "//", so a value written with its scheme would arrive as
  // "https:" alone; the file must hold the address without it.
  const std::string value = tools::MakerDataValue(makerDataFile, "probleem_melden_url");
  if (value.empty()) {
    // What it means first, in the user's words; the file's own terms after.
    error =
        "Voor deze installatie is geen internetadres ingesteld waar ZylVerzend de "
        "probleemmelding naartoe kan sturen (kan de waarde van 'probleem_melden_url' niet "
        "vinden in 'Palentor.zys').";
    return {};
  }
  // Written without its scheme, as every service address of the file.
  const std::string address = "https://" + value;
  if (!platform::AddressAllowed(address, platform::THttpPolicy{}, error)) return {};
  return address;
}

// The first failure wins: text that does not parse, then a key that cannot be read, then the
// service's own message. To the caller, any text that is not empty means the report was not
// accepted.
std::string ReadAnswer(const std::string& reply) {
  TJSONParser parser;
  parser.SetText(reply);
  std::string error;
  parser.Parse(error);
  if (!error.empty()) return error;
  std::string message;
  parser.GetString("errorMsg", error, message);
  return error.empty() ? message : error;
}

std::string TVerzender::Send(const std::string& address,
                             const std::vector<platform::THttpFormPart>& fields,
                             const std::string& archive, const std::string& description,
                             const TSendProgress& progress, const std::function<void()>& idle) {
  auto show = [&](const std::string& text, int percent) {
    // An empty std::function throws when called, so progress may be left empty by the caller.
    if (progress) progress(text, percent);
  };
  show("Voorbereiding verzenden", 0);
  platform::THttpRequest request{address, fields};
  show("Bestanden toevoegen", 0);
  request.form.push_back({"data", archive, true});
  request.form.push_back({"foutomschrijving", description, true});
  show("Verzenden naar: " + SingleQuoted(address), 0);
  show("Openen verbinding", 0);

  std::string reply;
  // Once all is sent this stays true, so later calls of sent cannot put the waiting text back to a
  // percentage.
  bool waiting = false;
  platform::THttpEvents events;
  events.sent = [&](int64_t sent, int64_t total) {
    if (waiting) return;
    // Also catches a total of 0, which keeps the division below from dividing by zero. With 300 of
    // 1200 bytes sent it shows 25.
    if (sent >= total) {
      waiting = true;
      show("Klaar met versturen. Wachten op bevestiging", 100);
    } else {
      show("Versturen van gegevens", int(sent * 100 / total));
    }
  };
  events.received = [&](std::string_view data, int64_t, std::string& error) {
    // Tested before the data is added, so reply never grows past the limit; a reply of exactly
    // 65536 bytes still passes.
    if (reply.size() + data.size() > kMaxAntwoord) {
      error = "Het antwoord van de server is te groot";
      return false;
    }
    reply.append(data);
    return true;
  };
  events.idle = idle;
  // The callbacks hold references to reply, waiting and show, locals of this call, so they may not
  // be used after Send returns.
  const platform::THttpResult result = transfer_.Perform(request, events);
  // From the outside in: stopped by the user, transfer broken off, status refused. Cancelled comes
  // first, so that the user's own stop is not reported as a failure.
  if (result.cancelled) return "Het verzenden is afgebroken";
  if (!result.complete) return "Het verzenden van de probleemmelding is mislukt: " + result.error;
  if (!result.Ok())
    return "De server heeft de probleemmelding niet aangenomen (foutcode " +
           std::to_string(result.status) + ")";
  // Means that the transfer is done, not that the report was accepted: ReadAnswer can still give a
  // message from the service after it.
  show("Klaar", 100);
  return ReadAnswer(reply);
}

}  // namespace verzend
