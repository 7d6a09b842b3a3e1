// Downloads over HTTPS on a worker thread: one GET into memory or into a new
// file (whose SHA-256 must match when one is given), with the platform's time-outs and immediate
// cancel, and callbacks that run on the main thread through the session's
// result queue.
// Thread-safety: create, set up, start, cancel and destroy on the main thread;
// every callback runs there too (when the queue is drained). Destroying a
// thread cancels and waits for it; results still queued then are dropped.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/httpClient.h"
#include "platform/sha256.h"

class TMainThreadQueue;

// How a download may reach its server: the platform's HTTPS policy. The
// program uses ProgramHttpPolicy: HTTPS only, the peer's certificate and host
// name always verified against the system's trust store.
using TDownloadPolicy = platform::THttpPolicy;
using platform::AddressAllowed;
using platform::HostOfAddress;

class TDownloadThread {
 public:
  using TThreadEvent = std::function<void(TDownloadThread&)>;
  using TErrorEvent = std::function<void(const std::string& message)>;

  TDownloadThread(TMainThreadQueue& queue, TDownloadPolicy policy);
  virtual ~TDownloadThread();
  TDownloadThread(const TDownloadThread&) = delete;
  TDownloadThread& operator=(const TDownloadThread&) = delete;

  // The address and the callbacks of progress (while data arrives), error
  // (the request failed; never after a cancel) and done (complete with a 2xx
  // status).
  void Setup(const std::string& address, TThreadEvent progress, TErrorEvent error,
             TThreadEvent done);
  TThreadEvent onWorkBegin;           // the reply starts
  std::function<void()> onTerminate;  // last of all, once

  void Start();
  // Stops the transfer at once; no progress or error callback follows.
  void Cancel();

  const std::string& Address() const { return address_; }
  bool Cancelled() const { return transfer_.Cancelled(); }
  // The size the reply announced (-1 while unknown) and received × 100 / size.
  int64_t TotalSize() const { return totalSize_; }
  int Percent() const { return percent_; }
  int StatusCode() const { return status_; }

 protected:
  // The target of the data, on the worker thread: prepared, fed, completed
  // (after a 2xx reply) or abandoned.
  virtual bool OpenTarget(std::string& error) = 0;
  virtual bool WriteTarget(const char* data, size_t size, std::string& error) = 0;
  virtual bool CompleteTarget(std::string& error) = 0;
  virtual void AbandonTarget() {}
  // Cancels and waits for the worker; every subclass calls it in its
  // destructor, before its target goes.
  void StopAndWait();

 private:
  void Execute();
  bool Transfer(std::string& error);
  bool Received(std::string_view data, int64_t announced, std::string& error);
  void Post(std::function<void()> task);

  TMainThreadQueue& queue_;
  platform::THttpTransfer transfer_;
  std::string address_;
  TThreadEvent progress_, done_;
  TErrorEvent error_;
  std::thread thread_;
  std::atomic<int64_t> totalSize_{-1};
  std::atomic<int> percent_{0};
  std::atomic<int> status_{0};
  int64_t received_ = 0;
  bool begun_ = false;
  // Main-thread flag shared with queued callbacks: false once the thread is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Downloads into memory, at most maxSize bytes (more is an error).
class TMemoryDownloadThread : public TDownloadThread {
 public:
  static constexpr size_t kDefaultMaxSize = 64 * 1024;
  TMemoryDownloadThread(TMainThreadQueue& queue, TDownloadPolicy policy,
                        size_t maxSize = kDefaultMaxSize)
      : TDownloadThread(queue, std::move(policy)), maxSize_(maxSize) {}
  ~TMemoryDownloadThread() override;
  // The reply; read it in the done callback.
  const std::string& Data() const { return data_; }

 protected:
  bool OpenTarget(std::string& error) override;
  bool WriteTarget(const char* data, size_t size, std::string& error) override;
  bool CompleteTarget(std::string&) override { return true; }

 private:
  size_t maxSize_;
  std::string data_;
};

// Downloads into a new file: written under a temporary name in the file's
// folder and renamed over fileName only when complete (and, when a SHA-256 is
// given, matching it), so an existing file (or a link of that name) is
// replaced, never written through; removed on failure. An empty sha256
// checks nothing; one that is no SHA-256 text requests nothing.
class TFileDownloadThread : public TDownloadThread {
 public:
  TFileDownloadThread(TMainThreadQueue& queue, TDownloadPolicy policy, std::string fileName,
                      std::string sha256)
      : TDownloadThread(queue, std::move(policy)),
        fileName_(std::move(fileName)),
        sha256_(std::move(sha256)) {}
  ~TFileDownloadThread() override;
  const std::string& FileName() const { return fileName_; }

 protected:
  bool OpenTarget(std::string& error) override;
  bool WriteTarget(const char* data, size_t size, std::string& error) override;
  bool CompleteTarget(std::string& error) override;
  void AbandonTarget() override;

 private:
  std::string fileName_;
  std::string sha256_;
  platform::TSha256 hash_;
  std::string temp_;
  int fd_ = -1;
};
