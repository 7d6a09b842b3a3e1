// The download threads on the platform's HTTPS transfer.
#include "DataAccess/downloadThreadU.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/mainThreadQueueU.h"

namespace {

// The unit's messages.
constexpr const char* kDownloadFout = "Fout bij het downloaden: %s,\r\nFoutcode: %d";
constexpr const char* kGeenRechten =
    "U heeft niet voldoende rechten voor toegang tot de server op %s";
constexpr const char* kNietGevonden =
    "Kan de server op %s niet vinden. Probeer het later nog een keer";
constexpr const char* kOnbekend = "Onbekende fout";
constexpr const char* kTeGroot = "Het antwoord van de server is groter dan %d bytes";
constexpr const char* kKanNietSchrijven = "Kan %s niet schrijven";
constexpr const char* kGeenControlesom =
    "Er is geen geldige SHA-256-controlesom voor %s opgegeven; het bestand wordt niet "
    "gedownload";
constexpr const char* kVerkeerdeControlesom =
    "De SHA-256-controlesom van %s klopt niet; het bestand is niet bewaard";

}  // namespace

// ---- TDownloadThread ----

TDownloadThread::TDownloadThread(TMainThreadQueue& queue, TDownloadPolicy policy)
    : queue_(queue), transfer_(std::move(policy)) {}

// The derived destructors call StopAndWait themselves, because the worker uses their OpenTarget
// and WriteTarget and their members, which are gone by the time this destructor runs. The call
// here then finds nothing left to join.
TDownloadThread::~TDownloadThread() {
  StopAndWait();
}

void TDownloadThread::StopAndWait() {
  // Cancelling first keeps the join from waiting for the whole download. The alive flag drops
  // after the join, so tasks still in the queue do nothing when they run.
  if (thread_.joinable()) {
    Cancel();
    thread_.join();
  }
  *alive_ = false;
}

// To be called before Start, since the worker reads the address and no lock guards these members.
void TDownloadThread::Setup(const std::string& address, TThreadEvent progress, TErrorEvent error,
                            TThreadEvent done) {
  address_ = address;
  progress_ = std::move(progress);
  error_ = std::move(error);
  done_ = std::move(done);
}

void TDownloadThread::Start() {
  // A finished worker stays joinable until it is joined, so a second Start is refused even after
  // the download has ended.
  ZYL_ASSERT(!thread_.joinable(), "De download is al gestart");
  thread_ = std::thread([this] { Execute(); });
}

void TDownloadThread::Cancel() {
  transfer_.Cancel();
}

void TDownloadThread::Post(std::function<void()> task) {
  // The weak pointer lets a queued task outlive this object: it runs only if the flag still exists
  // and is true.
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
  } else if (!Cancelled()) {
    Post([this, error] {
      // Asked again here because the download can be cancelled between posting and running.
      if (!Cancelled() && error_) error_(error);
    });
  }
  Post([this] {
    if (onTerminate) onTerminate();
  });
}

bool TDownloadThread::Received(std::string_view data, int64_t announced, std::string& error) {
  // The first announced length that is not negative is kept; until then the total is unknown.
  if (totalSize_ < 0 && announced >= 0) totalSize_ = announced;
  if (!begun_) {
    begun_ = true;
    Post([this] {
      if (onWorkBegin) onWorkBegin(*this);
    });
  }
  if (!WriteTarget(data.data(), data.size(), error)) return false;
  received_ += int64_t(data.size());
  const int64_t total = totalSize_;
  // Multiplying first keeps the whole-number division useful: 512 of 2048 bytes gives 51200 / 2048
  // = 25. An unknown or zero total stays at 0.
  percent_ = total > 0 ? int(received_ * 100 / total) : 0;
  Post([this] {
    if (!Cancelled() && progress_) progress_(*this);
  });
  return true;
}

bool TDownloadThread::Transfer(std::string& error) {
  // Nothing is prepared for an address that is refused anyway.
  if (!AddressAllowed(address_, transfer_.Policy(), error)) return false;
  // A failed open needs no AbandonTarget, as both OpenTargets leave nothing behind when they fail.
  if (!OpenTarget(error)) return false;
  platform::THttpEvents events;
  events.received = [this](std::string_view data, int64_t announced, std::string& why) {
    return Received(data, announced, why);
  };
  const platform::THttpResult result = transfer_.Perform({address_, {}}, events);
  status_ = result.status;
  bool ok = false;
  // Cancellation is tested first, so stopping on purpose leaves no error text. Only a complete
  // answer with a good status reaches CompleteTarget.
  if (result.cancelled) {
    error.clear();
  } else if (!result.complete) {
    error = result.error;
  } else if (!result.Ok()) {
    const int status = result.status;
    const std::string text = status == 403   ? Format(kGeenRechten, HostOfAddress(address_))
                             : status == 404 ? Format(kNietGevonden, address_)
                                             : std::string(kOnbekend);
    error = Format(kDownloadFout, text, status);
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
  // Tested before appending, so the limit itself is allowed: with a maximum of 100 and 90 held, 10
  // more bytes fit and 11 are refused.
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
  // Only after the worker has stopped, since it uses the same descriptor and temporary name.
  AbandonTarget();
}

bool TFileDownloadThread::OpenTarget(std::string& error) {
  // A digest that is given must be one: a garbled one could match nothing.
  if (!sha256_.empty() && !platform::IsSha256Text(sha256_)) {
    error = Format(kGeenControlesom, Address());
    return false;
  }
  hash_.Reset();
  // The temporary file sits beside the target, so the later rename stays within one directory.
  // mkostemp overwrites the X's, leaving the real name in temp_.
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
  // Hashed before the loop, which moves data and size along.
  hash_.Add(data, size);
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = Format(kKanNietSchrijven, fileName_);
      return false;
    }
    // A write may take only part: of 1000 bytes with 600 written, the next round offers the last
    // 400.
    data += n;
    size -= size_t(n);
  }
  return true;
}

bool TFileDownloadThread::CompleteTarget(std::string& error) {
  if (!sha256_.empty() && hash_.HexDigest() != LowerCaseText(sha256_)) {
    error = Format(kVerkeerdeControlesom, Address());
    return false;
  }
  // The data is flushed to disk before the rename, so the final name is not given to contents
  // still waiting to be written.
  bool ok = ::fsync(fd_) == 0;
  ::close(fd_);
  // Cleared so that AbandonTarget does not close the same number again after a failed rename.
  fd_ = -1;
  if (!ok || ::rename(temp_.c_str(), fileName_.c_str()) != 0) {
    error = Format(kKanNietSchrijven, fileName_);
    return false;
  }
  // The temporary name no longer exists, so there is nothing left for AbandonTarget to remove.
  temp_.clear();
  return true;
}

// Both members are reset, so the destructor can repeat this after Transfer has done it.
void TFileDownloadThread::AbandonTarget() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}
