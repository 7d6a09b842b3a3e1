// The download threads on libcurl. The transfer runs on a multi handle that
// the worker polls in short steps, so a cancel from the main thread wakes it
// at once and a read that stalls is noticed to the millisecond.
#include "DataAccess/downloadThreadU.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "DataAccess/mainThreadQueueU.h"
#include "platform/osInfo.h"

namespace {

// The unit's messages.
constexpr const char* kAlleenHttps = "Alleen https-adressen zijn toegestaan: %s";
constexpr const char* kDownloadFout = "Fout bij het downloaden: %s,\r\nFoutcode: %d";
constexpr const char* kGeenRechten =
    "U heeft niet voldoende rechten voor toegang tot de server op %s";
constexpr const char* kNietGevonden =
    "Kan de server op %s niet vinden. Probeer het later nog een keer";
constexpr const char* kOnbekend = "Onbekende fout";
constexpr const char* kTimeOut = "Geen antwoord van de server binnen %d seconden";
constexpr const char* kTeGroot = "Het antwoord van de server is groter dan %d bytes";
constexpr const char* kKanNietSchrijven = "Kan %s niet schrijven";

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

void EnsureCurl() {
  static CurlGlobal global;
}

std::string UrlPart(const std::string& address, CURLUPart part) {
  EnsureCurl();
  CURLU* url = curl_url();
  std::string result;
  char* value = nullptr;
  if (curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK &&
      curl_url_get(url, part, &value, 0) == CURLUE_OK) {
    result = value;
    curl_free(value);
  }
  curl_url_cleanup(url);
  return result;
}

}  // namespace

std::string HostOfAddress(const std::string& address) {
  return UrlPart(address, CURLUPART_HOST);
}

bool AddressAllowed(const std::string& address, const TDownloadPolicy& policy, std::string& why) {
  std::string scheme = UrlPart(address, CURLUPART_SCHEME);
  std::string host = HostOfAddress(address);
  bool ok = !host.empty() &&
            (scheme == "https" ||
             (scheme == "http" && !policy.plainHttpHost.empty() && host == policy.plainHttpHost));
  if (!ok) why = Format(kAlleenHttps, address);
  return ok;
}

// ---- TDownloadThread ----

TDownloadThread::TDownloadThread(TMainThreadQueue& queue, TDownloadPolicy policy)
    : queue_(queue), policy_(std::move(policy)) {
  EnsureCurl();
}

TDownloadThread::~TDownloadThread() {
  StopAndWait();
}

void TDownloadThread::StopAndWait() {
  if (thread_.joinable()) {
    Cancel();
    thread_.join();
  }
  *alive_ = false;
}

void TDownloadThread::Setup(const std::string& address, TThreadEvent progress, TErrorEvent error,
                            TThreadEvent done) {
  address_ = address;
  progress_ = std::move(progress);
  error_ = std::move(error);
  done_ = std::move(done);
}

void TDownloadThread::Start() {
  ZYL_ASSERT(!thread_.joinable(), "De download is al gestart");
  thread_ = std::thread([this] { Execute(); });
}

void TDownloadThread::Cancel() {
  cancelled_ = true;
  std::lock_guard lock(multiMutex_);
  if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void TDownloadThread::Post(std::function<void()> task) {
  std::weak_ptr<bool> alive = alive_;
  queue_.Post([alive, task = std::move(task)] {
    auto flag = alive.lock();
    if (flag && *flag) task();
  });
}

void TDownloadThread::Execute() {
  std::string error;
  bool ok = Transfer(error);
  if (ok) {
    Post([this] {
      if (done_) done_(*this);
    });
  } else if (!cancelled_) {
    Post([this, error] {
      if (!cancelled_ && error_) error_(error);
    });
  }
  Post([this] {
    if (onTerminate) onTerminate();
  });
}

size_t TDownloadThread::OnHeader(char* /*data*/, size_t size, size_t count, void* self) {
  auto* t = static_cast<TDownloadThread*>(self);
  t->lastActivity_ = std::chrono::steady_clock::now();
  return size * count;
}

size_t TDownloadThread::OnData(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<TDownloadThread*>(self);
  size_t n = size * count;
  t->lastActivity_ = std::chrono::steady_clock::now();
  if (t->cancelled_) return 0;
  if (!t->begun_) {
    t->begun_ = true;
    t->Post([t] {
      if (t->onWorkBegin) t->onWorkBegin(*t);
    });
  }
  if (!t->WriteTarget(data, n, t->writeError_)) return 0;
  t->received_ += int64_t(n);
  int64_t total = t->totalSize_;
  t->percent_ = total > 0 ? int(t->received_ * 100 / total) : 0;
  t->Post([t] {
    if (!t->cancelled_ && t->progress_) t->progress_(*t);
  });
  return n;
}

bool TDownloadThread::Transfer(std::string& error) {
  if (!AddressAllowed(address_, policy_, error)) return false;
  if (!OpenTarget(error)) return false;
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  char curlError[CURL_ERROR_SIZE] = "";
  std::string agent =
      Format("Mozilla/4.0 (compatible; MSIE 6.0; %s ; SV1; .NET CLR 1.0.3705; .NET CLR 2.0.50727)",
             platform::SystemName());
  curl_easy_setopt(easy, CURLOPT_URL, address_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR,
                   policy_.plainHttpHost.empty() ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // Verification is never switched off; a test's CA is added to the store.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!policy_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, policy_.caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(policy_.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TDownloadThread::OnData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &TDownloadThread::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_multi_add_handle(multi, easy);
  {
    std::lock_guard lock(multiMutex_);
    multi_ = multi;
  }
  lastActivity_ = std::chrono::steady_clock::now();
  bool timedOut = false;
  int running = 1;
  while (running > 0 && !cancelled_) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (totalSize_ < 0) {
      curl_off_t length = -1;
      if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
          length >= 0)
        totalSize_ = length;
    }
    if (running == 0) break;
    auto idle = std::chrono::steady_clock::now() - lastActivity_;
    if (idle > std::chrono::milliseconds(policy_.readTimeoutMs)) {
      timedOut = true;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  CURLcode result = CURLE_OK;
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
    if (msg->msg == CURLMSG_DONE) result = msg->data.result;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  status_ = int(status);
  {
    std::lock_guard lock(multiMutex_);
    multi_ = nullptr;
  }
  curl_multi_remove_handle(multi, easy);
  curl_multi_cleanup(multi);
  curl_easy_cleanup(easy);

  bool ok = false;
  if (cancelled_) {
    error.clear();
  } else if (timedOut) {
    error = Format(kTimeOut, (policy_.readTimeoutMs + 999) / 1000);
  } else if (!writeError_.empty()) {
    error = writeError_;
  } else if (result != CURLE_OK) {
    error = curlError[0] != '\0' ? curlError : curl_easy_strerror(result);
  } else if (status / 100 != 2) {
    std::string text = status == 403   ? Format(kGeenRechten, HostOfAddress(address_))
                       : status == 404 ? Format(kNietGevonden, address_)
                                       : std::string(kOnbekend);
    error = Format(kDownloadFout, text, int(status));
  } else {
    ok = CompleteTarget(error);
  }
  if (!ok) AbandonTarget();
  return ok;
}

// ---- TMemoryDownloadThread ----

TMemoryDownloadThread::~TMemoryDownloadThread() {
  StopAndWait();
}

bool TMemoryDownloadThread::OpenTarget(std::string&) {
  data_.clear();
  return true;
}

bool TMemoryDownloadThread::WriteTarget(const char* data, size_t size, std::string& error) {
  if (data_.size() + size > maxSize_) {
    error = Format(kTeGroot, int(maxSize_));
    return false;
  }
  data_.append(data, size);
  return true;
}

// ---- TFileDownloadThread ----

TFileDownloadThread::~TFileDownloadThread() {
  StopAndWait();
  AbandonTarget();
}

bool TFileDownloadThread::OpenTarget(std::string& error) {
  temp_ = fileName_ + ".XXXXXX";
  fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    temp_.clear();
    error = Format(kKanNietSchrijven, fileName_);
    return false;
  }
  return true;
}

bool TFileDownloadThread::WriteTarget(const char* data, size_t size, std::string& error) {
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = Format(kKanNietSchrijven, fileName_);
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

bool TFileDownloadThread::CompleteTarget(std::string& error) {
  bool ok = ::fsync(fd_) == 0;
  ::close(fd_);
  fd_ = -1;
  if (!ok || ::rename(temp_.c_str(), fileName_.c_str()) != 0) {
    error = Format(kKanNietSchrijven, fileName_);
    return false;
  }
  temp_.clear();
  return true;
}

void TFileDownloadThread::AbandonTarget() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}
