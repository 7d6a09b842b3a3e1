// HTTPS on libcurl for the update check, the update dialog's downloads and
// the problem report's upload: https only (plain http to no host but the one
// a test names), the server's certificate and host name always verified, no
// redirects, a connect time-out, a read time-out that notices a stalled
// transfer, and a cancel that stops a transfer at once from another thread.
// Failures come back as Dutch texts.
// Thread-safety: a THttpTransfer performs on one thread at a time; Cancel may
// be called from any thread. The program's policy is read and set under a
// lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How a request may reach its server.
struct THttpPolicy {
  // Plain http is accepted to exactly this host and no other (tests run a
  // loopback server); empty in the program.
  std::string plainHttpHost;
  // Extra trust anchors in PEM (a test's own CA); empty: the system's.
  std::string caFile;
  int connectTimeoutMs = 10000;
  int readTimeoutMs = 15000;
};

// The policy of the program's own requests: the defaults above. A test puts
// its loopback CA here to reach its own server; the program never sets it.
THttpPolicy ProgramHttpPolicy();
void SetProgramHttpPolicy(THttpPolicy policy);

// Whether the policy lets a request go to address; else why not.
bool AddressAllowed(const std::string& address, const THttpPolicy& policy, std::string& why);
// The host of a web address; empty when it has none.
std::string HostOfAddress(const std::string& address);

// One part of a multipart/form-data body: a text field, or a file whose
// value is its path (the part carries the file's name, not its folder).
struct THttpFormPart {
  std::string name;
  std::string value;
  bool isFile = false;
};

struct THttpRequest {
  std::string address;
  // Empty: a GET; else a POST of these parts, in this order.
  std::vector<THttpFormPart> form;
};

// What a transfer reports while it runs, on the thread that performs it.
struct THttpEvents {
  // A piece of the reply's body and the size the reply announced (-1 while
  // unknown); false stops the transfer with the error text given.
  std::function<bool(std::string_view data, int64_t announced, std::string& error)> received;
  // The bytes of the request's body sent so far, and its size.
  std::function<void(int64_t sent, int64_t total)> sent;
  // Between the steps of the transfer, about every 50 ms.
  std::function<void()> idle;
};

struct THttpResult {
  bool complete = false;  // the whole reply arrived, whatever its status
  bool cancelled = false;
  int status = 0;     // the reply's HTTP status; 0 without one
  std::string error;  // why it did not complete; empty when complete or cancelled
  bool Ok() const { return complete && status / 100 == 2; }
};

class THttpTransfer {
 public:
  explicit THttpTransfer(THttpPolicy policy);
  ~THttpTransfer();
  THttpTransfer(const THttpTransfer&) = delete;
  THttpTransfer& operator=(const THttpTransfer&) = delete;

  // Runs the request to its end, a failure or a cancel.
  THttpResult Perform(const THttpRequest& request, const THttpEvents& events);
  // Stops a running Perform at once (and one that has yet to start).
  void Cancel();
  bool Cancelled() const { return cancelled_; }
  const THttpPolicy& Policy() const { return policy_; }

 private:
  struct TRun;
  THttpPolicy policy_;
  std::atomic<bool> cancelled_{false};
  std::mutex multiMutex_;
  void* multi_ = nullptr;  // the running transfer's multi handle, for Cancel's wake-up
};

}  // namespace platform
