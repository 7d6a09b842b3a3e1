// Engine start and stop, and the engine session in use.
#include "dbengine/kluisEngine.h"

#include <memory>

#include "dbengine/kluisError.h"
#include "dbengine/kluisSession.h"
#include "dbengine/sql/exprToken.h"
#include "dbengine/sql/recordsBitmap.h"

namespace {
struct TEngineState {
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
  if (s.started) return;
  s.started = true;
  s.own = std::make_unique<TDataSession>();
  s.current = s.own.get();
}

void StopEngine() {
  TEngineState& s = State();
  if (!s.started) return;
  s.own.reset();
  s.current = nullptr;
  ExpTokenPool().Clear();
  RecordsBitmapPool().Clear();
  s.started = false;
}

bool EngineStarted() {
  return State().started;
}

TDataSession* GetEngineSession() {
  TEngineState& s = State();
  if (!s.started) RaiseEngineError(KLUIS_NOTINITIALIZED, TEngineErrorContext{});
  return s.current;
}

void SetEngineSession(TDataSession* session) {
  State().current = session;
}

TDataSession* CreateDataSession() {
  return std::make_unique<TDataSession>().release();
}

void FreeDataSession(TDataSession*& session) {
  std::unique_ptr<TDataSession> owned(session);
  session = nullptr;
}
