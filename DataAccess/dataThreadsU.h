// Work that reads the databases away from the main thread: a data thread
// has an engine session and a query of its own, so it shares no engine
// component with the data layer; its result reaches the main thread through
// the session's result queue. The one data thread of the program loads the
// company logo for the letters.
// Thread-safety: TDataThreads and the start calls on the main thread; a
// thread's Execute and DoTerminate run on its worker only.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DataAccess/SQLstatements.h"

class TKluisData;
class TKluisQuery;
class TKluisSession;
class TMainThreadQueue;

class TBaseDataThread {
 public:
  TBaseDataThread() = default;
  virtual ~TBaseDataThread();
  TBaseDataThread(const TBaseDataThread&) = delete;
  TBaseDataThread& operator=(const TBaseDataThread&) = delete;

  // On the main thread, before the start: an engine session named
  // sessionName (or, while another thread holds that name, the name with a
  // number) with the table password, and a query on the folder. A failure
  // leaves the rest undone and its message in errorText.
  void Setup(const std::string& sessionName, const std::string& folder, const std::string& password,
             std::string& errorText);
  const std::string& SessionName() const { return sessionName_; }
  const std::string& ErrorText() const { return errorText_; }

  // The body, then the hand-over, both on the worker.
  virtual void Execute() = 0;
  virtual void DoTerminate() {}

 protected:
  TKluisQuery* Query() const { return query_.get(); }
  std::string errorText_;

 private:
  std::unique_ptr<TKluisSession> session_;
  std::unique_ptr<TKluisQuery> query_;
  std::string sessionName_;
};

// The running data threads of the data layer. Each thread ends by itself
// after its work and frees its engine session on its worker; the owner
// joins the workers, so none outlives the session that owns this object.
class TDataThreads {
 public:
  TDataThreads() = default;
  ~TDataThreads() { WaitAll(); }
  TDataThreads(const TDataThreads&) = delete;
  TDataThreads& operator=(const TDataThreads&) = delete;

  void Start(std::unique_ptr<TBaseDataThread> thread);
  // Joins every worker.
  void WaitAll();
  // Workers not yet finished.
  int Running() const;

 private:
  struct TWorker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void JoinFinished();
  std::vector<TWorker> workers_;
};

// What the logo loader delivers: the picture's bytes as stored (decoded
// from the BLOB), the class id of its picture class (-1: no logo) and its
// width; the drawing layer makes the picture.
struct TLogoData {
  int logoId = -1;
  std::string bytes;
  int classId = -1;
  double breedte = 0;
  std::string errorText;
};

inline constexpr int kJpegClassId = 1055;
inline constexpr int kBitmapClassId = 1056;
// Stored pictures are compressed except JPEG, which is compressed already.
inline bool IsNotJpegClassId(int classId) {
  return classId != kJpegClassId;
}

// Runs on the main thread with the loader's result.
using TLogoCallback = std::function<void(const TLogoData&)>;

class TloadLogoThread : public TBaseDataThread {
 public:
  TloadLogoThread(TMainThreadQueue& queue, std::string statement, int logoId,
                  TLogoCallback callback);
  void Execute() override;
  // Posts the result to the main thread; the worker never calls back itself.
  void DoTerminate() override;

 private:
  TMainThreadQueue& queue_;
  std::string statement_;
  TLogoData result_;
  TLogoCallback callback_;
};

// Starts loading logo logoId of zyl2 on a worker of threads and answers at
// once; callback runs on the main thread when the queue is drained. The
// queue must outlive threads (the session destroys threads first).
void StartLoadLogo(TKluisData& data, TDataThreads& threads, TMainThreadQueue& queue, int logoId,
                   TLogoCallback callback);

// The letters' logo: starts the load and keeps the result until the
// picture is needed.
class TLogoOntvanger {
 public:
  void Start(TKluisData& data, TDataThreads& threads, TMainThreadQueue& queue, int logoId);
  // Waits for the result on the queue (running only posted results); false
  // when it did not come within the time.
  bool WachtOpLogo(TMainThreadQueue& queue, std::chrono::milliseconds timeout);
  bool Geleverd() const { return state_->geleverd; }
  const TLogoData& Logo() const { return state_->logo; }

 private:
  struct TState {
    bool geleverd = false;
    TLogoData logo;
  };
  // Shared with the posted callback, which may run after this object went
  // (a queue drained later).
  std::shared_ptr<TState> state_ = std::make_shared<TState>();
};
