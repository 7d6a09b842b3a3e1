// Engine start and stop, and the engine session in use.
#include "kluis/kluisEngine.h"

#include <memory>
#include <mutex>

#include "dbengine/sql/exprToken.h"
#include "dbengine/sql/recordsBitmap.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"

namespace {
// Guarded by a lock of its own: a start in one thread and a look-up in
// another must not meet a half-made session.
struct TEngineState {
  std::mutex lock;
  bool started = false;
  std::unique_ptr<TDataSession> own;  // the session StartEngine made
  TDataSession* current = nullptr;
};

TEngineState& State() {
  static TEngineState state;
  return state;
}
}  // namespace

void StartEngine() {
  TEngineState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.started) return;
  s.own = std::make_unique<TDataSession>();
  s.current = s.own.get();
  s.started = true;
}

void StopEngine() {
  TEngineState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.started) return;
  // The session first: what it gives back to the pools is freed with them.
  s.own.reset();
  s.current = nullptr;
  ExpTokenPool().Clear();
  RecordsBitmapPool().Clear();
  s.started = false;
}

bool EngineStarted() {
  TEngineState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.started;
}

TDataSession* GetEngineSession() {
  TEngineState& s = State();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.started) return s.current;
  }
  RaiseEngineError(KLUIS_NOTINITIALIZED, TEngineErrorContext{});
}

void SetEngineSession(TDataSession* session) {
  TEngineState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.current = session;
}

TDataSession* CreateDataSession() {
  return std::make_unique<TDataSession>().release();
}

void FreeDataSession(TDataSession*& session) {
  std::unique_ptr<TDataSession> owned(session);
  session = nullptr;
}
