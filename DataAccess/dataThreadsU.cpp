// Data threads and the logo loader.
#include "DataAccess/dataThreadsU.h"

#include <algorithm>
#include <utility>

#include "All/zylFormat.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/mainThreadQueueU.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/sessions.h"

namespace {

constexpr const char* kLogoFout = "Fout in TloadLogThread.execute: ";
constexpr const char* kGeenLogoRij = "Logo met id %d niet gevonden";
// Names tried after the one asked for while other threads hold it.
constexpr int kSessieNaamPogingen = 100;

}  // namespace

// ---- TBaseDataThread ----

TBaseDataThread::~TBaseDataThread() {
  // The query goes before the session it works in. For a started thread this runs on the worker,
  // through the reset in TDataThreads::Start.
  if (query_) query_->Close();
  query_.reset();
  session_.reset();
}

void TBaseDataThread::Setup(const std::string& sessionName, const std::string& folder,
                            const std::string& password, std::string& errorText) {
  errorText.clear();
  try {
    session_ = std::make_unique<TKluisSession>();
    // Engine session names are unique in the process; a second load while
    // the first still runs takes the next free name.
    for (int i = 1;; ++i) {
      // For "loadLogo" the names tried are loadLogo, loadLogo_2 and so on up to loadLogo_100,
      // after which the load gives up.
      const std::string name = i == 1 ? sessionName : Format("%s_%d", sessionName, i);
      if (Sessions().FindSession(name) == nullptr) {
        try {
          session_->SetSessionName(name);
          sessionName_ = name;
          break;
        } catch (const std::exception&) {
          // Taken between the look and the claim: try the next.
        }
      }
      if (i >= kSessieNaamPogingen)
        throw EZylException("Geen vrije sessienaam voor " + sessionName);
    }
    session_->AddPassword(password);
    query_ = std::make_unique<TKluisQuery>();
    // The query is tied to its session by name, so it needs the name really claimed, which can
    // differ from the one asked for.
    query_->SetSessionName(sessionName_);
    query_->SetDatabaseName(folder);
  } catch (const std::exception& e) {
    errorText = e.what();
  }
  // The message is also kept in the object, so a thread started after a failed Setup can still
  // report it.
  errorText_ = errorText;
}

// ---- TDataThreads ----

void TDataThreads::Start(std::unique_ptr<TBaseDataThread> thread) {
  JoinFinished();
  // The flag is shared because both the worker and its list entry use it, and entries move when
  // the vector grows or shrinks.
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread worker([t = std::move(thread), done]() mutable {
    t->Execute();
    t->DoTerminate();
    // The thread frees itself, with its query and engine session, here.
    t.reset();
    // Set last, so a worker counts as finished only once its thread object, query and session are
    // gone.
    done->store(true);
  });
  workers_.push_back({std::move(worker), done});
}

void TDataThreads::JoinFinished() {
  std::erase_if(workers_, [](TWorker& w) {
    if (!w.done->load()) return false;
    // Joining comes before the entry is erased, since destroying a std::thread that is still
    // joinable ends the program.
    w.thread.join();
    return true;
  });
}

void TDataThreads::WaitAll() {
  for (TWorker& w : workers_)
    w.thread.join();
  workers_.clear();
}

int TDataThreads::Running() const {
  return static_cast<int>(std::count_if(workers_.begin(), workers_.end(),
                                        [](const TWorker& w) { return !w.done->load(); }));
}

// ---- TloadLogoThread ----

TloadLogoThread::TloadLogoThread(TMainThreadQueue& queue, std::string statement, int logoId,
                                 TLogoCallback callback)
    : queue_(queue), statement_(std::move(statement)), callback_(std::move(callback)) {
  result_.logoId = logoId;
}

void TloadLogoThread::Execute() {
  TKluisQuery* q = Query();
  // An exception leaving a worker's body would end the program, so failures become text that
  // travels with the result.
  try {
    if (q == nullptr) throw EZylException("geen query");
    q->SetSQL(statement_);
    q->Open();
    if (q->IsEmpty()) throw EZylException(Format(kGeenLogoRij, result_.logoId));
    const int classId = q->FieldByName("classID").AsInteger();
    // A row with class -1 has no picture: the result keeps its defaults and no error is set.
    if (classId != -1) {
      auto stream =
          TKluisData::LoadStreamFromBlob(q->FieldByName("data"), IsNotJpegClassId(classId));
      const auto& bytes = stream->Bytes();
      result_.bytes.assign(bytes.begin(), bytes.end());
      result_.breedte = q->FieldByName("breedte").AsFloat();
      result_.classId = classId;
    }
  } catch (const std::exception& e) {
    // Appended, so an earlier message from Setup stays in front; without a query the added reason
    // is "geen query".
    errorText_ += kLogoFout + std::string(e.what());
  }
  if (q != nullptr) q->Close();
}

void TloadLogoThread::DoTerminate() {
  if (!callback_) return;
  result_.errorText = errorText_;
  // The callback and result move into the task, because this object is destroyed right after,
  // probably before the queue runs it.
  queue_.Post([callback = std::move(callback_), result = std::move(result_)] { callback(result); });
}

void StartLoadLogo(TKluisData& data, TDataThreads& threads, TMainThreadQueue& queue, int logoId,
                   TLogoCallback callback) {
  // The statement is made before the worker starts, so the worker needs nothing from data.
  const std::string statement =
      FormatStatement(19, data.GetStatementText(19), {SqlName("logo"), logoId});
  auto thread = std::make_unique<TloadLogoThread>(queue, statement, logoId, std::move(callback));
  std::string error;
  thread->Setup("loadLogo", data.GetDatabaseDir(kZyl2), data.TablePassword(), error);
  // The thread starts even when Setup failed: Execute then adds to the kept message and the
  // callback receives it.
  threads.Start(std::move(thread));
}

// ---- TLogoOntvanger ----

void TLogoOntvanger::Start(TKluisData& data, TDataThreads& threads, TMainThreadQueue& queue,
                           int logoId) {
  // A new state for each start keeps a late result of an earlier load out of this one.
  state_ = std::make_shared<TState>();
  StartLoadLogo(data, threads, queue, logoId, [state = state_](const TLogoData& logo) {
    state->logo = logo;
    state->geleverd = true;
  });
}

bool TLogoOntvanger::WachtOpLogo(TMainThreadQueue& queue, std::chrono::milliseconds timeout) {
  return queue.WaitFor([state = state_] { return state->geleverd; }, timeout);
}
