// The engine's process-wide state: started or stopped, and the engine session
// in use. The language table and the error-context lock live from program
// start to end; StartEngine and StopEngine may run again and again.
// Thread-safe: the state has a lock of its own (the session components' lock,
// once it exists, is taken around these calls as well). A session pointer
// answered here stays valid only until the next stop or switch.
#pragma once

class TDataSession;

// Starts the engine unless started: the engine session is created.
void StartEngine();
// Stops it when started: the engine session and the idle pooled objects go.
void StopEngine();
bool EngineStarted();
// The engine session in use; 10758 "The database engine is not initialized"
// while the engine is stopped.
TDataSession* GetEngineSession();
void SetEngineSession(TDataSession* session);
// A new local session for a session component that is not the default one;
// the caller frees it with FreeDataSession (nullptr does nothing).
TDataSession* CreateDataSession();
void FreeDataSession(TDataSession*& session);
