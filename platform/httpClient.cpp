// The HTTPS layer on libcurl. A transfer runs on a multi handle that the
// performing thread polls in short steps, so that a cancel from another
// thread wakes it at once and a stalled transfer is noticed in time.
#include "platform/httpClient.h"

#include <curl/curl.h>

#include <chrono>

#include "platform/osInfo.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The constructor does the work, so a single static object of this type is enough to set libcurl
// up.
struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// C++ builds a function's static once, even when two threads arrive together, so curl_global_init
// runs a single time. UrlPart calls this as well as the constructor, because HostOfAddress can be
// used before any THttpTransfer exists.
void EnsureCurl() {
  static CurlGlobal global;
}

std::mutex& PolicyMutex() {
  static std::mutex mutex;
  return mutex;
}

// Returns a reference to the shared object itself, so hold PolicyMutex for as long as the
// reference is used.
THttpPolicy& StoredPolicy() {
  static THttpPolicy policy;
  return policy;
}

// Gives an empty string when the address does not parse or lacks the part. With flags 0 libcurl
// assumes no scheme, so "example.com/x" does not parse and yields an empty host, which
// AddressAllowed refuses.
std::string UrlPart(const std::string& address, CURLUPart part) {
  EnsureCurl();
  CURLU* url = curl_url();
  std::string result;
  char* value = nullptr;
  if (curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK &&
      curl_url_get(url, part, &value, 0) == CURLUE_OK) {
    // The text is libcurl's allocation: copy it first, then release it with curl_free.
    result = value;
    curl_free(value);
  }
  curl_url_cleanup(url);
  return result;
}

// Rounds up, so a time-out under a second never reads as 0: 1500 gives 2499 / 1000 = 2, and 10000
// gives 10999 / 1000 = 10.
std::string Seconds(int milliseconds) {
  return std::to_string((milliseconds + 999) / 1000);
}

// The user's words for libcurl's failures; curl's own text follows in
// parentheses for the helpdesk.
std::string FailureText(CURLcode code, const std::string& host, const THttpPolicy& policy,
                        const char* detail) {
  // The error buffer starts empty and stays so when curl has no detail to add; the general text
  // for the code then stands in.
  const std::string curlText = detail[0] != '\0' ? detail : curl_easy_strerror(code);
  std::string text;
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      text = "Kan de server " + host + " niet vinden";
      break;
    case CURLE_COULDNT_CONNECT:
      text = "Kan geen verbinding maken met de server " + host;
      break;
    // Connecting has the only time limit set on the handle, hence connectTimeoutMs here. A
    // transfer that stalls later is ended by Perform's own check and gets its own text.
    case CURLE_OPERATION_TIMEDOUT:
      text = "Geen verbinding met de server " + host + " binnen " +
             Seconds(policy.connectTimeoutMs) + " seconden";
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
      text = "Het certificaat van de server " + host + " is niet te vertrouwen";
      break;
    case CURLE_SSL_CONNECT_ERROR:
      text = "Geen beveiligde verbinding mogelijk met de server " + host;
      break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      text = "De verbinding met de server " + host + " werd verbroken";
      break;
    case CURLE_READ_ERROR:
      text = "Een bestand om te versturen kan niet worden gelezen";
      break;
    default:
      return curlText;
  }
  return text + " (" + curlText + ")";
}

}  // namespace

// Returns a copy made under the lock, so a transfer built from it keeps its settings when the
// program's policy changes later.
THttpPolicy ProgramHttpPolicy() {
  std::lock_guard lock(PolicyMutex());
  return StoredPolicy();
}

void SetProgramHttpPolicy(THttpPolicy policy) {
  std::lock_guard lock(PolicyMutex());
  StoredPolicy() = std::move(policy);
}

std::string HostOfAddress(const std::string& address) {
  return UrlPart(address, CURLUPART_HOST);
}

// Sets why only on refusal, which lets Perform pass result.error straight in. The host is compared
// without its port, so a plain http host is accepted on whichever port the address names.
bool AddressAllowed(const std::string& address, const THttpPolicy& policy, std::string& why) {
  const std::string scheme = UrlPart(address, CURLUPART_SCHEME);
  const std::string host = HostOfAddress(address);
  const bool ok =
      !host.empty() && (scheme == "https" || (scheme == "http" && !policy.plainHttpHost.empty() &&
                                              host == policy.plainHttpHost));
  if (!ok) why = "Alleen https-adressen zijn toegestaan: " + address;
  return ok;
}

// ---- THttpTransfer ----

// What the callbacks of one Perform share, on the performing thread.
struct THttpTransfer::TRun {
  // Holds references to Perform's arguments and must not outlive that call.
  TRun(THttpTransfer& t, const THttpEvents& e, CURL* handle)
      : transfer(t), events(e), easy(handle) {}
  THttpTransfer& transfer;
  const THttpEvents& events;
  CURL* easy;
  Clock::time_point lastActivity = Clock::now();
  // Starting at -1 makes the first progress report differ from both counts, so it counts as
  // activity even at 0 bytes.
  curl_off_t sent = -1, received = -1;
  int64_t announced = -1;
  std::string callbackError;

  // Headers are not passed on; they only show that the server is still answering, which holds off
  // the read time-out.
  static size_t OnHeader(char* /*data*/, size_t size, size_t count, void* self) {
    static_cast<TRun*>(self)->lastActivity = Clock::now();
    return size * count;
  }

  // Returning anything other than n makes libcurl abort the transfer with a write error. Both a
  // cancel and a refusal by the received event use this; Perform tells them apart afterwards
  // through cancelled_ and callbackError.
  static size_t OnData(char* data, size_t size, size_t count, void* self) {
    auto* run = static_cast<TRun*>(self);
    const size_t n = size * count;
    run->lastActivity = Clock::now();
    if (run->transfer.cancelled_) return 0;
    // Asked again for each piece until a length is known, then kept; a reply without a length
    // leaves -1.
    if (run->announced < 0) {
      curl_off_t length = -1;
      if (curl_easy_getinfo(run->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
          length >= 0)
        run->announced = length;
    }
    if (run->events.received &&
        !run->events.received(std::string_view(data, n), run->announced, run->callbackError))
      return 0;
    return n;
  }

  // libcurl calls this regularly even when nothing moves, so only a changed byte count may refresh
  // lastActivity. Refreshing on each call would keep a dead connection from ever timing out.
  static int OnProgress(void* self, curl_off_t /*downTotal*/, curl_off_t downNow,
                        curl_off_t upTotal, curl_off_t upNow) {
    auto* run = static_cast<TRun*>(self);
    if (downNow != run->received || upNow != run->sent) run->lastActivity = Clock::now();
    if (upNow != run->sent && upTotal > 0 && run->events.sent) run->events.sent(upNow, upTotal);
    run->sent = upNow;
    run->received = downNow;
    // A nonzero return makes libcurl abort the transfer.
    return run->transfer.cancelled_ ? 1 : 0;
  }
};

THttpTransfer::THttpTransfer(THttpPolicy policy) : policy_(std::move(policy)) {
  EnsureCurl();
}

THttpTransfer::~THttpTransfer() = default;

// The flag is set before the lock is taken. If Perform has not yet published multi_, no wake-up is
// sent, but its loop tests the flag before the first step. The flag is never cleared, so a
// cancelled object runs no further requests.
void THttpTransfer::Cancel() {
  cancelled_ = true;
  std::lock_guard lock(multiMutex_);
  if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Checks the address, sets up the handles, steps the transfer until it ends, stalls or is
// cancelled, then releases everything and turns the outcome into one result.
THttpResult THttpTransfer::Perform(const THttpRequest& request, const THttpEvents& events) {
  THttpResult result;
  if (cancelled_) {
    result.cancelled = true;
    return result;
  }
  if (!AddressAllowed(request.address, policy_, result.error)) return result;

  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  curl_mime* mime = nullptr;
  TRun run(*this, events, easy);
  char curlError[CURL_ERROR_SIZE] = "";
  const std::string agent = "Mozilla/4.0 (compatible; MSIE 6.0; " + SystemName() +
                            " ; SV1; .NET CLR 1.0.3705; .NET CLR 2.0.50727)";
  curl_easy_setopt(easy, CURLOPT_URL, request.address.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR,
                   policy_.plainHttpHost.empty() ? "https" : "http,https");
  // A redirect would lead to an address that AddressAllowed has not seen. A 3xx reply therefore
  // comes back complete, with its status, and Ok() is false.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // Verification is never switched off; a test's CA is added to the store.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!policy_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, policy_.caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(policy_.connectTimeoutMs));
  // Keeps libcurl from using signals for time-outs, which do not mix with several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TRun::OnData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &run);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &TRun::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &run);
  // Progress reports are off by default; without this line OnProgress is never called.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &TRun::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &run);
  if (!request.form.empty()) {
    mime = curl_mime_init(easy);
    for (const THttpFormPart& part : request.form) {
      curl_mimepart* p = curl_mime_addpart(mime);
      curl_mime_name(p, part.name.c_str());
      if (part.isFile)
        curl_mime_filedata(p, part.value.c_str());
      else
        curl_mime_data(p, part.value.data(), part.value.size());
    }
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
  }
  curl_multi_add_handle(multi, easy);
  {
    // From here on Cancel can wake the poll below.
    std::lock_guard lock(multiMutex_);
    multi_ = multi;
  }
  // Restarts the stall clock, so the set-up above does not count towards the read time-out.
  run.lastActivity = Clock::now();
  bool timedOut = false;
  int running = 1;
  while (running > 0 && !cancelled_) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (running == 0) break;
    // Measures silence, not total duration: a slow download may run for hours as long as bytes
    // keep coming within readTimeoutMs of each other.
    if (Clock::now() - run.lastActivity > std::chrono::milliseconds(policy_.readTimeoutMs)) {
      timedOut = true;
      break;
    }
    if (events.idle) events.idle();
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  bool finished = false;
  CURLcode code = CURLE_OK;
  int queued = 0;
  // The result must be read before the easy handle is removed. No DONE message means the loop was
  // left early, and finished stays false.
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
    if (msg->msg == CURLMSG_DONE) {
      finished = true;
      code = msg->data.result;
    }
  }
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  result.status = int(status);
  {
    // Unpublish before the clean-up below. Cancel wakes the handle under this same lock, so it can
    // never touch one that is already freed.
    std::lock_guard lock(multiMutex_);
    multi_ = nullptr;
  }
  curl_multi_remove_handle(multi, easy);
  curl_multi_cleanup(multi);
  curl_easy_cleanup(easy);
  curl_mime_free(mime);

  // The order matters: a cancel also makes the callbacks fail the transfer, so testing code first
  // would report it as a broken connection. Likewise the event's own text goes before curl's write
  // error.
  if (cancelled_) {
    result.cancelled = true;
  } else if (timedOut) {
    result.error =
        "Geen antwoord van de server binnen " + Seconds(policy_.readTimeoutMs) + " seconden";
  } else if (!run.callbackError.empty()) {
    result.error = run.callbackError;
  } else if (!finished) {
    result.error = "Onbekende fout";
  } else if (code != CURLE_OK) {
    result.error = FailureText(code, HostOfAddress(request.address), policy_, curlError);
  } else {
    result.complete = true;
  }
  return result;
}

}  // namespace platform
